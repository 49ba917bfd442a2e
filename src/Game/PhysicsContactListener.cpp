#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "Game.h"
#include "LevelTransitionCalculation.h"
#include "PhysicsContactListener.h"

#include "Audio/AudioManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Physics/Body.h"
#include "Physics/Shape.h"
#include "Player/CombatLogic.h"
#include "Player/CombatReactions.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelUtils.h"

#include "debug/Debug.h"

namespace
{
	// One per kind of contact handled, held around everything that kind reads and writes in the game. Both
	// projectile kinds write the entity destroy queue, so a projectile contact holds both of theirs: a projectile
	// touching an entity and a wall at once has exactly one outcome.
	std::mutex PlayerVsVoxelMutex;
	std::mutex ProjectileVsVoxelMutex;
	std::mutex ProjectileVsEntityMutex;

	// The entity owning the body, or -1.
	EntityInstanceID findEntityOfBody(const EntityChunkManager &entityChunkManager, Physics::BodyID bodyID)
	{
		if (bodyID == Physics::INVALID_BODY_ID)
		{
			return -1;
		}

		for (int i = 0; i < entityChunkManager.getChunkCount(); i++)
		{
			for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(i).entityIDs)
			{
				if (entityChunkManager.getEntity(id).physicsBodyID == bodyID)
				{
					return id;
				}
			}
		}

		return -1;
	}

	// The voxel of a touched sensor box nearest the player. Adjacent trigger voxels may share one box, whose centre
	// would name a voxel the player never reached, possibly with another trigger.
	CoordInt3 findTouchedSensorVoxel(const Physics::Body &sensorBody, Physics::SubShapeID subShapeID, const Double3 &playerPosition,
	                                 double ceilingScale)
	{
		constexpr double EDGE_EPSILON = 1e-6; // A box ends exactly on a voxel boundary.
		const Double3 center = sensorBody.GetSubShapeCenter(subShapeID);
		const Physics::Shape &shape = *sensorBody.GetShape();
		if ((subShapeID == Physics::EMPTY_SUB_SHAPE_ID) || (shape.GetType() != Physics::ShapeType::StaticCompound))
		{
			return LevelTransitionCalculation::makePlayerCoord(center, ceilingScale);
		}

		// The box's extent along the world axes, whatever its turn.
		const Physics::Shape::SubShape &subShape = shape.GetSubShape(subShapeID);
		const Double3 halfSize = subShape.shape->GetLocalBounds().GetSize() * 0.5;
		const Physics::Quat bodyRotation = sensorBody.GetRotation();
		Double3 extent;
		for (const Double3 &halfAxis : { Double3(halfSize.x, 0.0, 0.0), Double3(0.0, halfSize.y, 0.0), Double3(0.0, 0.0, halfSize.z) })
		{
			const Double3 axis = bodyRotation.Rotate(subShape.rotation.Rotate(halfAxis));
			extent = extent + Double3(std::abs(axis.x), std::abs(axis.y), std::abs(axis.z));
		}

		const auto nearest = [](double min, double max, double scale, double point)
		{
			const int low = static_cast<int>(std::floor((min / scale) + EDGE_EPSILON));
			const int high = std::max(low, static_cast<int>(std::floor((max / scale) - EDGE_EPSILON)));
			return std::clamp(static_cast<int>(std::floor(point / scale)), low, high);
		};

		const Int3 worldVoxel(nearest(center.x - extent.x, center.x + extent.x, 1.0, playerPosition.x),
		                      nearest(center.y - extent.y, center.y + extent.y, ceilingScale, playerPosition.y),
		                      nearest(center.z - extent.z, center.z + extent.z, 1.0, playerPosition.z));
		return VoxelUtils::worldVoxelToCoord(worldVoxel);
	}

	// The effect kind of a projectile entity; none for any other entity.
	std::optional<VfxEntityAnimationType> getProjectileType(const EntityChunkManager &entityChunkManager, const EntityInstance &entityInst)
	{
		const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
		if (entityDef.type != EntityDefinitionType::Vfx)
		{
			return std::nullopt;
		}

		const VfxEntityAnimationType type = entityDef.vfx.type;
		if ((type != VfxEntityAnimationType::SpellProjectile) && (type != VfxEntityAnimationType::BowProjectile))
		{
			return std::nullopt;
		}

		return type;
	}
} // namespace

PhysicsContactListener::PhysicsContactListener(Game &game) : game(game) {}

void PhysicsContactListener::OnContactAdded(const Physics::Body &body1, const Physics::Body &body2,
                                            const Physics::ContactManifold &manifold)
{
	const Player &player = this->game.player;
	const Physics::BodyID playerBodyID = player.isPhysicsInited() ? player.physicsCharacter->GetBodyID() : Physics::INVALID_BODY_ID;
	if ((playerBodyID != Physics::INVALID_BODY_ID) && ((body1.GetID() == playerBodyID) || (body2.GetID() == playerBodyID)))
	{
		const bool isPlayerFirst = body1.GetID() == playerBodyID;
		const Physics::Body &playerBody = isPlayerFirst ? body1 : body2;
		const Physics::Body &otherBody = isPlayerFirst ? body2 : body1;
		const Physics::SubShapeID otherSubShapeID = isPlayerFirst ? manifold.subShapeID2 : manifold.subShapeID1;

		// Walls, floors and entities (a projectile touching the player too) do nothing here.
		if (!otherBody.IsSensor() || (findEntityOfBody(this->game.sceneManager.entityChunkManager, otherBody.GetID()) >= 0))
		{
			return;
		}

		this->handlePlayerVsSensor(playerBody, otherBody, otherSubShapeID);
		return;
	}

	// A projectile is an effect entity, and only the effect list is searched.
	const EntityChunkManager &entityChunkManager = this->game.sceneManager.entityChunkManager;
	for (const EntityInstanceID id : entityChunkManager.getVfxIDs())
	{
		const EntityInstance &entityInst = entityChunkManager.getEntity(id);
		const Physics::BodyID bodyID = entityInst.physicsBodyID;
		if ((bodyID == Physics::INVALID_BODY_ID) || ((bodyID != body1.GetID()) && (bodyID != body2.GetID())))
		{
			continue;
		}

		const std::optional<VfxEntityAnimationType> projectileType = getProjectileType(entityChunkManager, entityInst);
		if (!projectileType.has_value())
		{
			continue;
		}

		const Physics::Body &projectileBody = (bodyID == body1.GetID()) ? body1 : body2;
		const Physics::Body &otherBody = (bodyID == body1.GetID()) ? body2 : body1;
		this->handleProjectile(id, *projectileType, projectileBody, otherBody);
		return;
	}
}

void PhysicsContactListener::handlePlayerVsSensor(const Physics::Body &playerBody, const Physics::Body &sensorBody,
                                                  Physics::SubShapeID sensorSubShapeID)
{
	std::lock_guard<std::mutex> lock(PlayerVsVoxelMutex);

	Game &game = this->game;
	GameState &gameState = game.gameState;
	const double ceilingScale = gameState.getActiveCeilingScale();
	const CoordInt3 coord = findTouchedSensorVoxel(sensorBody, sensorSubShapeID, playerBody.GetPosition(), ceilingScale);
	const int chunkIndex = game.sceneManager.voxelChunkManager.tryGetChunkIndex(coord.chunk);
	if (chunkIndex < 0)
	{
		DebugLogErrorFormat("No voxel chunk at (%d, %d) for checking triggers.", coord.chunk.x, coord.chunk.y);
		return;
	}

	VoxelChunk &voxelChunk = game.sceneManager.voxelChunkManager.getChunkAtIndex(chunkIndex);
	const Int3 &voxel = coord.voxel;
	VoxelChunk::VoxelTriggerDefID triggerDefID;
	if (voxelChunk.tryGetTriggerDefID(voxel.x, voxel.y, voxel.z, &triggerDefID))
	{
		const VoxelTriggerDefinition &triggerDef = voxelChunk.getTriggerDef(triggerDefID);
		if (triggerDef.hasSound())
		{
			game.audioManager.playSoundOneShot(triggerDef.soundFilename);
		}

		const bool wasShown = voxelChunk.hasTriggerInst(voxel.x, voxel.y, voxel.z);
		if (triggerDef.hasText() && !(wasShown && triggerDef.isSingleShot))
		{
			std::string text = triggerDef.text;
			text.pop_back();
			game.getGameWorldReactions().setTriggerText(text);
			if (!wasShown)
			{
				voxelChunk.addTriggerInst(VoxelTriggerInstance(voxel.x, voxel.y, voxel.z));
			}
		}
	}

	// Only an interior has levels to change between.
	VoxelChunk::VoxelTransitionDefID transitionDefID;
	if ((gameState.getActiveMapDef().getMapType() == MapType::Interior) &&
	    voxelChunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &transitionDefID))
	{
		const CoordInt3 playerCoord = LevelTransitionCalculation::makePlayerCoord(playerBody.GetPosition(), ceilingScale);
		gameState.queueLevelTransitionCalculation(playerCoord, coord);
	}
}

void PhysicsContactListener::handleProjectile(EntityInstanceID projectileID, VfxEntityAnimationType projectileType,
                                              const Physics::Body &projectileBody, const Physics::Body &otherBody)
{
	Game &game = this->game;
	EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
	const EntityInstanceID hitEntityID = findEntityOfBody(entityChunkManager, otherBody.GetID());
	if (hitEntityID >= 0)
	{
		// Only a living thing that can face the shot is hit; anything else lets it fly on.
		const EntityInstance &hitEntity = entityChunkManager.getEntity(hitEntityID);
		if ((hitEntity.directionID < 0) || (hitEntity.combatStateID < 0))
		{
			return;
		}

		const EntityCombatState &combatState = entityChunkManager.getCombatState(hitEntity.combatStateID);
		if (combatState.isDying || combatState.isDead)
		{
			return;
		}
	}
	else if (otherBody.IsSensor())
	{
		return;
	}

	std::scoped_lock lock(ProjectileVsEntityMutex, ProjectileVsVoxelMutex);

	// Its first hit in the step is its only one: the later contacts of a projectile already on its way out are
	// ignored.
	const EntityInstance &projectile = entityChunkManager.getEntity(projectileID);
	if (projectile.isQueuedForDestroy)
	{
		return;
	}

	GameState &gameState = game.gameState;
	if (hitEntityID >= 0)
	{
		const CombatResultSourceType sourceType =
		    (projectileType == VfxEntityAnimationType::BowProjectile) ? CombatResultSourceType::Arrow : CombatResultSourceType::Spell;
		gameState.addCombatEntityResult({ hitEntityID, sourceType, projectileID });
	}
	else if (projectileType == VfxEntityAnimationType::SpellProjectile)
	{
		if (projectile.spellStateID < 0)
		{
			DebugLogErrorFormat("Spell projectile %d has no spell to explode with.", projectileID);
		}
		else
		{
			const int spellIndex = entityChunkManager.getSpellState(projectile.spellStateID).spellIndex;
			const std::optional<EntityInitInfo> explosion = CombatLogic::getSpellExplosionEntityInitInfo(
			    spellIndex, projectileBody.GetPosition(), EntityDefinitionLibrary::getInstance());
			if (explosion.has_value())
			{
				gameState.queueEntityInstantiate(*explosion);
			}
		}
	}

	entityChunkManager.queueEntityDestroy(projectileID);
}

void PhysicsContactListener::OnContactPersisted(const Physics::Body &, const Physics::Body &, const Physics::ContactManifold &) {}

void PhysicsContactListener::OnContactRemoved(const Physics::SubShapeIDPair &) {}
