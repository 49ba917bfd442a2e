#include <string>

#include "CollisionChunkManager.h"
#include "CombinedBoxSource.h"
#include "PhysicsLayers.h"
#include "Physics/BodyCreationSettings.h"
#include "Physics/BodyInterface.h"
#include "Physics/BoxShapeSettings.h"
#include "Physics/PhysicsSystem.h"
#include "Physics/StaticCompoundShapeSettings.h"
#include "Voxels/VoxelChunk.h"
#include "World/MeshUtils.h"

#include "debug/Debug.h"

namespace
{
	constexpr float COMPOUND_BOX_CONVEX_RADIUS = 0.02f;

	const char *getCategoryName(CompoundShapeCategory category)
	{
		switch (category)
		{
		case CompoundShapeCategory::Wall:
			return "wall";
		case CompoundShapeCategory::Door:
			return "door";
		case CompoundShapeCategory::Sensor:
		default:
			return "sensor";
		}
	}

	// Whether touching the voxel does something (a trigger with a sound or text, or a level change): such a
	// voxel only reports contacts.
	bool isSensorLikeVoxel(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		VoxelChunk::VoxelTriggerDefID triggerDefID;
		if (voxelChunk.tryGetTriggerDefID(voxel.x, voxel.y, voxel.z, &triggerDefID))
		{
			const VoxelTriggerDefinition &triggerDef = voxelChunk.getTriggerDef(triggerDefID);
			if (triggerDef.hasSound() || triggerDef.hasText())
			{
				return true;
			}
		}

		VoxelChunk::VoxelTransitionDefID transitionDefID;
		if (voxelChunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &transitionDefID))
		{
			return voxelChunk.getTransitionDef(transitionDefID).type == TransitionType::InteriorLevelChange;
		}

		return false;
	}

	// A door voxel whose door is shut.
	bool isClosedDoorVoxel(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		VoxelChunk::VoxelDoorDefID doorDefID;
		if (!voxelChunk.tryGetDoorDefID(voxel.x, voxel.y, voxel.z, &doorDefID))
		{
			return false;
		}

		const int animInstIndex = voxelChunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z);
		return (animInstIndex < 0) ||
			(voxelChunk.getDoorAnimInsts()[animInstIndex].stateType == VoxelDoorAnimationInstance::StateType::Closed);
	}

	// One static body of the chunk's boxes that belong to the category, each box classified by its lowest
	// voxel; INVALID_BODY_ID when no box belongs to it or the body can't be made.
	Physics::BodyID createChunkCompoundShape(const CollisionChunk &collisionChunk, double ceilingScale, CompoundShapeCategory category,
		const VoxelChunk &voxelChunk, Span<const VoxelBoxCombineResult> combinedBoxes, Physics::BodyInterface &bodyInterface)
	{
		if (combinedBoxes.getCount() == 0)
		{
			return Physics::INVALID_BODY_ID;
		}

		const Int2 &chunkPosition = collisionChunk.getPosition();
		const double chunkOriginX = static_cast<double>(chunkPosition.x) * Chunk::WIDTH;
		const double chunkOriginZ = static_cast<double>(chunkPosition.y) * Chunk::DEPTH;

		Physics::StaticCompoundShapeSettings compoundSettings;
		for (const VoxelBoxCombineResult &combinedBox : combinedBoxes)
		{
			const Int3 &min = combinedBox.min;
			const Int3 &max = combinedBox.max;
			const bool isSensorLike = isSensorLikeVoxel(voxelChunk, min);
			const bool isDoor = isClosedDoorVoxel(voxelChunk, min);

			bool isTaken;
			switch (category)
			{
			case CompoundShapeCategory::Wall:
				isTaken = collisionChunk.isColliderEnabled(min.x, min.y, min.z) && !isSensorLike && !isDoor;
				break;
			case CompoundShapeCategory::Door:
				isTaken = isDoor;
				break;
			case CompoundShapeCategory::Sensor:
			default:
				isTaken = isSensorLike;
				break;
			}

			if (!isTaken)
			{
				continue;
			}

			const VoxelShapeDefinition &voxelShapeDef = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(min.x, min.y, min.z));
			const CollisionShapeDefinition &collisionShapeDef =
				collisionChunk.getCollisionShapeDef(collisionChunk.getCollisionShapeDefID(min.x, min.y, min.z));

			CollisionShapeDefinition::Box box;
			if (collisionShapeDef.type == CollisionShapeType::None)
			{
				// A trigger in an otherwise empty voxel: the sensor fills the voxel as the empty shape's own box
				// does, where an empty collision box would make no body at all.
				const VoxelBoxShapeDefinition &voxelBox = voxelShapeDef.box;
				box = { voxelBox.width, voxelBox.height, voxelBox.depth, voxelBox.yOffset, voxelBox.yRotation };
			}
			else
			{
				DebugAssert(collisionShapeDef.type == CollisionShapeType::Box);
				box = collisionShapeDef.box;
			}

			const VoxelShapeScaleType scaleType = voxelShapeDef.scaleType;
			const double bottom = (min.y * ceilingScale) + MeshUtils::getScaledVertexY(box.yOffset, scaleType, ceilingScale);
			const double top = (max.y * ceilingScale) + MeshUtils::getScaledVertexY(box.yOffset + box.height, scaleType, ceilingScale);
			const double voxelCountX = (max.x - min.x) + 1;
			const double voxelCountZ = (max.z - min.z) + 1;
			const Physics::Vec3 halfExtent((box.width * voxelCountX) / 2.0, (top - bottom) / 2.0, (box.depth * voxelCountZ) / 2.0);

			// The centre of the voxel run, whatever the shape's width or depth.
			const Physics::Vec3 center(chunkOriginX + min.x + (voxelCountX / 2.0), bottom + halfExtent.y,
				chunkOriginZ + min.z + (voxelCountZ / 2.0));
			const Physics::Quat rotation = Physics::Quat::sRotation(Physics::Vec3(0.0, 1.0, 0.0), box.yRotation);
			compoundSettings.AddShape(center, rotation, Physics::BoxShapeSettings(halfExtent, COMPOUND_BOX_CONVEX_RADIUS), 0);
		}

		if (compoundSettings.GetNumSubShapes() == 0)
		{
			return Physics::INVALID_BODY_ID;
		}

		const Physics::ShapeResult shapeResult = compoundSettings.Create();
		if (shapeResult.HasError())
		{
			DebugLogErrorFormat("Couldn't create %s compound shape for chunk (%s): %s", getCategoryName(category),
				chunkPosition.toString().c_str(), shapeResult.GetError().c_str());
			return Physics::INVALID_BODY_ID;
		}

		const bool isSensor = category == CompoundShapeCategory::Sensor;
		Physics::BodyCreationSettings bodySettings(shapeResult.Get(), Physics::Vec3(), Physics::Quat::sIdentity(),
			Physics::MotionType::Static, isSensor ? PhysicsLayers::SENSOR : PhysicsLayers::STATIC);
		bodySettings.isSensor = isSensor;
		bodySettings.enhancedInternalEdgeRemoval = category == CompoundShapeCategory::Wall;

		const Physics::BodyID bodyID = bodyInterface.CreateBody(bodySettings);
		if (bodyID == Physics::INVALID_BODY_ID)
		{
			DebugLogErrorFormat("Couldn't create %s body for chunk (%s).", getCategoryName(category), chunkPosition.toString().c_str());
			return Physics::INVALID_BODY_ID;
		}

		bodyInterface.AddBody(bodyID, Physics::Activation::Activate);
		return bodyID;
	}

	void buildCompoundBody(CollisionChunk &collisionChunk, double ceilingScale, CompoundShapeCategory category,
		const VoxelChunk &voxelChunk, Span<const VoxelBoxCombineResult> combinedBoxes, Physics::BodyInterface &bodyInterface)
	{
		const Physics::BodyID bodyID = createChunkCompoundShape(collisionChunk, ceilingScale, category, voxelChunk, combinedBoxes,
			bodyInterface);
		collisionChunk.setCompoundBodyID(category, bodyID);
	}
}

void CollisionChunkManager::populateChunkShapeDefs(CollisionChunk &collisionChunk, const VoxelChunk &voxelChunk)
{
	// Neighbouring voxels mostly share a shape; remembering the last mapping skips most hash lookups.
	VoxelChunk::VoxelShapeDefID lastVoxelShapeDefID = -1;
	CollisionChunk::CollisionShapeDefID lastCollisionShapeDefID = -1;

	const int height = collisionChunk.getHeight();
	for (int z = 0; z < Chunk::DEPTH; z++)
	{
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				const VoxelChunk::VoxelShapeDefID voxelShapeDefID = voxelChunk.getShapeDefID(x, y, z);
				if (voxelShapeDefID != lastVoxelShapeDefID)
				{
					CollisionChunk::CollisionShapeDefID collisionShapeDefID;
					if (!collisionChunk.tryGetCollisionShapeMapping(voxelShapeDefID, &collisionShapeDefID))
					{
						const VoxelShapeDefinition &voxelShapeDef = voxelChunk.getShapeDef(voxelShapeDefID);
						if (voxelShapeDef.type != VoxelShapeType::Box)
						{
							DebugCrash("Not implemented: " + std::to_string(static_cast<int>(voxelShapeDef.type)));
						}

						const VoxelBoxShapeDefinition &voxelBox = voxelShapeDef.box;
						CollisionShapeDefinition collisionShapeDef;
						collisionShapeDef.initBox(voxelBox.width, voxelBox.height, voxelBox.depth, voxelBox.yOffset, voxelBox.yRotation);
						collisionShapeDefID = collisionChunk.addCollisionShapeDef(collisionShapeDef);
						collisionChunk.addCollisionShapeMapping(voxelShapeDefID, collisionShapeDefID);
					}

					lastVoxelShapeDefID = voxelShapeDefID;
					lastCollisionShapeDefID = collisionShapeDefID;
				}

				collisionChunk.setCollisionShapeDefID(x, y, z, lastCollisionShapeDefID);
			}
		}
	}
}

void CollisionChunkManager::populateChunkEnabledColliders(CollisionChunk &collisionChunk, const VoxelChunk &voxelChunk)
{
	const int height = collisionChunk.getHeight();
	for (int z = 0; z < Chunk::DEPTH; z++)
	{
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				const VoxelTraitsDefinition &traitsDef = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(x, y, z));
				bool isEnabled;
				switch (traitsDef.type)
				{
				case DovraVoxelType::None:
					isEnabled = false;
					break;
				case DovraVoxelType::TransparentWall:
					isEnabled = traitsDef.transparentWall.collides;
					break;
				case DovraVoxelType::Edge:
					isEnabled = traitsDef.edge.collides;
					break;
				default:
					isEnabled = true;
					break;
				}

				collisionChunk.setColliderEnabled(x, y, z, isEnabled);
			}
		}
	}

	// A door collides only while shut, whatever its traits say. Walked backwards so that the first instance
	// at a voxel decides, as a lookup would.
	const Span<const VoxelDoorAnimationInstance> doorAnimInsts = voxelChunk.getDoorAnimInsts();
	for (int i = doorAnimInsts.getCount() - 1; i >= 0; i--)
	{
		const VoxelDoorAnimationInstance &animInst = doorAnimInsts[i];
		if (collisionChunk.isValidVoxel(animInst.x, animInst.y, animInst.z))
		{
			const bool isClosed = animInst.stateType == VoxelDoorAnimationInstance::StateType::Closed;
			collisionChunk.setColliderEnabled(animInst.x, animInst.y, animInst.z, isClosed);
		}
	}
}

void CollisionChunkManager::update(double dt, Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions,
	Span<const Int2> freedChunkPositions, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	const CombinedBoxSource &combinedBoxSource, Physics::PhysicsSystem &physicsSystem)
{
	static_cast<void>(dt);
	Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();

	for (const Int2 &chunkPosition : freedChunkPositions)
	{
		const int chunkIndex = this->getChunkIndex(chunkPosition);
		CollisionChunk &collisionChunk = this->getChunkAtIndex(chunkIndex);
		collisionChunk.freePhysicsCompoundBodies(bodyInterface);
		this->recycleChunk(chunkIndex);
	}

	for (const Int2 &chunkPosition : newChunkPositions)
	{
		const int chunkIndex = this->spawnChunk();
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
		const Span<const VoxelBoxCombineResult> combinedBoxes = combinedBoxSource.getCombinedBoxes(chunkPosition);

		CollisionChunk &collisionChunk = this->getChunkAtIndex(chunkIndex);
		collisionChunk.init(chunkPosition, voxelChunk.getHeight());
		CollisionChunkManager::populateChunkShapeDefs(collisionChunk, voxelChunk);
		CollisionChunkManager::populateChunkEnabledColliders(collisionChunk, voxelChunk);

		DebugAssert(collisionChunk.wallCompoundBodyID == Physics::INVALID_BODY_ID);
		DebugAssert(collisionChunk.doorCompoundBodyID == Physics::INVALID_BODY_ID);
		DebugAssert(collisionChunk.sensorCompoundBodyID == Physics::INVALID_BODY_ID);
		for (const CompoundShapeCategory category : { CompoundShapeCategory::Wall, CompoundShapeCategory::Door, CompoundShapeCategory::Sensor })
		{
			buildCompoundBody(collisionChunk, ceilingScale, category, voxelChunk, combinedBoxes, bodyInterface);
		}
	}

	for (const Int2 &chunkPosition : activeChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
		const Span<const VoxelBoxCombineResult> combinedBoxes = combinedBoxSource.getCombinedBoxes(chunkPosition);
		CollisionChunk &collisionChunk = this->getChunkAtPosition(chunkPosition);

		// The whole chunk is rebuilt, not only the dirty voxels: the bodies are made of all its boxes.
		if (voxelChunk.getDirtyShapeDefPositions().getCount() > 0)
		{
			collisionChunk.freePhysicsCompoundBody(CompoundShapeCategory::Wall, bodyInterface);
			collisionChunk.freePhysicsCompoundBody(CompoundShapeCategory::Sensor, bodyInterface);
			CollisionChunkManager::populateChunkShapeDefs(collisionChunk, voxelChunk);
			CollisionChunkManager::populateChunkEnabledColliders(collisionChunk, voxelChunk);
			buildCompoundBody(collisionChunk, ceilingScale, CompoundShapeCategory::Wall, voxelChunk, combinedBoxes, bodyInterface);
			buildCompoundBody(collisionChunk, ceilingScale, CompoundShapeCategory::Sensor, voxelChunk, combinedBoxes, bodyInterface);
		}

		if (voxelChunk.getDirtyDoorAnimInstPositions().getCount() > 0)
		{
			collisionChunk.freePhysicsCompoundBody(CompoundShapeCategory::Door, bodyInterface);
			CollisionChunkManager::populateChunkEnabledColliders(collisionChunk, voxelChunk);
			buildCompoundBody(collisionChunk, ceilingScale, CompoundShapeCategory::Door, voxelChunk, combinedBoxes, bodyInterface);
		}
	}

	this->clearChunkPool();
}

void CollisionChunkManager::recycleAllChunks(Physics::BodyInterface &bodyInterface)
{
	for (int i = this->getChunkCount() - 1; i >= 0; i--)
	{
		this->getChunkAtIndex(i).freePhysicsCompoundBodies(bodyInterface);
		this->recycleChunk(i);
	}
}
