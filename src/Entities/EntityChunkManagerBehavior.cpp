#include <algorithm>
#include <cmath>
#include <limits>

#include "CitizenDirection.h"
#include "CreatureDefinitionLibrary.h"
#include "EntityAnimationUtils.h"
#include "EntityChunkManager.h"

#include "Math/Random.h"
#include "Physics/PhysicsSystem.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"
#include "World/CardinalDirection.h"

#include "debug/Debug.h"
#include "utilities/String.h"

// What entities do each frame before the physics step.

namespace
{
	constexpr double CITIZEN_CALM_DISTANCE_SQUARED = 2.44140625; // 1.5625 squared.
	constexpr double CALM_SPEED_SQUARED = 0.00001;
	constexpr double CITIZEN_SPEED = 1.5625;
	constexpr double CITIZEN_LOOK_AHEAD = 0.5;
	constexpr double ENEMY_SPEED = 1.5;
	constexpr double ENEMY_NOTICE_HORIZONTAL = 16.0;
	constexpr double ENEMY_NOTICE_VERTICAL = 32.0;
	constexpr double ENEMY_GIVE_UP_HORIZONTAL = 36.0;
	constexpr double ENEMY_GIVE_UP_VERTICAL = 72.0;
	constexpr double ENEMY_ATTACK_HORIZONTAL = 1.0;
	constexpr double ENEMY_ATTACK_VERTICAL = 2.0;
	constexpr double ENEMY_REACH_FACTOR = 1.15 * 1.15;
	constexpr double ENEMY_MAX_ATTACK_PAUSE = 0.75;
	constexpr double CREATURE_SOUND_DISTANCE_SQUARED = 36.0;
	constexpr double CREATURE_SOUND_MIN_SECONDS = 2.75;
	constexpr double CREATURE_SOUND_SPREAD_SECONDS = 4.5;
	constexpr double SPELL_MAX_DISTANCE_SQUARED = 10000.0;
	constexpr double ENEMY_NEARBY_DISTANCE_SQUARED = 64.0;
	constexpr char CORPSE_FALL_SOUND[] = "BODYFALL.VOC";

	enum EnemyMode
	{
		ENEMY_MODE_IDLE = 0,
		ENEMY_MODE_CHASING = 1,
		ENEMY_MODE_ATTACKING = 2
	};

	Int2 getVoxelColumn(const Double3 &position)
	{
		return Int2(static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.z)));
	}

	// The voxel chunk and voxel of a world column, when loaded.
	const VoxelChunk *tryGetColumnVoxel(const Int2 &column, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, int *outX,
	                                    int *outZ)
	{
		const Int2 chunk(static_cast<int>(std::floor(static_cast<double>(column.x) / Chunk::WIDTH)),
		                 static_cast<int>(std::floor(static_cast<double>(column.y) / Chunk::DEPTH)));
		const int chunkIndex = voxelChunkManager.tryGetChunkIndex(chunk);
		if (chunkIndex < 0)
		{
			return nullptr;
		}

		*outX = column.x - (chunk.x * Chunk::WIDTH);
		*outZ = column.y - (chunk.y * Chunk::DEPTH);
		return &voxelChunkManager.getChunkAtIndex(chunkIndex);
	}

	DovraVoxelType getVoxelType(const VoxelChunk &voxelChunk, int x, int y, int z)
	{
		return voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(x, y, z)).type;
	}

	bool isFloorColumn(const Int2 &column, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager)
	{
		int x, z;
		const VoxelChunk *voxelChunk = tryGetColumnVoxel(column, voxelChunkManager, &x, &z);
		return (voxelChunk != nullptr) && (getVoxelType(*voxelChunk, x, 0, z) == DovraVoxelType::Floor);
	}

	bool isAnimationFinished(const EntityAnimationInstance &animInst)
	{
		return !animInst.isLooping && (animInst.progressPercent >= 1.0);
	}

	int getRequiredStateIndex(const EntityAnimationDefinition &animDef, const char *name, const char *errorText)
	{
		const std::optional<int> index = animDef.findStateIndex(name);
		if (!index.has_value())
		{
			DebugCrash(errorText);
		}

		return *index;
	}
} // namespace

bool EntityChunkManager::isColumnWalkable(const Int2 &column, EntityInstanceID selfID,
                                          const SpecializedChunkManager<VoxelChunk> &voxelChunkManager) const
{
	int x, z;
	const VoxelChunk *voxelChunk = tryGetColumnVoxel(column, voxelChunkManager, &x, &z);
	if ((voxelChunk == nullptr) || (voxelChunk->getHeight() < 2))
	{
		return false;
	}

	if ((getVoxelType(*voxelChunk, x, 1, z) != DovraVoxelType::None) || (getVoxelType(*voxelChunk, x, 0, z) != DovraVoxelType::Floor))
	{
		return false;
	}

	const auto iter = this->occupancy.find(column);
	return (iter == this->occupancy.end()) || (iter->second == selfID);
}

void EntityChunkManager::updateAnimations(double dt)
{
	for (EntityAnimationInstance &animInst : this->animInsts)
	{
		animInst.update(dt);
	}
}

void EntityChunkManager::rebuildOccupancy()
{
	this->occupancy.clear();
	for (const EntityInstance &entityInst : this->entities)
	{
		if (!entityInst.isQueuedForDestroy && (this->getEntityDef(entityInst.defID).type != EntityDefinitionType::Vfx))
		{
			this->occupancy.try_emplace(getVoxelColumn(this->positions.get(entityInst.positionID)), entityInst.instanceID);
		}
	}
}

void EntityChunkManager::updateCitizens(const EntityFramePlayer &player, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                        Random &random, Physics::PhysicsSystem &physicsSystem)
{
	Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
	const bool isPlayerStill = player.velocity.lengthSquared() < CALM_SPEED_SQUARED;
	for (const EntityInstanceID id : this->citizenIDs)
	{
		const EntityInstance &entityInst = this->entities.get(id);
		EntityBehaviorState &behaviorState = this->behaviorStates.get(entityInst.behaviorInstID);
		DebugAssert(behaviorState.type == EntityBehaviorStateType::Citizen);
		if (entityInst.physicsBodyID == Physics::INVALID_BODY_ID)
		{
			// Its body couldn't be made: it stands where it was placed.
			continue;
		}

		const EntityAnimationDefinition &animDef = this->getEntityDef(entityInst.defID).animDef;
		const int idleStateIndex =
		    getRequiredStateIndex(animDef, EntityAnimationUtils::STATE_IDLE, "Couldn't get citizen idle state index.");
		const int walkStateIndex =
		    getRequiredStateIndex(animDef, EntityAnimationUtils::STATE_WALK, "Couldn't get citizen walk state index.");

		const Double3 &position = this->positions.get(entityInst.positionID);
		Double3 &direction = this->directions.get(entityInst.directionID);
		EntityAnimationInstance &animInst = this->animInsts.get(entityInst.animInstID);
		const double dx = player.eyePosition.x - position.x;
		const double dz = player.eyePosition.z - position.z;
		const bool isPlayerCalm = (((dx * dx) + (dz * dz)) <= CITIZEN_CALM_DISTANCE_SQUARED) && player.isWeaponSheathed && isPlayerStill;

		if (animInst.currentStateIndex == idleStateIndex)
		{
			if (!isPlayerCalm)
			{
				animInst.setStateIndex(walkStateIndex);
				direction = CitizenDirections[behaviorState.citizenDirectionIndex].direction;
			}
			else
			{
				direction = Double3(dx, 0.0, dz); // Faces the player.
			}

			continue;
		}

		if (animInst.currentStateIndex != walkStateIndex)
		{
			continue;
		}

		if (isPlayerCalm)
		{
			animInst.setStateIndex(idleStateIndex);
			bodyInterface.SetLinearVelocity(entityInst.physicsBodyID, Physics::Vec3(0.0f, 0.0f, 0.0f));
			continue;
		}

		const Int2 column = getVoxelColumn(position);
		const Int2 aheadColumn = getVoxelColumn(position + (direction * CITIZEN_LOOK_AHEAD));
		if ((aheadColumn != column) && !this->isColumnWalkable(aheadColumn, id, voxelChunkManager))
		{
			// Shuffle the four ways, then take the first open one that isn't the way it was going.
			int order[] = { 0, 1, 2, 3 };
			for (int i = 0; i < 3; i++)
			{
				const int j = random.next(4 - i);
				if (j != 0)
				{
					std::swap(order[i], order[i + j]);
				}
			}

			const CardinalDirectionName currentName = CardinalDirection::getDirectionName(Double2(direction.x, direction.z));
			for (const int candidate : order)
			{
				const CitizenDirection &citizenDirection = CitizenDirections[candidate];
				if (citizenDirection.name == currentName)
				{
					continue;
				}

				if (this->isColumnWalkable(getVoxelColumn(position + (citizenDirection.direction * CITIZEN_LOOK_AHEAD)), id, voxelChunkManager))
				{
					behaviorState.citizenDirectionIndex = static_cast<uint8_t>(candidate);
					direction = citizenDirection.direction;
					break;
				}
			}
		}

		bodyInterface.SetLinearVelocity(entityInst.physicsBodyID, Physics::Vec3(static_cast<float>(direction.x * CITIZEN_SPEED), 0.0f,
		                                                                        static_cast<float>(direction.z * CITIZEN_SPEED)));
	}
}

void EntityChunkManager::updateEnemies(double dt, const EntityFramePlayer &player,
                                       const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Random &random,
                                       Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener)
{
	Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
	const auto setVelocity = [&bodyInterface](const EntityInstance &entityInst, double x, double z)
	{
		if (entityInst.physicsBodyID != Physics::INVALID_BODY_ID)
		{
			bodyInterface.SetLinearVelocity(entityInst.physicsBodyID, Physics::Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
		}
	};

	for (const EntityInstanceID id : this->enemyIDs)
	{
		const EntityInstance &entityInst = this->entities.get(id);
		if (this->isDyingOrDead(entityInst))
		{
			continue;
		}

		EntityBehaviorState &behaviorState = this->behaviorStates.get(entityInst.behaviorInstID);
		DebugAssert(behaviorState.type == EntityBehaviorStateType::Enemy);
		const EntityAnimationDefinition &animDef = this->getEntityDef(entityInst.defID).animDef;
		const int idleStateIndex = getRequiredStateIndex(animDef, EntityAnimationUtils::STATE_IDLE, "Couldn't get enemy idle state index.");
		const int walkStateIndex = getRequiredStateIndex(animDef, EntityAnimationUtils::STATE_WALK, "Couldn't get enemy walk state index.");
		const int attackStateIndex =
		    getRequiredStateIndex(animDef, EntityAnimationUtils::STATE_ATTACK, "Couldn't get enemy attack state index.");

		const Double3 &position = this->positions.get(entityInst.positionID);
		EntityAnimationInstance &animInst = this->animInsts.get(entityInst.animInstID);
		const double dx = player.eyePosition.x - position.x;
		const double dz = player.eyePosition.z - position.z;
		const double dy = player.eyePosition.y - position.y;
		const double horizontal = (dx * dx) + (dz * dz);
		const double vertical = dy * dy;
		double ux = -1.0, uz = 0.0;
		if (horizontal >= CALM_SPEED_SQUARED)
		{
			const double length = std::sqrt(horizontal);
			ux = dx / length;
			uz = dz / length;
		}

		const auto face = [this, &entityInst, ux, uz]()
		{
			if (entityInst.directionID >= 0)
			{
				this->directions.get(entityInst.directionID) = Double3(ux, 0.0, uz);
			}
		};

		switch (behaviorState.mode)
		{
		case ENEMY_MODE_IDLE:
			if ((horizontal <= ENEMY_NOTICE_HORIZONTAL) && (vertical <= ENEMY_NOTICE_VERTICAL))
			{
				behaviorState.mode = ENEMY_MODE_CHASING;
				animInst.setStateIndex(walkStateIndex);
			}
			break;
		case ENEMY_MODE_CHASING:
			face();
			if ((vertical > ENEMY_GIVE_UP_VERTICAL) || (horizontal > ENEMY_GIVE_UP_HORIZONTAL))
			{
				behaviorState.mode = ENEMY_MODE_IDLE;
				animInst.setStateIndex(idleStateIndex);
				setVelocity(entityInst, 0.0, 0.0);
			}
			else if ((horizontal <= ENEMY_ATTACK_HORIZONTAL) && (vertical <= ENEMY_ATTACK_VERTICAL))
			{
				behaviorState.mode = ENEMY_MODE_ATTACKING;
				behaviorState.secondsTillAttack = ENEMY_MAX_ATTACK_PAUSE * random.nextReal();
				animInst.setStateIndex(idleStateIndex);
				setVelocity(entityInst, 0.0, 0.0);
			}
			else
			{
				const Double3 ahead = position + (Double3(ux, 0.0, uz) * (ENEMY_SPEED * dt));
				const bool canStep = isFloorColumn(getVoxelColumn(ahead), voxelChunkManager);
				setVelocity(entityInst, canStep ? (ENEMY_SPEED * ux) : 0.0, canStep ? (ENEMY_SPEED * uz) : 0.0);
			}
			break;
		case ENEMY_MODE_ATTACKING:
		{
			face();
			const bool isInReach = (vertical <= (ENEMY_ATTACK_VERTICAL * ENEMY_REACH_FACTOR)) &&
			                       (horizontal <= (ENEMY_ATTACK_HORIZONTAL * ENEMY_REACH_FACTOR));
			if (animInst.currentStateIndex != attackStateIndex)
			{
				if (!isInReach)
				{
					behaviorState.secondsTillAttack = 0.0;
					behaviorState.mode = ENEMY_MODE_CHASING;
					animInst.setStateIndex(walkStateIndex);
				}
				else
				{
					behaviorState.secondsTillAttack -= dt;
					if (behaviorState.secondsTillAttack <= 0.0)
					{
						behaviorState.secondsTillAttack = 0.0;
						behaviorState.hasAttackHit = false;
						animInst.setStateIndex(attackStateIndex);
					}
				}
			}
			else if (!behaviorState.hasAttackHit && (animInst.progressPercent >= 0.5))
			{
				behaviorState.hasAttackHit = true;
				if (isInReach)
				{
					listener.onPlayerHitByEntity(id);
				}
			}
			else if (isAnimationFinished(animInst))
			{
				behaviorState.hasAttackHit = false;
				if (isInReach)
				{
					behaviorState.secondsTillAttack = ENEMY_MAX_ATTACK_PAUSE * random.nextReal();
					animInst.setStateIndex(idleStateIndex);
				}
				else
				{
					behaviorState.mode = ENEMY_MODE_CHASING;
					animInst.setStateIndex(walkStateIndex);
				}
			}
			break;
		}
		default:
			DebugCrashFormat("Not implemented: %d", behaviorState.mode);
		}
	}
}

void EntityChunkManager::updateCreatureSounds(double dt, const EntityFramePlayer &player, Random &random, EntityFrameListener &listener)
{
	for (const EntityInstanceID id : this->enemyIDs)
	{
		const EntityInstance &entityInst = this->entities.get(id);
		EntityBehaviorState &behaviorState = this->behaviorStates.get(entityInst.behaviorInstID);
		if ((behaviorState.type != EntityBehaviorStateType::Enemy) || !std::isfinite(behaviorState.secondsTillCreatureSound))
		{
			continue;
		}

		if (this->isDyingOrDead(entityInst))
		{
			continue;
		}

		behaviorState.secondsTillCreatureSound -= dt;
		if (behaviorState.secondsTillCreatureSound > 0.0)
		{
			continue;
		}

		const Double3 &position = this->positions.get(entityInst.positionID);
		const Double3 point(position.x, position.y + this->boundingBoxes.get(entityInst.bboxID).halfHeight, position.z);
		if ((point - player.eyePosition).lengthSquared() > CREATURE_SOUND_DISTANCE_SQUARED)
		{
			continue; // Tried again next frame.
		}

		const EntityDefinition &entityDef = this->getEntityDef(entityInst.defID);
		if (entityDef.enemy.type != EnemyEntityDefinitionType::Creature)
		{
			continue;
		}

		const CreatureDefinition &creatureDef = this->libraries.creatureLibrary->getDefinition(entityDef.enemy.creatureIndex);
		if (creatureDef.soundName[0] == '\0')
		{
			continue;
		}

		listener.playSoundAt(String::toUppercase(creatureDef.soundName), point);
		behaviorState.secondsTillCreatureSound = CREATURE_SOUND_MIN_SECONDS + (CREATURE_SOUND_SPREAD_SECONDS * random.nextReal());
	}
}

void EntityChunkManager::updateDeaths(Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener)
{
	Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();
	std::vector<EntityInstanceID> finishedIDs;
	for (const std::vector<EntityInstanceID> *ids : { &this->enemyIDs, &this->citizenIDs })
	{
		for (const EntityInstanceID id : *ids)
		{
			EntityInstance &entityInst = this->entities.get(id);
			if (entityInst.combatStateID < 0)
			{
				continue;
			}

			EntityCombatState &combatState = this->combatStates.get(entityInst.combatStateID);
			if (!combatState.isDying)
			{
				continue;
			}

			const EntityDefinition &entityDef = this->getEntityDef(entityInst.defID);
			const bool leavesCorpse = (entityDef.type == EntityDefinitionType::Enemy) &&
			                          ((entityDef.enemy.type == EnemyEntityDefinitionType::Human) ||
			                           this->libraries.creatureLibrary->getDefinition(entityDef.enemy.creatureIndex).hasCorpse);
			const std::optional<int> deathStateIndex = entityDef.animDef.findStateIndex(EntityAnimationUtils::STATE_DEATH);
			if (!deathStateIndex.has_value())
			{
				finishedIDs.emplace_back(id);
				continue;
			}

			EntityAnimationInstance &animInst = this->animInsts.get(entityInst.animInstID);
			if (animInst.currentStateIndex != *deathStateIndex)
			{
				animInst.setStateIndex(*deathStateIndex);
				if (leavesCorpse)
				{
					listener.playSoundAt(CORPSE_FALL_SOUND, this->positions.get(entityInst.positionID));
				}
			}
			else if (isAnimationFinished(animInst) && !combatState.isDead)
			{
				combatState.isDying = false;
				combatState.isDead = true;
				if (!leavesCorpse)
				{
					finishedIDs.emplace_back(id);
				}
				else if (entityInst.physicsBodyID != Physics::INVALID_BODY_ID)
				{
					// The corpse keeps its sprite but nothing bumps into it.
					bodyInterface.RemoveBody(entityInst.physicsBodyID);
					bodyInterface.DestroyBody(entityInst.physicsBodyID);
					entityInst.physicsBodyID = Physics::INVALID_BODY_ID;
				}
			}
		}
	}

	for (const EntityInstanceID id : finishedIDs)
	{
		this->queueEntityDestroy(id);
	}
}

void EntityChunkManager::updateVfx(const EntityFramePlayer &player)
{
	std::vector<EntityInstanceID> finishedIDs;
	for (const EntityInstanceID id : this->vfxIDs)
	{
		const EntityInstance &entityInst = this->entities.get(id);
		const Double3 &position = this->positions.get(entityInst.positionID);
		const VfxEntityAnimationType type = this->getEntityDef(entityInst.defID).vfx.type;
		const bool isFinished = isAnimationFinished(this->animInsts.get(entityInst.animInstID));
		const bool isStraySpell = (type == VfxEntityAnimationType::SpellProjectile) &&
		                          ((position - player.eyePosition).lengthSquared() > SPELL_MAX_DISTANCE_SQUARED);
		const bool isFallenArrow = (type == VfxEntityAnimationType::BowProjectile) && (position.y < 0.0);
		if (isFinished || isStraySpell || isFallenArrow)
		{
			finishedIDs.emplace_back(id);
		}
	}

	for (const EntityInstanceID id : finishedIDs)
	{
		this->queueEntityDestroy(id);
	}
}

void EntityChunkManager::updateBehavior(double dt, const EntityFramePlayer &player,
                                        const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, Random &random,
                                        Physics::PhysicsSystem &physicsSystem, EntityFrameListener &listener)
{
	this->updateAnimations(dt);
	this->rebuildOccupancy();
	this->updateCitizens(player, voxelChunkManager, random, physicsSystem);
	this->updateEnemies(dt, player, voxelChunkManager, random, physicsSystem, listener);
	this->updateCreatureSounds(dt, player, random, listener);
	this->updateDeaths(physicsSystem, listener);
	this->updateVfx(player);
}

bool EntityChunkManager::isDyingOrDead(const EntityInstance &entityInst) const
{
	if (entityInst.combatStateID < 0)
	{
		return false;
	}

	const EntityCombatState &combatState = this->combatStates.get(entityInst.combatStateID);
	return combatState.isDying || combatState.isDead;
}

bool EntityChunkManager::anyEnemiesNearby(const Double3 &point) const
{
	for (const EntityInstanceID id : this->enemyIDs)
	{
		const EntityInstance &entityInst = this->entities.get(id);
		if (this->isDyingOrDead(entityInst))
		{
			continue;
		}

		if ((this->positions.get(entityInst.positionID) - point).lengthSquared() <= ENEMY_NEARBY_DISTANCE_SQUARED)
		{
			return true;
		}
	}

	return false;
}
