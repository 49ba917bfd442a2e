#ifndef COMBAT_LOGIC_H
#define COMBAT_LOGIC_H

#include <optional>
#include <string>
#include <vector>

#include "Entities/CombatEntityResult.h"
#include "Entities/EntityDefinitionType.h"
#include "Entities/EntityInitInfo.h"
#include "Game/GameState.h"
#include "Math/Vector3f.h"
#include "World/SpecializedChunkManager.h"

class CharacterClassLibrary;
class CombatReactions;
class CreatureDefinitionLibrary;
class DovraRandom;
class EntityChunkManager;
class EntityDefinitionLibrary;
class ExeData;
class GameState;
class Player;
class Random;
class VoxelChunk;

// The hits of a frame: the player's on entities (after the physics step) and enemies' on the player (at the
// hit moment of their attack). Rolls are the game's (DovraCombatUtils); outcomes reach the world through the
// reactions.
namespace CombatLogic
{
	constexpr double PLAYER_HURT_SECONDS = 0.04;
	constexpr double HIT_EFFECT_OFFSET = 0.05;
	constexpr double HIT_EFFECT_MAX_HEIGHT = 0.2859375;
	constexpr double MELEE_REACH = 0.5;     // The swing's box centre before the player's capsule centre.
	constexpr double MELEE_HALF_SIZE = 0.4; // Half the box's size on every axis.
	constexpr double ACTION_TEXT_SECONDS_PER_CHARACTER = 0.05;
	constexpr double ACTION_TEXT_MIN_SECONDS = 2.25;

	// Everything the procedures read and change.
	struct Context
	{
		Player &player;
		EntityChunkManager &entityChunkManager;
		GameState &gameState;
		Random &random;
		DovraRandom &dovraRandom;
		const ExeData &exeData;
		const EntityDefinitionLibrary &entityDefLibrary;
		const CreatureDefinitionLibrary &creatureLibrary;
		const CharacterClassLibrary &charClassLibrary;
		bool isImmuneToDamage;
		CombatReactions &reactions;
	};

	// How long an action text stays on the game-world screen.
	double getActionTextSeconds(const std::string &text);

	// The first library entry that is a visual effect of the type and index, or -1 after an error line.
	int getVfxEntityDefID(VfxEntityAnimationType type, int index, const EntityDefinitionLibrary &entityDefLibrary);

	// A spell's explosion centred on the position; none (after an error line) for a spell without one.
	std::optional<EntityInitInfo> getSpellExplosionEntityInitInfo(int spellIndex, const Double3 &position,
	                                                              const EntityDefinitionLibrary &entityDefLibrary);

	// What a swing centred on the point reaches: the voxels of loaded chunks (below their height) and the entities
	// with a combat or lock state whose world boxes overlap or touch the box, at most 16 of each, in chunk order.
	void gatherMeleeHits(const Double3 &center, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	                     const EntityChunkManager &entityChunkManager, std::vector<GameState::VoxelHit> &outVoxelHits,
	                     std::vector<EntityInstanceID> &outEntityIDs);

	// An enemy's attack reaching the player: to-hit, damage, a creature's paralysis or disease, the hurt flash.
	void onPlayerHitByEntity(EntityInstanceID attackerID, Context &context);

	// The player's swing or projectile reaching an entity: damage, to-hit against enemies, the hit effect, and
	// for a kill the experience or, for a citizen, its gold and the guards. A target without a combat state, or
	// already dying or dead, is skipped.
	void onEntityHitByPlayer(EntityInstanceID targetID, CombatResultSourceType sourceType, int value, Context &context);

	// The frame's entity results in order, then none.
	void processCombatResults(Context &context);
} // namespace CombatLogic

#endif
