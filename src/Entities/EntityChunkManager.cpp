#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "CreatureDefinitionLibrary.h"
#include "DovraEntityUtils.h"
#include "EntityAnimationUtils.h"
#include "EntityChunkManager.h"
#include "EntityDefinitionLibrary.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextAssetLibrary.h"
#include "Collision/PhysicsLayers.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Physics/BodyCreationSettings.h"
#include "Physics/CapsuleShapeSettings.h"
#include "Physics/PhysicsSystem.h"
#include "Rendering/Renderer.h"
#include "Stats/CharacterClassLibrary.h"
#include "World/Chunk.h"

#include "debug/Debug.h"

namespace
{
	constexpr double ENTITY_CAPSULE_MAX_RADIUS = 0.2;
	constexpr float ENTITY_CAPSULE_DENSITY = 1000.0f;
	constexpr double CREATURE_SOUND_BASE_SECONDS = 2.75;
	constexpr double CREATURE_SOUND_RANDOM_SECONDS = 4.5;
	constexpr double SPELL_PROJECTILE_SPEED = 2.5;
	constexpr double BOW_PROJECTILE_SPEED = 3.0;
	constexpr float BOW_PROJECTILE_GRAVITY_FACTOR = 0.02f;
	constexpr int CITIZEN_COLOR_RUN = 10; // Palette entries one colour base names.
	constexpr int CITIZEN_RACE_COUNT = 9;
	constexpr int CITIZEN_SKIN_BASES[CITIZEN_RACE_COUNT] = { -1, 148, -1, 52, 192, -1, -1, 116, 148 }; // -1: own colours.

	// Logs the error and gives false when the pool refuses a key.
	template <typename PoolType> bool tryAllocEntityComponent(PoolType &pool, const char *errorText, int *outID)
	{
		*outID = pool.alloc();
		if (*outID < 0)
		{
			DebugLogError(errorText);
			return false;
		}

		return true;
	}

	// The largest keyframe width and height; zero for an animation without keyframes.
	void getLargestKeyframeSize(const EntityAnimationDefinition &animDef, double *outWidth, double *outHeight)
	{
		*outWidth = 0.0;
		*outHeight = 0.0;
		for (int i = 0; i < animDef.keyframeCount; i++)
		{
			*outWidth = std::max(*outWidth, animDef.keyframes[i].width);
			*outHeight = std::max(*outHeight, animDef.keyframes[i].height);
		}
	}
} // namespace

EntityChunkManager::EntityChunkManager()
    : EntityChunkManager(Libraries { &EntityDefinitionLibrary::getInstance(), &CreatureDefinitionLibrary::getInstance(),
                                     &CharacterClassLibrary::getInstance(), &BinaryAssetLibrary::getInstance().getExeData(),
                                     &TextAssetLibrary::getInstance() })
{
}

EntityChunkManager::EntityChunkManager(const Libraries &libraries) : libraries(libraries) {}

Int2 EntityChunkManager::getChunkOfPosition(const Double3 &position)
{
	const int x = static_cast<int>(std::floor(position.x));
	const int z = static_cast<int>(std::floor(position.z));
	const auto floorDivide = [](int value, int divisor) { return (value >= 0) ? (value / divisor) : (((value + 1) / divisor) - 1); };

	return Int2(floorDivide(x, Chunk::WIDTH), floorDivide(z, Chunk::DEPTH));
}

PaletteIndices EntityChunkManager::makeCitizenPaletteIndices(uint16_t colorSeed, int raceID, const ExeData &exeData)
{
	PaletteIndices indices;
	for (int i = 0; i < static_cast<int>(indices.size()); i++)
	{
		indices[i] = static_cast<uint8_t>(i);
	}

	const auto &colorBases = exeData.entities.citizenColorBase;
	const auto &skinColors = exeData.entities.citizenSkinColors;
	const int paletteSize = static_cast<int>(indices.size());

	// The table values are outside data: a run that would reach past the palette keeps the entries it has.
	uint16_t value = colorSeed & 0x7FFF;
	for (int j = 0; j < static_cast<int>(colorBases.size()); j++)
	{
		value = static_cast<uint16_t>((value << 1) | (value >> 15));
		if ((value & 1) == 0)
		{
			continue;
		}

		const int target = colorBases[j];
		const int sourceIndex = value & 0xF;
		const int source = colorBases[sourceIndex];
		if ((target == 0x80) && (sourceIndex == 11))
		{
			continue;
		}

		for (int k = 0; k < CITIZEN_COLOR_RUN; k++)
		{
			if (((target + k) < paletteSize) && ((source + k) < paletteSize))
			{
				indices[target + k] = static_cast<uint8_t>(source + k);
			}
		}
	}

	DebugAssertIndex(raceID, CITIZEN_RACE_COUNT);
	const int skinBase = CITIZEN_SKIN_BASES[raceID];
	if (skinBase >= 0)
	{
		for (int k = 0; k < static_cast<int>(skinColors.size()); k++)
		{
			indices[skinColors[k]] = static_cast<uint8_t>(skinBase + k);
		}
	}

	return indices;
}

std::vector<EntityInstanceID> *EntityChunkManager::getKindList(const EntityDefinition &entityDef)
{
	switch (entityDef.type)
	{
	case EntityDefinitionType::Enemy:
		return &this->enemyIDs;
	case EntityDefinitionType::Citizen:
		return &this->citizenIDs;
	case EntityDefinitionType::Vfx:
		return &this->vfxIDs;
	default:
		return nullptr;
	}
}

const EntityDefinition &EntityChunkManager::getEntityDef(int defID) const
{
	const auto iter = this->levelEntityDefs.find(defID);
	if (iter != this->levelEntityDefs.end())
	{
		return iter->second;
	}

	const EntityDefinitionLibrary &library = *this->libraries.entityDefLibrary;
	if ((defID < 0) || (defID >= library.getDefinitionCount()))
	{
		DebugCrashFormat("Index '%d' out of bounds.", defID);
	}

	return library.getDefinition(defID);
}

int EntityChunkManager::getLevelEntityDefCount() const
{
	return static_cast<int>(this->levelEntityDefs.size());
}

int EntityChunkManager::findOrAddLevelEntityDef(const EntityDefinition &entityDef)
{
	for (const auto &[defID, levelEntityDef] : this->levelEntityDefs)
	{
		if (levelEntityDef == entityDef)
		{
			return defID;
		}
	}

	const int defID = this->libraries.entityDefLibrary->getDefinitionCount() + static_cast<int>(this->levelEntityDefs.size());
	this->levelEntityDefs.emplace(defID, entityDef);
	return defID;
}

bool EntityChunkManager::tryAllocTransform(Renderer &renderer, int *outHeapIndex, int *outTransformIndex)
{
	int heapIndex = -1;
	for (int i = 0; i < static_cast<int>(this->transformHeaps.size()); i++)
	{
		if (this->transformHeaps[i]->pool.getAllocatedCount() < RenderTransformHeap::Count)
		{
			heapIndex = i;
			break;
		}
	}

	if (heapIndex < 0)
	{
		auto heap = std::make_unique<RenderTransformHeap>();
		const bool isFourByteFloat = renderer.getBytesPerFloat() == 4;
		heap->uniformBufferID =
		    renderer.createUniformBuffer(RenderTransformHeap::Count, isFourByteFloat ? 64 : 128, isFourByteFloat ? 4 : 8);
		if (heap->uniformBufferID < 0)
		{
			DebugLogError("Couldn't create uniform buffer for entity transforms.");
			heap->uniformBufferID = -1;
		}

		this->transformHeaps.emplace_back(std::move(heap));
		heapIndex = static_cast<int>(this->transformHeaps.size()) - 1;
	}

	*outHeapIndex = heapIndex;
	*outTransformIndex = this->transformHeaps[heapIndex]->alloc();
	return *outTransformIndex >= 0;
}

Physics::BodyID EntityChunkManager::makeBody(const Double3 &position, double height, const EntityInitInfo &initInfo,
                                             Physics::PhysicsSystem &physicsSystem) const
{
	const double radius = std::min(height / 2.0, ENTITY_CAPSULE_MAX_RADIUS);
	const double cylinderHalfHeight = std::max(height - (2.0 * radius), 0.0) / 2.0;
	DebugAssert(cylinderHalfHeight >= 0.0);

	Physics::CapsuleShapeSettings capsuleSettings(static_cast<float>(cylinderHalfHeight), static_cast<float>(radius));
	capsuleSettings.density = ENTITY_CAPSULE_DENSITY;
	const Physics::ShapeResult shapeResult = capsuleSettings.Create();

	Physics::BodyID bodyID = Physics::INVALID_BODY_ID;
	if (shapeResult.HasError())
	{
		DebugLogWarningFormat("Couldn't create physics capsule shape settings: %s", shapeResult.GetError().c_str());
	}
	else
	{
		Physics::MotionType motionType = Physics::MotionType::Static;
		if (initInfo.direction.has_value())
		{
			motionType = initInfo.canBeKilled ? Physics::MotionType::Dynamic : Physics::MotionType::Kinematic;
		}

		const Physics::ObjectLayer layer = initInfo.isSensorCollider ? PhysicsLayers::SENSOR : PhysicsLayers::MOVING;
		Physics::BodyCreationSettings bodySettings(shapeResult.Get(), Physics::Vec3(position.x, position.y + (height / 2.0), position.z),
		                                           Physics::Quat::sIdentity(), motionType, layer);
		bodySettings.isSensor = initInfo.isSensorCollider;
		bodySettings.linearDamping = 0.0f;
		if (motionType == Physics::MotionType::Dynamic)
		{
			bodySettings.allowedDOFs = Physics::AllowedDOFs::TranslationX | Physics::AllowedDOFs::TranslationZ;
			bodySettings.allowSleeping = false;
			bodySettings.friction = 1.0f;
			bodySettings.gravityFactor = 0.0f;
			bodySettings.linearDamping = 10.0f;
		}

		Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
		bodyID = bodyInterface.CreateBody(bodySettings);
		if (bodyID == Physics::INVALID_BODY_ID)
		{
			DebugLogErrorFormat("Couldn't create physics body for entity (total: %d).", physicsSystem.GetNumBodies());
		}
		else
		{
			bodyInterface.AddBody(bodyID, Physics::Activation::Activate);
		}
	}

	if (bodyID == Physics::INVALID_BODY_ID)
	{
		DebugLogWarning("Couldn't allocate entity physics body.");
	}

	return bodyID;
}

void EntityChunkManager::freeEntityComponents(EntityInstance &entityInst, Physics::PhysicsSystem &physicsSystem)
{
	const auto freeComponent = [](auto &pool, int &id)
	{
		if (id >= 0)
		{
			pool.free(id);
			id = -1;
		}
	};

	freeComponent(this->positions, entityInst.positionID);
	freeComponent(this->boundingBoxes, entityInst.bboxID);
	freeComponent(this->directions, entityInst.directionID);
	freeComponent(this->animInsts, entityInst.animInstID);
	freeComponent(this->behaviorStates, entityInst.behaviorInstID);
	freeComponent(this->combatStates, entityInst.combatStateID);
	freeComponent(this->spellStates, entityInst.spellStateID);
	freeComponent(this->npcNames, entityInst.npcNameID);
	freeComponent(this->dialogueStates, entityInst.dialogueStateID);
	freeComponent(this->paletteIndices, entityInst.paletteIndicesInstID);
	freeComponent(this->itemInventories, entityInst.itemInventoryInstID);
	freeComponent(this->lockStates, entityInst.lockStateID);

	if (entityInst.physicsBodyID != Physics::INVALID_BODY_ID)
	{
		Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
		if (bodyInterface.IsAdded(entityInst.physicsBodyID))
		{
			bodyInterface.RemoveBody(entityInst.physicsBodyID);
		}

		bodyInterface.DestroyBody(entityInst.physicsBodyID);
		entityInst.physicsBodyID = Physics::INVALID_BODY_ID;
	}

	if ((entityInst.renderTransformHeapIndex >= 0) && (entityInst.renderTransformIndex >= 0))
	{
		DebugAssertIndex(entityInst.renderTransformHeapIndex, static_cast<int>(this->transformHeaps.size()));
		this->transformHeaps[entityInst.renderTransformHeapIndex]->free(entityInst.renderTransformIndex);
	}

	entityInst.renderTransformHeapIndex = -1;
	entityInst.renderTransformIndex = -1;
}

bool EntityChunkManager::initializeEntity(EntityInstance &entityInst, EntityInstanceID instID, int defID, const EntityDefinition &entityDef,
                                          const EntityInitInfo &initInfo, Random &random, Physics::PhysicsSystem &physicsSystem,
                                          Renderer &renderer)
{
	const EntityAnimationDefinition &animDef = entityDef.animDef;

	// Animation data is built from outside files: a state it lacks skips the entity rather than the game.
	if ((initInfo.initialAnimStateIndex < 0) || (initInfo.initialAnimStateIndex >= animDef.stateCount))
	{
		DebugLogWarningFormat("Entity definition %d has no animation state %d.", defID, initInfo.initialAnimStateIndex);
		return false;
	}

	std::optional<int> lockedStateIndex, unlockedStateIndex;
	if (initInfo.isLocked.has_value())
	{
		lockedStateIndex = animDef.findStateIndex(EntityAnimationUtils::STATE_LOCKED);
		unlockedStateIndex = animDef.findStateIndex(EntityAnimationUtils::STATE_UNLOCKED);
		if (!lockedStateIndex.has_value() || !unlockedStateIndex.has_value())
		{
			DebugLogWarningFormat("Entity definition %d has no \"%s\" and \"%s\" animation states.", defID,
			                      EntityAnimationUtils::STATE_LOCKED, EntityAnimationUtils::STATE_UNLOCKED);
			return false;
		}
	}

	if (initInfo.citizenColorSeed.has_value())
	{
		DebugAssert(initInfo.raceID.has_value());
	}

	entityInst.clear();
	const auto rollBack = [this, &entityInst, &physicsSystem]()
	{
		this->freeEntityComponents(entityInst, physicsSystem);
		entityInst.clear();
		return false;
	};

	DovraRandom lootRandom(static_cast<uint32_t>(random.next()));

	EntityPositionID positionID;
	EntityBoundingBoxID bboxID;
	if (!tryAllocEntityComponent(this->positions, "Couldn't allocate EntityPositionID.", &positionID))
	{
		return rollBack();
	}

	entityInst.positionID = positionID;
	if (!tryAllocEntityComponent(this->boundingBoxes, "Couldn't allocate EntityBoundingBoxID.", &bboxID))
	{
		return rollBack();
	}

	entityInst.bboxID = bboxID;

	int transformHeapIndex, transformIndex;
	const bool hasTransform = this->tryAllocTransform(renderer, &transformHeapIndex, &transformIndex);
	entityInst.renderTransformHeapIndex = transformHeapIndex;
	entityInst.renderTransformIndex = transformIndex;
	if (!hasTransform)
	{
		return rollBack();
	}

	entityInst.instanceID = instID;
	entityInst.defID = defID;

	const Double3 &position = initInfo.position;
	this->positions.get(positionID) = position;

	double width, height;
	getLargestKeyframeSize(animDef, &width, &height);
	this->boundingBoxes.get(bboxID).init(Double3(-width / 2.0, 0.0, -width / 2.0), Double3(width / 2.0, height, width / 2.0));

	if (!tryAllocEntityComponent(this->animInsts, "Couldn't allocate EntityAnimationInstanceID.", &entityInst.animInstID))
	{
		return rollBack();
	}

	EntityAnimationInstance &animInst = this->animInsts.get(entityInst.animInstID);
	for (int i = 0; i < animDef.stateCount; i++)
	{
		animInst.addState(animDef.states[i].seconds, animDef.states[i].isLooping);
	}

	animInst.setStateIndex(initInfo.initialAnimStateIndex);

	entityInst.physicsBodyID = this->makeBody(position, height, initInfo, physicsSystem);

	if (initInfo.canBeKilled)
	{
		if (!tryAllocEntityComponent(this->behaviorStates, "Couldn't allocate EntityBehaviorInstanceID.", &entityInst.behaviorInstID))
		{
			return rollBack();
		}

		EntityBehaviorState &behaviorState = this->behaviorStates.get(entityInst.behaviorInstID);
		if (initInfo.citizenDirectionIndex.has_value())
		{
			behaviorState.type = EntityBehaviorStateType::Citizen;
			behaviorState.mode = 1;
			behaviorState.citizenDirectionIndex = static_cast<uint8_t>(*initInfo.citizenDirectionIndex);
		}
		else
		{
			behaviorState.type = EntityBehaviorStateType::Enemy;
			behaviorState.mode = 0;
			behaviorState.secondsTillCreatureSound = std::numeric_limits<double>::infinity();
			if (initInfo.isCreature)
			{
				behaviorState.secondsTillCreatureSound = CREATURE_SOUND_BASE_SECONDS + (CREATURE_SOUND_RANDOM_SECONDS * random.nextReal());
			}
		}
	}

	int level = 0;
	double health = 0.0;
	int creatureLootChance = 0;
	if ((entityDef.type == EntityDefinitionType::Enemy) && (initInfo.level >= 1) &&
	    (entityDef.enemy.type == EnemyEntityDefinitionType::Human))
	{
		level = initInfo.level;
		const int healthDie = this->libraries.charClassLibrary->getDefinition(entityDef.enemy.charClassDefID).healthDie;
		const int r1 = random.next();
		const int r2 = random.next();
		health = (r1 % (level + 1)) + (level * (r2 % (healthDie + 1)));
	}
	else if ((entityDef.type == EntityDefinitionType::Enemy) && initInfo.isCreature)
	{
		const EnemyEntityDefinitionType enemyType = entityDef.enemy.type;
		DebugAssertMsg(enemyType == EnemyEntityDefinitionType::Creature, "enemyDef.type == EnemyEntityDefinitionType::Creature");
		const CreatureDefinition &creatureDef = this->libraries.creatureLibrary->getDefinition(entityDef.enemy.creatureIndex);
		level = creatureDef.level;
		creatureLootChance = creatureDef.lootChance;

		// The table is outside data: a maximum below the minimum gives the minimum.
		const int minHealth = creatureDef.hitPoints[0];
		const int healthRange = std::max(creatureDef.hitPoints[1] - minHealth, 0) + 1;
		health = minHealth + (random.next() % healthRange);
	}
	else if (entityDef.type == EntityDefinitionType::Citizen)
	{
		health = 1.0;
	}

	if (initInfo.canBeKilled)
	{
		if (!tryAllocEntityComponent(this->combatStates, "Couldn't allocate EntityCombatStateID.", &entityInst.combatStateID))
		{
			return rollBack();
		}

		EntityCombatState &combatState = this->combatStates.get(entityInst.combatStateID);
		combatState = EntityCombatState();
		combatState.level = level;
		combatState.currentHealth = health;
	}

	if (initInfo.direction.has_value())
	{
		if (!tryAllocEntityComponent(this->directions, "Couldn't allocate EntityDirectionID.", &entityInst.directionID))
		{
			return rollBack();
		}

		this->directions.get(entityInst.directionID) = *initInfo.direction;
	}

	if (initInfo.spellIndex.has_value())
	{
		if (!tryAllocEntityComponent(this->spellStates, "Couldn't allocate EntitySpellStateID.", &entityInst.spellStateID))
		{
			return rollBack();
		}

		this->spellStates.get(entityInst.spellStateID).spellIndex = *initInfo.spellIndex;
	}

	if ((entityDef.type == EntityDefinitionType::Vfx) && initInfo.direction.has_value() &&
	    (entityInst.physicsBodyID != Physics::INVALID_BODY_ID))
	{
		const VfxEntityAnimationType vfxType = entityDef.vfx.type;
		if ((vfxType == VfxEntityAnimationType::SpellProjectile) || (vfxType == VfxEntityAnimationType::BowProjectile))
		{
			const bool isSpell = vfxType == VfxEntityAnimationType::SpellProjectile;
			const double speed = isSpell ? SPELL_PROJECTILE_SPEED : BOW_PROJECTILE_SPEED;
			Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
			bodyInterface.SetMotionType(entityInst.physicsBodyID, Physics::MotionType::Dynamic, Physics::Activation::Activate);
			bodyInterface.SetLinearVelocity(entityInst.physicsBodyID, *initInfo.direction * speed);
			bodyInterface.SetGravityFactor(entityInst.physicsBodyID, isSpell ? 0.0f : BOW_PROJECTILE_GRAVITY_FACTOR);
		}
	}

	if (initInfo.npcName.has_value())
	{
		if (!tryAllocEntityComponent(this->npcNames, "Couldn't allocate EntityNpcNameID.", &entityInst.npcNameID))
		{
			return rollBack();
		}

		this->npcNames.get(entityInst.npcNameID) = *initInfo.npcName;
	}

	if (initInfo.citizenColorSeed.has_value())
	{
		if (!tryAllocEntityComponent(this->paletteIndices, "Couldn't allocate EntityPaletteIndicesInstanceID.",
		                             &entityInst.paletteIndicesInstID))
		{
			return rollBack();
		}

		this->paletteIndices.get(entityInst.paletteIndicesInstID) =
		    makeCitizenPaletteIndices(*initInfo.citizenColorSeed, *initInfo.raceID, *this->libraries.exeData);
	}

	if (initInfo.isMale.has_value())
	{
		if (!tryAllocEntityComponent(this->dialogueStates, "Couldn't allocate EntityDialogueStateID.", &entityInst.dialogueStateID))
		{
			return rollBack();
		}

		this->dialogueStates.get(entityInst.dialogueStateID) = EntityDialogueState { *initInfo.isMale, false };
	}

	if (initInfo.hasInventory)
	{
		if (!tryAllocEntityComponent(this->itemInventories, "Couldn't allocate EntityItemInventoryInstanceID.",
		                             &entityInst.itemInventoryInstID))
		{
			return rollBack();
		}

		DovraEntityUtils::LootInfo lootInfo;
		lootInfo.level = level;
		lootInfo.creatureLootChance = creatureLootChance;
		lootInfo.guardType = initInfo.guardType;
		lootInfo.cityType = initInfo.cityType;
		lootInfo.interiorType = initInfo.interiorType;
		lootInfo.levelIndex = initInfo.levelIndex;
		DovraEntityUtils::addEntityLoot(entityDef, lootInfo, *this->libraries.exeData, lootRandom, random,
		                                this->itemInventories.get(entityInst.itemInventoryInstID));
	}

	if (initInfo.isLocked.has_value())
	{
		if (!tryAllocEntityComponent(this->lockStates, "Couldn't allocate EntityLockStateID.", &entityInst.lockStateID))
		{
			return rollBack();
		}

		this->lockStates.get(entityInst.lockStateID).isLocked = *initInfo.isLocked;
		animInst.setStateIndex(*initInfo.isLocked ? *lockedStateIndex : *unlockedStateIndex);
	}

	std::vector<EntityInstanceID> *kindList = this->getKindList(entityDef);
	if (kindList != nullptr)
	{
		kindList->emplace_back(instID);
	}

	return true;
}

EntityInstanceID EntityChunkManager::tryCreateEntity(const EntityInitInfo &initInfo, const EntityDefinition &entityDef,
                                                     const char *allocErrorText, Random &random, Physics::PhysicsSystem &physicsSystem,
                                                     Renderer &renderer, EntityChunk *entityChunk)
{
	const EntityInstanceID instID = this->entities.alloc();
	if (instID < 0)
	{
		DebugLogError(allocErrorText);
		return -1;
	}

	if (!this->initializeEntity(this->entities.get(instID), instID, initInfo.defID, entityDef, initInfo, random, physicsSystem, renderer))
	{
		this->entities.free(instID);
		return -1;
	}

	if (entityChunk != nullptr)
	{
		entityChunk->entityIDs.emplace_back(instID);
	}

	return instID;
}

EntityInstanceID EntityChunkManager::createEntity(const EntityInitInfo &initInfo, Random &random, Physics::PhysicsSystem &physicsSystem,
                                                  Renderer &renderer)
{
	const EntityDefinition &entityDef = this->getEntityDef(initInfo.defID);
	const int chunkIndex = this->tryGetChunkIndex(getChunkOfPosition(initInfo.position));
	EntityChunk *entityChunk = (chunkIndex >= 0) ? &this->getChunkAtIndex(chunkIndex) : nullptr;
	return this->tryCreateEntity(initInfo, entityDef, "Couldn't allocate EntityInstanceID.", random, physicsSystem, renderer, entityChunk);
}

int EntityChunkManager::getEntityCount() const
{
	return this->entities.getCount();
}

int EntityChunkManager::getComponentCount() const
{
	return this->positions.getCount() + this->boundingBoxes.getCount() + this->directions.getCount() + this->animInsts.getCount() +
	       this->behaviorStates.getCount() + this->combatStates.getCount() + this->spellStates.getCount() + this->npcNames.getCount() +
	       this->dialogueStates.getCount() + this->paletteIndices.getCount() + this->itemInventories.getCount() +
	       this->lockStates.getCount();
}

EntityInstanceID EntityChunkManager::getPlayerDropContainer(const Int2 &column) const
{
	const auto iter = this->playerDropContainers.find(column);
	return (iter != this->playerDropContainers.end()) ? iter->second : -1;
}

void EntityChunkManager::setPlayerDropContainer(const Int2 &column, EntityInstanceID id)
{
	this->playerDropContainers[column] = id;
}

const EntityInstance &EntityChunkManager::getEntity(EntityInstanceID id) const
{
	return this->entities.get(id);
}

const Double3 &EntityChunkManager::getPosition(EntityPositionID id) const
{
	return this->positions.get(id);
}

Double3 &EntityChunkManager::getPosition(EntityPositionID id)
{
	return this->positions.get(id);
}

const BoundingBox3D &EntityChunkManager::getBoundingBox(EntityBoundingBoxID id) const
{
	return this->boundingBoxes.get(id);
}

const Double3 &EntityChunkManager::getDirection(EntityDirectionID id) const
{
	return this->directions.get(id);
}

Double3 &EntityChunkManager::getDirection(EntityDirectionID id)
{
	return this->directions.get(id);
}

const EntityAnimationInstance &EntityChunkManager::getAnimationInstance(EntityAnimationInstanceID id) const
{
	return this->animInsts.get(id);
}

EntityAnimationInstance &EntityChunkManager::getAnimationInstance(EntityAnimationInstanceID id)
{
	return this->animInsts.get(id);
}

const EntityBehaviorState &EntityChunkManager::getBehaviorState(EntityBehaviorInstanceID id) const
{
	return this->behaviorStates.get(id);
}

EntityBehaviorState &EntityChunkManager::getBehaviorState(EntityBehaviorInstanceID id)
{
	return this->behaviorStates.get(id);
}

const EntityCombatState &EntityChunkManager::getCombatState(EntityCombatStateID id) const
{
	return this->combatStates.get(id);
}

EntityCombatState &EntityChunkManager::getCombatState(EntityCombatStateID id)
{
	return this->combatStates.get(id);
}

const EntitySpellState &EntityChunkManager::getSpellState(EntitySpellStateID id) const
{
	return this->spellStates.get(id);
}

const EntityNpcName &EntityChunkManager::getNpcName(EntityNpcNameID id) const
{
	return this->npcNames.get(id);
}

const EntityDialogueState &EntityChunkManager::getDialogueState(EntityDialogueStateID id) const
{
	return this->dialogueStates.get(id);
}

EntityDialogueState &EntityChunkManager::getDialogueState(EntityDialogueStateID id)
{
	return this->dialogueStates.get(id);
}

const PaletteIndices &EntityChunkManager::getPaletteIndices(EntityPaletteIndicesInstanceID id) const
{
	return this->paletteIndices.get(id);
}

const ItemInventory &EntityChunkManager::getItemInventory(EntityItemInventoryInstanceID id) const
{
	return this->itemInventories.get(id);
}

ItemInventory &EntityChunkManager::getItemInventory(EntityItemInventoryInstanceID id)
{
	return this->itemInventories.get(id);
}

const EntityLockState &EntityChunkManager::getLockState(EntityLockStateID id) const
{
	return this->lockStates.get(id);
}

EntityLockState &EntityChunkManager::getLockState(EntityLockStateID id)
{
	return this->lockStates.get(id);
}

Span<const EntityInstanceID> EntityChunkManager::getEnemyIDs() const
{
	return Span<const EntityInstanceID>(this->enemyIDs.data(), static_cast<int>(this->enemyIDs.size()));
}

Span<const EntityInstanceID> EntityChunkManager::getCitizenIDs() const
{
	return Span<const EntityInstanceID>(this->citizenIDs.data(), static_cast<int>(this->citizenIDs.size()));
}

Span<const EntityInstanceID> EntityChunkManager::getVfxIDs() const
{
	return Span<const EntityInstanceID>(this->vfxIDs.data(), static_cast<int>(this->vfxIDs.size()));
}

Span<const EntityInstanceID> EntityChunkManager::getQueuedDestroyIDs() const
{
	return Span<const EntityInstanceID>(this->destroyIDs.data(), static_cast<int>(this->destroyIDs.size()));
}

int EntityChunkManager::getTransformHeapCount() const
{
	return static_cast<int>(this->transformHeaps.size());
}

const RenderTransformHeap &EntityChunkManager::getTransformHeap(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->transformHeaps.size()));
	return *this->transformHeaps[index];
}

RenderTransformHeap &EntityChunkManager::getTransformHeap(int index)
{
	DebugAssertIndex(index, static_cast<int>(this->transformHeaps.size()));
	return *this->transformHeaps[index];
}
