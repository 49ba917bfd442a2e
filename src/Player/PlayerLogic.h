#ifndef PLAYER_LOGIC_H
#define PLAYER_LOGIC_H

#include <optional>

#include "CombatLogic.h"

#include "Interface/GameWorldInteractionType.h"
#include "Interface/GameWorldUiModel.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"
#include "World/MapType.h"
#include "World/SpecializedChunkManager.h"
#include "WorldMap/DovraCityType.h"

#include "utilities/Span.h"

class ClockLibrary;
class CollisionChunkManager;
class DovraTemplateDat;
class GameState;
class InputManager;
class LevelInfoDefinition;
class Options;
class Player;
class VoxelChunk;

struct RayCastHit;

// What the player does to the world: look, movement and the weapon's attack from the keyboard and mouse, as the
// world tick runs them before the physics step, door bashing after it, and clicks into the scene. Classic
// controls read the game-world screen's nine cursor regions in window pixels: the top row walks forward, the
// middle row's sides turn, the bottom row strafes and walks back.
namespace PlayerLogic
{
	constexpr int CURSOR_REGION_COUNT = 9;
	constexpr double TALK_DISTANCE = 1.640625;
	constexpr double ACTIVATION_DISTANCE = 1.328125;
	constexpr double VOXEL_ACTIVATION_DISTANCE = 1.5; // Doors and transitions.

	// What a frame's attack reads of the input.
	struct AttackInput
	{
		bool isModernInterface = false;
		bool isRightButtonHeld = false;
		Int2 cursorDrag; // Classic interface: the cursor's movement since the input manager's last sample of it.
		Int2 windowDims;
		// A bow's aim, a unit vector: the camera's forward in the modern interface, the ray through the cursor in
		// the classic one; none while the classic cursor lies on the interface bar.
		std::optional<Double3> rangedAim;
	};

	// What a click into the world reads and changes besides the combat context.
	struct InteractionContext
	{
		CombatLogic::Context &combat;
		SpecializedChunkManager<VoxelChunk> &voxelChunkManager;
		const CollisionChunkManager &collisionChunkManager;
		const DovraTemplateDat &templateDat;
		const ClockLibrary &clockLibrary;
		const LevelInfoDefinition &levelInfoDef; // The active level's: its transition entities lead by it.
		GameWorldUiModel::ScreenView screenView;
		GameWorldInteractionType interactionType; // Back to Normal, here and through the reactions, when a steal ends.
		MapType mapType;
		std::optional<DovraCityType> cityType; // The current location's while it is a city.
		double ceilingScale;
	};

	// Not paralysed and not resting.
	bool canAct(const Player &player, const GameState &gameState);

	// Turns the camera by the mouse (modern interface) or by the side cursor regions and the A and D keys
	// (classic interface); without canAct the angles are only wrapped and clamped. In climbing mode the wish to
	// climb is dropped first: only this frame's movement renews it.
	void turnFromInput(Player &player, const InputManager &inputManager, const Options &options, bool canAct,
	                   Span<const Rect> nativeCursorRegions, const Int2 &windowDims, double dt);

	// Walks, jumps, stops or, in the modern interface's ghost mode, flies the player by its feet position.
	// Walking and jumping need canAct and ground underfoot, or climbing.
	void moveFromInput(Player &player, const InputManager &inputManager, const Options &options, bool canAct,
	                   Span<const Rect> nativeCursorRegions, double dt);

	// With canAct and the weapon idle, the right button held: a bow fires an arrow along the aim; a melee
	// weapon (or the fists) swings by the modern interface's queued direction or the classic drag, gathering
	// what its box before the player touches as the frame's voxel hits and melee results. The queued swing
	// direction is spent every frame.
	void tickWeaponAttack(const AttackInput &input, bool canAct, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	                      double ceilingScale, CombatLogic::Context &context);

	// Door bashing by the frame's voxel hits, which are then emptied: a locked door that isn't opening and
	// whose lock wasn't opened before sounds, hurts a bare-handed player most of the time and may give way
	// to Strength.
	void resolveVoxelHits(SpecializedChunkManager<VoxelChunk> &voxelChunkManager, double ceilingScale, CombatLogic::Context &context);

	// 1 to the maximum from a container's position; a maximum below 1 gives 1.
	int getContainerLockLevel(const Double3 &position, int maxLockLevel);

	// 1 to 10 from an entrance's world voxel; wilderness voxels fold onto the city block first.
	int getNightEntranceLockLevel(int worldX, int worldZ, bool isWilderness);

	// A click (primary: activate, secondary: inspect) at the window point: the first voxel or entity on the ray
	// from the eye decides what happens. Nothing hit ends steal mode.
	void handleScreenToWorldInteraction(const Int2 &windowPoint, bool primary, bool isGKeyHeld, InteractionContext &context);

	// The entity and voxel branches of the click.
	void handleRayCastHitEntity(const RayCastHit &hit, bool primary, InteractionContext &context);
	void handleRayCastHitVoxel(const RayCastHit &hit, bool primary, bool isGKeyHeld, InteractionContext &context);
} // namespace PlayerLogic

#endif
