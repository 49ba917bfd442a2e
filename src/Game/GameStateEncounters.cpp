#include <cmath>
#include <optional>
#include <vector>

#include "DovraEncounterUtils.h"
#include "Game.h"
#include "GameState.h"

#include "Assets/ExeData.h"
#include "Entities/DovraEntityUtils.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelUtils.h"

#include "debug/Debug.h"

// Enemies out of nothing: random encounters and the city guards after a crime.

namespace
{
	constexpr double GUARD_SPAWN_DELAY_SECONDS = 0.6;
	constexpr const char *VIOLENCE_ALERT_SOUND = "HALT.VOC";
	constexpr const char *THEFT_ALERT_SOUND = "STPTHIEF.VOC";
	constexpr Double3 ENCOUNTER_ENEMY_DIRECTION(-1.0, 0.0, 0.0); // North.
	constexpr double ALERT_SOUND_HEIGHT = 1.5;                   // Times the ceiling scale.

	// Open space above a floor: nothing drawn at height 1 and a floor at height 0.
	bool isEncounterTileOpen(const VoxelChunk &chunk, const Int3 &voxel)
	{
		if (chunk.getHeight() < 2)
		{
			return false;
		}

		const VoxelShapeDefinition &shapeDef = chunk.getShapeDef(chunk.getShapeDefID(voxel.x, 1, voxel.z));
		const VoxelTraitsDefinition &traitsDef = chunk.getTraitsDef(chunk.getTraitsDefID(voxel.x, 0, voxel.z));
		return (shapeDef.mesh.getVertexCount() == 0) && (traitsDef.type == DovraVoxelType::Floor);
	}

	// The people who flee when guards come: citizens, shopkeepers and tavern patrons.
	bool isDrivenAwayByGuards(const EntityDefinition &entityDef)
	{
		if (entityDef.type == EntityDefinitionType::Citizen)
		{
			return true;
		}

		return (entityDef.type == EntityDefinitionType::StaticNPC) &&
		       ((entityDef.staticNpc.type == StaticNpcEntityDefinitionType::Shopkeeper) ||
		        (entityDef.staticNpc.type == StaticNpcEntityDefinitionType::TavernPatron));
	}
} // namespace

int GameState::spawnEncounterEnemies(Game &game, const EntityEncounterSpawnInfo &spawnInfo) const
{
	const std::optional<EncounterPlace> place = this->getEncounterPlace();
	if (!place.has_value())
	{
		DebugLogError("No map to place encounter enemies in.");
		return 0;
	}

	return spawnEncounterEnemies(*place, game, spawnInfo);
}

int GameState::spawnEncounterEnemies(const EncounterPlace &place, Game &game, const EntityEncounterSpawnInfo &spawnInfo)
{
	const EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
	int defID = -1;
	for (int i = 0; i < entityDefLibrary.getDefinitionCount(); i++)
	{
		if (spawnInfo.predicate(entityDefLibrary.getDefinition(i)))
		{
			defID = i;
			break;
		}
	}

	if (defID < 0)
	{
		DebugLogError("No entity definition fits the encounter; no enemies come.");
		return 0;
	}

	const EntityDefinition &entityDef = entityDefLibrary.getDefinition(defID);
	if (entityDef.type != EntityDefinitionType::Enemy)
	{
		DebugLogErrorFormat("Entity definition %d of the encounter isn't an enemy; no enemies come.", defID);
		return 0;
	}

	const bool isCreature = entityDef.enemy.type == EnemyEntityDefinitionType::Creature;
	const std::optional<int> initialStateIndex = entityDef.animDef.findStateIndex(entityDef.animDef.initialStateName);
	const double ceilingScale = place.ceilingScale;
	const Double3 playerPosition = game.player.getPhysicsPosition();
	const Int2 origin = DovraEncounterUtils::getOriginalPosition(playerPosition.x, playerPosition.z, place.mapType == MapType::Wilderness);
	const VoxelChunkManager &voxelChunkManager = game.sceneManager.voxelChunkManager;
	EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;

	int created = 0;
	for (int i = 0; i < spawnInfo.count; i++)
	{
		Int2 tile;
		if (!DovraEntityUtils::pickEncounterSpawnTile(origin.x, origin.y, game.dovraRandom, &tile.x, &tile.y))
		{
			DebugLogError("No encounter tile apart from the player's; no more enemies come.");
			break;
		}

		// A tile out of the loaded chunks or without open floor costs this enemy.
		const Int2 tileVoxel = DovraEncounterUtils::getTileVoxel(playerPosition.x, playerPosition.z, origin, tile);
		const CoordInt3 coord = VoxelUtils::worldVoxelToCoord(Int3(tileVoxel.x, 0, tileVoxel.y));
		const int chunkIndex = voxelChunkManager.tryGetChunkIndex(coord.chunk);
		if ((chunkIndex < 0) || !isEncounterTileOpen(voxelChunkManager.getChunkAtIndex(chunkIndex), coord.voxel))
		{
			continue;
		}

		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = Double3(tileVoxel.x + 0.5, ceilingScale, tileVoxel.y + 0.5);
		initInfo.initialAnimStateIndex = static_cast<int8_t>(initialStateIndex.value_or(-1));
		initInfo.isSensorCollider = false;
		initInfo.canBeKilled = true;
		initInfo.direction = ENCOUNTER_ENEMY_DIRECTION;
		initInfo.level = isCreature ? -1 : spawnInfo.humanLevel;
		initInfo.hasInventory = true;
		initInfo.isCreature = isCreature;
		initInfo.guardType = (spawnInfo.alertTier >= 0) ? spawnInfo.alertTier : -1;
		if (entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer) < 0)
		{
			continue;
		}

		game.sceneManager.renderEntityManager.loadMaterialsForEntity(defID, game.textureManager, game.renderer);
		if ((spawnInfo.alertTier >= 0) && (created == 0))
		{
			const Double3 soundPosition(tileVoxel.x + 0.5, ALERT_SOUND_HEIGHT * ceilingScale, tileVoxel.y + 0.5);
			game.audioManager.playSoundOneShot(spawnInfo.isViolence ? VIOLENCE_ALERT_SOUND : THEFT_ALERT_SOUND, soundPosition);
		}

		created++;
	}

	return created;
}

void GameState::queueCityGuardEncounter(Game &game, bool isViolence)
{
	if (std::isfinite(this->guardSpawnState.remainingSeconds))
	{
		return;
	}

	this->guardSpawnState.remainingSeconds = GUARD_SPAWN_DELAY_SECONDS;
	this->guardSpawnState.callback = [this, &game, isViolence]() { this->spawnCityGuards(this->getEncounterPlace(), game, isViolence); };
}

void GameState::spawnCityGuards(const std::optional<EncounterPlace> &place, Game &game, bool isViolence) const
{
	EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
	if (entityChunkManager.anyEnemiesNearby(game.player.getEyePosition()))
	{
		DebugLog("Not spawning guards because enemies are nearby.");
		return;
	}

	const std::optional<int> cityType = place.has_value() ? place->cityType : std::nullopt;
	const std::optional<DovraEncounterUtils::GuardRoll> guards =
	    DovraEncounterUtils::rollGuards(isViolence, game.player.level, cityType, *this->exeData, game.dovraRandom);
	if (!guards.has_value())
	{
		return;
	}

	const EntityEncounterSpawnInfo spawnInfo = { guards->tier, isViolence, guards->level, guards->count,
		                                         [](const EntityDefinition &def) { return CityGuardEntityDefinitionPredicate(def); } };
	if (spawnEncounterEnemies(*place, game, spawnInfo) == 0)
	{
		return;
	}

	// Gathered first: queueing a destruction takes the entity out of its chunk's list.
	std::vector<EntityInstanceID> fleeingIDs;
	for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
	{
		for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
		{
			if (isDrivenAwayByGuards(entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID)))
			{
				fleeingIDs.push_back(id);
			}
		}
	}

	for (const EntityInstanceID id : fleeingIDs)
	{
		entityChunkManager.queueEntityDestroy(id);
	}
}
