#include <cmath>
#include <string>

#include "CreatureDefinitionLibrary.h"
#include "EntityAnimationUtils.h"
#include "EntityChunkManager.h"
#include "EntityDefinitionLibrary.h"

#include "Assets/TextAssetLibrary.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Physics/PhysicsSystem.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapSubDefinition.h"
#include "World/MeshUtils.h"

#include "debug/Debug.h"

// Filling a newly active chunk: the level's placements that fall in it and the wandering citizens.

namespace
{
	[[noreturn]] void crashUnhandledEntityType(EntityDefinitionType type)
	{
		DebugCrash("Unhandled return: " + std::to_string(static_cast<int>(type)));
	}

	// How far the sprite's feet sit below the ceiling, in texels.
	int getPlacementYOffset(const EntityDefinition &entityDef, const CreatureDefinitionLibrary &creatureLibrary)
	{
		switch (entityDef.type)
		{
		case EntityDefinitionType::Decoration:
			return entityDef.decoration.yOffset;
		case EntityDefinitionType::Item:
			return (entityDef.item.type == ItemEntityDefinitionType::QuestItem) ? entityDef.item.yOffset : 0;
		case EntityDefinitionType::Enemy:
			return (entityDef.enemy.type == EnemyEntityDefinitionType::Creature)
			           ? creatureLibrary.getDefinition(entityDef.enemy.creatureIndex).yOffset
			           : 0;
		case EntityDefinitionType::Citizen:
		case EntityDefinitionType::StaticNPC:
		case EntityDefinitionType::Container:
		case EntityDefinitionType::Vfx:
		case EntityDefinitionType::Transition:
			return 0;
		}

		crashUnhandledEntityType(entityDef.type);
	}

	bool isPlacementSensor(const EntityDefinition &entityDef)
	{
		switch (entityDef.type)
		{
		case EntityDefinitionType::Citizen:
		case EntityDefinitionType::Item:
		case EntityDefinitionType::Container:
		case EntityDefinitionType::Transition:
			return true;
		case EntityDefinitionType::Enemy:
		case EntityDefinitionType::StaticNPC:
			return false;
		case EntityDefinitionType::Decoration:
			return !entityDef.decoration.flatFlagBit0;
		default:
			crashUnhandledEntityType(entityDef.type);
		}
	}

	// Whether a static NPC of the definition gets a name, and its sex.
	bool tryGetStaticNpcSex(const EntityDefinition &entityDef, bool *outIsMale)
	{
		switch (entityDef.staticNpc.type)
		{
		case StaticNpcEntityDefinitionType::Shopkeeper:
			*outIsMale = true;
			return true;
		case StaticNpcEntityDefinitionType::General:
		{
			const int personalityType = entityDef.staticNpc.personalityType;
			DebugAssertMsg(personalityType != EntityDefinition::PERSONALITY_CITIZEN, "personalityType != DovraNpcPersonalityType::Citizen");
			*outIsMale = personalityType >= 3;
			return true;
		}
		default:
			return false;
		}
	}
} // namespace

void EntityChunkManager::populateLevelEntities(EntityChunk &entityChunk, const VoxelChunk &voxelChunk, const LevelDefinition &levelDef,
                                               const LevelInfoDefinition &levelInfoDef, const Int2 &levelOffset,
                                               const EntityGenInfo &entityGenInfo, Random &random, DovraRandom &nameRandom,
                                               Physics::PhysicsSystem &physicsSystem, Renderer &renderer)
{
	// Entities stand on the floor voxel level.
	if (levelDef.getHeight() < 2)
	{
		return;
	}

	const Int2 &chunkPosition = entityChunk.getPosition();
	const int endX = std::min(levelOffset.x + Chunk::WIDTH, levelDef.getWidth());
	const int endZ = std::min(levelOffset.y + Chunk::DEPTH, levelDef.getDepth());
	const double ceilingScale = levelInfoDef.getCeilingScale();

	// Static NPC names use the province's race; citizens get theirs with the citizen information.
	const int nameRaceID = entityGenInfo.provinceID;

	for (const LevelEntityPlacementDefinition &placementDef : levelDef.getEntityPlacements())
	{
		const EntityDefinition &entityDef = levelInfoDef.getEntityDef(placementDef.id);
		const EntityAnimationDefinition &animDef = entityDef.animDef;
		const double baseHeight = ceilingScale - (getPlacementYOffset(entityDef, *this->libraries.creatureLibrary) / 128.0);

		const bool isActivatedStreetlight = (entityDef.type == EntityDefinitionType::Decoration) && entityDef.decoration.isStreetlight &&
		                                    entityGenInfo.nightLightsAreActive;
		const char *initialStateName = isActivatedStreetlight ? EntityAnimationUtils::STATE_ACTIVATED : animDef.initialStateName;
		const std::optional<int> initialAnimStateIndex = animDef.findStateIndex(initialStateName);

		int defID = -1;
		for (const Double2 &placement : placementDef.positions)
		{
			const int voxelX = static_cast<int>(std::floor(placement.x));
			const int voxelZ = static_cast<int>(std::floor(placement.y));
			if ((voxelX < levelOffset.x) || (voxelX >= endX) || (voxelZ < levelOffset.y) || (voxelZ >= endZ))
			{
				continue;
			}

			// Level data comes from outside files: a flat without the state it starts in is left out.
			if (!initialAnimStateIndex.has_value())
			{
				DebugLogWarningFormat("Level entity definition %d has no animation state \"%s\".", placementDef.id, initialStateName);
				break;
			}

			if (defID < 0)
			{
				defID = this->findOrAddLevelEntityDef(entityDef);
			}

			double raisedHeight = 0.0;
			const int chunkVoxelX = voxelX - levelOffset.x;
			const int chunkVoxelZ = voxelZ - levelOffset.y;
			const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(chunkVoxelX, 1, chunkVoxelZ));
			if (shapeDef.isElevatedPlatform)
			{
				DebugAssertMsg(shapeDef.type == VoxelShapeType::Box, "voxelShapeDef.type == VoxelShapeType::Box");
				raisedHeight = MeshUtils::getScaledVertexY(shapeDef.box.yOffset + shapeDef.box.height, shapeDef.scaleType, ceilingScale);
			}

			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = Double3((chunkPosition.x * Chunk::WIDTH) + (placement.x - levelOffset.x), baseHeight + raisedHeight,
			                            (chunkPosition.y * Chunk::DEPTH) + (placement.y - levelOffset.y));
			initInfo.initialAnimStateIndex = static_cast<int8_t>(*initialAnimStateIndex);
			initInfo.isSensorCollider = isPlacementSensor(entityDef);
			if ((entityDef.type == EntityDefinitionType::Enemy) || (entityDef.type == EntityDefinitionType::Citizen))
			{
				initInfo.direction = Double3(-1.0, 0.0, 0.0);
			}

			if (entityDef.type == EntityDefinitionType::Enemy)
			{
				initInfo.canBeKilled = true;
				initInfo.isCreature = entityDef.enemy.type == EnemyEntityDefinitionType::Creature;
				if (!initInfo.isCreature)
				{
					initInfo.level = entityGenInfo.playerLevel;
				}
			}

			bool isMale;
			if ((entityDef.type == EntityDefinitionType::StaticNPC) && tryGetStaticNpcSex(entityDef, &isMale))
			{
				const std::string name = this->libraries.textAssetLibrary->generateNpcName(nameRaceID, isMale, nameRandom);
				if (!name.empty())
				{
					initInfo.npcName = EntityNpcName(name);
					initInfo.isMale = isMale;
				}
			}

			initInfo.hasInventory = (entityDef.type == EntityDefinitionType::Enemy) || (entityDef.type == EntityDefinitionType::Container);
			if ((entityDef.type == EntityDefinitionType::Container) && (entityDef.container.type == ContainerEntityDefinitionType::Holder))
			{
				initInfo.isLocked = entityDef.container.isLocked;
			}

			initInfo.cityType = entityGenInfo.cityType;
			initInfo.interiorType = entityGenInfo.interiorType;
			initInfo.levelIndex = entityGenInfo.levelIndex;
			this->tryCreateEntity(initInfo, entityDef, "Couldn't allocate EntityInstanceID.", random, physicsSystem, renderer,
			                      &entityChunk);
		}
	}
}

void EntityChunkManager::populateCitizens(EntityChunk &entityChunk, const VoxelChunk &voxelChunk, double ceilingScale,
                                          const EntityGenInfo &entityGenInfo, const CitizenGenInfo &citizenGenInfo, Random &random,
                                          DovraRandom &nameRandom, Physics::PhysicsSystem &physicsSystem, Renderer &renderer)
{
	const int target = std::min(((this->getChunkCount() * 150) / 4) - static_cast<int>(this->citizenIDs.size()), MAX_CITIZENS);
	if ((target <= 0) || (voxelChunk.getHeight() < 2))
	{
		return;
	}

	const int maleCount = target / 2;
	const int femaleCount = target - maleCount;
	const Int2 &chunkPosition = entityChunk.getPosition();

	for (const bool isMale : { true, false })
	{
		const int defID = isMale ? citizenGenInfo.maleEntityDefID : citizenGenInfo.femaleEntityDefID;
		const EntityDefinition &entityDef = isMale ? *citizenGenInfo.maleEntityDef : *citizenGenInfo.femaleEntityDef;
		const std::optional<int> initialAnimStateIndex = entityDef.animDef.findStateIndex(entityDef.animDef.initialStateName);
		if (!initialAnimStateIndex.has_value())
		{
			DebugLogWarningFormat("Citizen definition %d has no animation state \"%s\".", defID, entityDef.animDef.initialStateName);
			continue;
		}

		const int count = isMale ? maleCount : femaleCount;
		for (int i = 0; i < count; i++)
		{
			int spotX = -1;
			int spotZ = -1;
			for (int attempt = 0; attempt < CITIZEN_SPOT_ATTEMPTS; attempt++)
			{
				const int x = random.next() % Chunk::WIDTH;
				const int z = random.next() % Chunk::DEPTH;
				const VoxelTraitsDefinition &aboveDef = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(x, 1, z));
				const VoxelTraitsDefinition &floorDef = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(x, 0, z));
				if ((aboveDef.type == DovraVoxelType::None) && (floorDef.type == DovraVoxelType::Floor))
				{
					spotX = x;
					spotZ = z;
					break;
				}
			}

			if (spotX < 0)
			{
				continue;
			}

			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position =
			    Double3((chunkPosition.x * Chunk::WIDTH) + spotX + 0.5, ceilingScale, (chunkPosition.y * Chunk::DEPTH) + spotZ + 0.5);
			initInfo.initialAnimStateIndex = static_cast<int8_t>(*initialAnimStateIndex);
			initInfo.isSensorCollider = true;
			initInfo.canBeKilled = true;
			const int8_t directionIndex = static_cast<int8_t>(random.next() % static_cast<int>(CitizenDirections.size()));
			initInfo.citizenDirectionIndex = directionIndex;
			initInfo.npcName = EntityNpcName(this->libraries.textAssetLibrary->generateNpcName(citizenGenInfo.raceID, isMale, nameRandom));
			initInfo.direction = CitizenDirections[directionIndex].direction;
			initInfo.citizenColorSeed = static_cast<uint16_t>(random.next() % 65535);
			initInfo.raceID = citizenGenInfo.raceID;
			initInfo.isMale = isMale;
			initInfo.cityType = entityGenInfo.cityType;
			initInfo.interiorType = entityGenInfo.interiorType;
			initInfo.levelIndex = entityGenInfo.levelIndex;
			this->tryCreateEntity(initInfo, entityDef, "Couldn't allocate citizen EntityInstanceID.", random, physicsSystem, renderer,
			                      &entityChunk);
		}
	}
}

void EntityChunkManager::populateChunkEntities(EntityChunk &entityChunk, const VoxelChunk &voxelChunk, const LevelDefinition &levelDef,
                                               const LevelInfoDefinition &levelInfoDef, const Int2 &levelOffset,
                                               const EntityGenInfo &entityGenInfo, const std::optional<CitizenGenInfo> &citizenGenInfo,
                                               Random &random, const EntityDefinitionLibrary &entityDefLibrary,
                                               Physics::PhysicsSystem &physicsSystem, TextureManager &textureManager, Renderer &renderer)
{
	// Level-local IDs count on from the library the definitions are looked up in.
	DebugAssert(&entityDefLibrary == this->libraries.entityDefLibrary);
	static_cast<void>(textureManager);

	DovraRandom nameRandom(static_cast<uint32_t>(random.next()));
	this->populateLevelEntities(entityChunk, voxelChunk, levelDef, levelInfoDef, levelOffset, entityGenInfo, random, nameRandom,
	                            physicsSystem, renderer);

	if (citizenGenInfo.has_value())
	{
		this->populateCitizens(entityChunk, voxelChunk, levelInfoDef.getCeilingScale(), entityGenInfo, *citizenGenInfo, random, nameRandom,
		                       physicsSystem, renderer);
	}
}

void EntityChunkManager::recycleFreedChunks(Span<const Int2> freedChunkPositions)
{
	for (const Int2 &position : freedChunkPositions)
	{
		const int chunkIndex = this->tryGetChunkIndex(position);
		if (chunkIndex < 0)
		{
			continue;
		}

		// The chunk goes as a whole, so its list needn't shrink entity by entity.
		for (const EntityInstanceID id : this->getChunkAtIndex(chunkIndex).entityIDs)
		{
			this->queueEntityDestroy(id, nullptr);
		}

		this->recycleChunk(chunkIndex);
	}
}

void EntityChunkManager::populateNewChunks(Span<const Int2> newChunkPositions, const LevelDefinition *activeLevelDef,
                                           const LevelInfoDefinition *activeLevelInfoDef, const MapSubDefinition &mapSubDef,
                                           Span<const LevelDefinition> levelDefs, Span<const int> levelInfoMappings,
                                           Span<const LevelInfoDefinition> levelInfoDefs, const EntityGenInfo &entityGenInfo,
                                           const std::optional<CitizenGenInfo> &citizenGenInfo,
                                           const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Random &random,
                                           Physics::PhysicsSystem &physicsSystem, TextureManager &textureManager, Renderer &renderer)
{
	const bool isWild = mapSubDef.type == MapType::Wilderness;
	if (mapSubDef.type == MapType::Interior)
	{
		DebugAssertMsg(!citizenGenInfo.has_value(), "!citizenGenInfo.has_value()");
	}

	for (const Int2 &position : newChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		EntityChunk &entityChunk = this->getChunkAtIndex(this->spawnChunk());
		entityChunk.init(position, voxelChunk.getHeight());

		const LevelDefinition *levelDef = activeLevelDef;
		const LevelInfoDefinition *levelInfoDef = activeLevelInfoDef;
		Int2 levelOffset = Int2::Zero;
		if (isWild)
		{
			const int levelIndex = mapSubDef.wild.getLevelDefIndex(position);
			levelDef = &levelDefs[levelIndex];
			levelInfoDef = &levelInfoDefs[levelInfoMappings[levelIndex]];
			DebugAssertMsg(levelDef->getWidth() == Chunk::WIDTH, "levelDef.getWidth() == Chunk::WIDTH");
			DebugAssertMsg(levelDef->getDepth() == Chunk::DEPTH, "levelDef.getDepth() == Chunk::DEPTH");
		}
		else
		{
			DebugAssert(levelDef != nullptr);
			DebugAssert(levelInfoDef != nullptr);

			// Only the chunks the level reaches into hold its entities.
			const int levelChunkCountX = (levelDef->getWidth() + Chunk::WIDTH - 1) / Chunk::WIDTH;
			const int levelChunkCountZ = (levelDef->getDepth() + Chunk::DEPTH - 1) / Chunk::DEPTH;
			const bool isInLevel =
			    (position.x >= 0) && (position.x < levelChunkCountX) && (position.y >= 0) && (position.y < levelChunkCountZ);
			if (!isInLevel)
			{
				continue;
			}

			levelOffset = Int2(position.x * Chunk::WIDTH, position.y * Chunk::DEPTH);
		}

		this->populateChunkEntities(entityChunk, voxelChunk, *levelDef, *levelInfoDef, levelOffset, entityGenInfo, citizenGenInfo, random,
		                            *this->libraries.entityDefLibrary, physicsSystem, textureManager, renderer);
	}
}

void EntityChunkManager::dropEntitiesOverFinishedFades(Span<const Int2> activeChunkPositions, double ceilingScale,
                                                       const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                                       Physics::PhysicsSystem &physicsSystem)
{
	Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
	for (const Int2 &position : activeChunkPositions)
	{
		const int voxelChunkIndex = voxelChunkManager.tryGetChunkIndex(position);
		const int entityChunkIndex = this->tryGetChunkIndex(position);
		if ((voxelChunkIndex < 0) || (entityChunkIndex < 0))
		{
			continue;
		}

		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtIndex(voxelChunkIndex);
		for (const VoxelFadeAnimationInstance &fadeAnimInst : voxelChunk.getFadeAnimInsts())
		{
			if (fadeAnimInst.percentFaded != 1.0)
			{
				continue;
			}

			// Things without a facing (items, decorations) lie on what faded; walkers keep their own footing.
			for (const EntityInstanceID id : this->getChunkAtIndex(entityChunkIndex).entityIDs)
			{
				const EntityInstance &entityInst = this->entities.get(id);
				if (entityInst.directionID >= 0)
				{
					continue;
				}

				Double3 &entityPosition = this->positions.get(entityInst.positionID);
				const int x = static_cast<int>(std::floor(entityPosition.x)) - (position.x * Chunk::WIDTH);
				const int y = static_cast<int>(std::floor(entityPosition.y / ceilingScale));
				const int z = static_cast<int>(std::floor(entityPosition.z)) - (position.y * Chunk::DEPTH);
				if ((x != fadeAnimInst.x) || (y != fadeAnimInst.y) || (z != fadeAnimInst.z))
				{
					continue;
				}

				entityPosition.y = ceilingScale;
				if (entityInst.physicsBodyID != Physics::INVALID_BODY_ID)
				{
					const Physics::AABox bounds = bodyInterface.GetShape(entityInst.physicsBodyID)->GetLocalBounds();
					const double halfHeight = (bounds.max.y - bounds.min.y) / 2.0;
					const Physics::Vec3 bodyPosition = bodyInterface.GetPosition(entityInst.physicsBodyID);
					bodyInterface.SetPosition(entityInst.physicsBodyID,
					                          Physics::Vec3(bodyPosition.x, ceilingScale + halfHeight, bodyPosition.z),
					                          Physics::Activation::Activate);
				}
			}
		}
	}
}

void EntityChunkManager::updatePrePhysicsStep(double dt, Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions,
                                              Span<const Int2> freedChunkPositions, const EntityFramePlayer &player,
                                              const LevelDefinition *activeLevelDef, const LevelInfoDefinition *activeLevelInfoDef,
                                              const MapSubDefinition &mapSubDef, Span<const LevelDefinition> levelDefs,
                                              Span<const int> levelInfoMappings, Span<const LevelInfoDefinition> levelInfoDefs,
                                              const EntityGenInfo &entityGenInfo, const std::optional<CitizenGenInfo> &citizenGenInfo,
                                              double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                              Random &random, Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener,
                                              TextureManager &textureManager, Renderer &renderer)
{
	this->recycleFreedChunks(freedChunkPositions);
	this->populateNewChunks(newChunkPositions, activeLevelDef, activeLevelInfoDef, mapSubDef, levelDefs, levelInfoMappings, levelInfoDefs,
	                        entityGenInfo, citizenGenInfo, voxelChunkManager, random, physicsSystem, textureManager, renderer);
	this->dropEntitiesOverFinishedFades(activeChunkPositions, ceilingScale, voxelChunkManager, physicsSystem);
	this->updateBehavior(dt, player, voxelChunkManager, random, physicsSystem, listener);
}
