#include <algorithm>
#include <cmath>

#include "EntityChunkManager.h"

#include "Math/Constants.h"
#include "Physics/PhysicsSystem.h"
#include "Rendering/Renderer.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"

#include "debug/Debug.h"

// What happens to entities after the physics step and at the end of the frame, and what a viewer sees of them.

void EntityChunkManager::queueEntityDestroy(EntityInstanceID id)
{
	const EntityInstance &entityInst = this->entities.get(id);
	const Int2 chunk = getChunkOfPosition(this->positions.get(entityInst.positionID));
	this->queueEntityDestroy(id, &chunk);
}

void EntityChunkManager::queueEntityDestroy(EntityInstanceID id, const Int2 *chunk)
{
	EntityInstance &entityInst = this->entities.get(id);
	if (entityInst.isQueuedForDestroy)
	{
		return;
	}

	entityInst.isQueuedForDestroy = true;
	this->destroyIDs.emplace_back(id);

	if (chunk != nullptr)
	{
		const int chunkIndex = this->tryGetChunkIndex(*chunk);
		if (chunkIndex >= 0)
		{
			std::vector<EntityInstanceID> &chunkEntityIDs = this->getChunkAtIndex(chunkIndex).entityIDs;
			const auto iter = std::find(chunkEntityIDs.begin(), chunkEntityIDs.end(), id);
			if (iter != chunkEntityIDs.end())
			{
				chunkEntityIDs.erase(iter);
			}
		}
	}

	std::vector<EntityInstanceID> *entityInstIDsToUpdate = this->getKindList(this->getEntityDef(entityInst.defID));
	if (entityInstIDsToUpdate != nullptr)
	{
		const auto idIter = std::find(entityInstIDsToUpdate->begin(), entityInstIDsToUpdate->end(), id);
		DebugAssert(idIter != entityInstIDsToUpdate->end());
		entityInstIDsToUpdate->erase(idIter);
	}
}

void EntityChunkManager::updatePostPhysicsStep(const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                               Physics::PhysicsSystem &physicsSystem)
{
	Physics::BodyInterface &bodyInterface = physicsSystem.GetBodyInterface();

	// An entity without a body has nothing to follow and stays where it is.
	const auto tryGetBodyPosition = [&bodyInterface](const EntityInstance &entityInst, Double3 *outPosition, double *outHalfHeight)
	{
		if (entityInst.physicsBodyID == Physics::INVALID_BODY_ID)
		{
			return false;
		}

		const Physics::AABox bounds = bodyInterface.GetShape(entityInst.physicsBodyID)->GetLocalBounds();
		*outPosition = bodyInterface.GetPosition(entityInst.physicsBodyID);
		*outHalfHeight = (bounds.max.y - bounds.min.y) / 2.0;
		return true;
	};

	for (const EntityInstanceID id : this->enemyIDs)
	{
		const EntityInstance &entityInst = this->entities.get(id);
		if (this->isDyingOrDead(entityInst))
		{
			continue;
		}

		Double3 bodyPosition;
		double halfHeight;
		if (!tryGetBodyPosition(entityInst, &bodyPosition, &halfHeight))
		{
			continue;
		}

		Double3 &position = this->positions.get(entityInst.positionID);
		const Int2 chunk = getChunkOfPosition(bodyPosition);
		const int voxelChunkIndex = voxelChunkManager.tryGetChunkIndex(chunk);
		if (voxelChunkIndex >= 0)
		{
			const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtIndex(voxelChunkIndex);
			const int voxelX = static_cast<int>(std::floor(bodyPosition.x)) - (chunk.x * Chunk::WIDTH);
			const int voxelZ = static_cast<int>(std::floor(bodyPosition.z)) - (chunk.y * Chunk::DEPTH);
			const VoxelTraitsDefinition &traitsDef = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(voxelX, 0, voxelZ));
			if (traitsDef.type == DovraVoxelType::Chasm)
			{
				// Enemies never walk over chasms: the body goes back above the last position.
				bodyInterface.SetPosition(entityInst.physicsBodyID, Physics::Vec3(position.x, bodyPosition.y, position.z),
				                          Physics::Activation::Activate);
				continue;
			}
		}

		position = Double3(bodyPosition.x, bodyPosition.y - halfHeight, bodyPosition.z);
	}

	for (const std::vector<EntityInstanceID> *ids : { &this->citizenIDs, &this->vfxIDs })
	{
		for (const EntityInstanceID id : *ids)
		{
			const EntityInstance &entityInst = this->entities.get(id);
			Double3 bodyPosition;
			double halfHeight;
			if (tryGetBodyPosition(entityInst, &bodyPosition, &halfHeight))
			{
				this->positions.get(entityInst.positionID) = Double3(bodyPosition.x, bodyPosition.y - halfHeight, bodyPosition.z);
			}
		}
	}

	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->getChunkAtIndex(i).entityIDs.clear();
	}

	// Neighbouring entities mostly share a chunk, so the last one found is tried first.
	Int2 lastChunk;
	EntityChunk *lastEntityChunk = nullptr;
	bool hasLastChunk = false;
	for (const EntityInstance &entityInst : this->entities)
	{
		if (entityInst.isQueuedForDestroy)
		{
			continue;
		}

		const Int2 chunk = getChunkOfPosition(this->positions.get(entityInst.positionID));
		if (!hasLastChunk || (chunk != lastChunk))
		{
			const int chunkIndex = this->tryGetChunkIndex(chunk);
			lastEntityChunk = (chunkIndex >= 0) ? &this->getChunkAtIndex(chunkIndex) : nullptr;
			lastChunk = chunk;
			hasLastChunk = true;
		}

		if (lastEntityChunk != nullptr)
		{
			lastEntityChunk->entityIDs.emplace_back(entityInst.instanceID);
		}
	}
}

void EntityChunkManager::endFrame(Physics::PhysicsSystem &physicsSystem, Renderer &renderer)
{
	static_cast<void>(renderer);
	for (const EntityInstanceID id : this->destroyIDs)
	{
		EntityInstance &entityInst = this->entities.get(id);
		this->freeEntityComponents(entityInst, physicsSystem);
		this->entities.free(id);
		std::erase_if(this->playerDropContainers, [id](const auto &entry) { return entry.second == id; });
	}

	this->destroyIDs.clear();
}

void EntityChunkManager::recycleAllChunks(Physics::PhysicsSystem &physicsSystem, Renderer &renderer)
{
	for (int i = 0; i < this->entities.getCount(); i++)
	{
		const EntityInstanceID id = this->entities.getKey(i);
		this->queueEntityDestroy(id, nullptr);
	}

	this->endFrame(physicsSystem, renderer);
	SpecializedChunkManager<EntityChunk>::recycleAllChunks();
	this->levelEntityDefs.clear();
	this->playerDropContainers.clear();

	for (const std::unique_ptr<RenderTransformHeap> &heap : this->transformHeaps)
	{
		if (heap->uniformBufferID >= 0)
		{
			renderer.freeUniformBuffer(heap->uniformBufferID);
		}
	}

	this->transformHeaps.clear();
}

bool EntityChunkManager::getEntityObservedResult(EntityInstanceID id, const Double3 &eye, EntityObservedResult &result) const
{
	const EntityInstance &entityInst = this->entities.get(id);
	const EntityAnimationDefinition &animDef = this->getEntityDef(entityInst.defID).animDef;
	const EntityAnimationInstance &animInst = this->animInsts.get(entityInst.animInstID);
	const int stateIndex = animInst.currentStateIndex;
	DebugAssert(stateIndex >= 0);
	DebugAssert(stateIndex < animDef.stateCount);

	// A state without view angles, or an angle without frames, shows nothing.
	const EntityAnimationDefinitionState &animDefState = animDef.states[stateIndex];
	const int keyframeListCount = animDefState.keyframeListCount;
	if (keyframeListCount <= 0)
	{
		return false;
	}

	double angle = 0.0;
	if (entityInst.directionID >= 0)
	{
		const Double3 &direction = this->directions.get(entityInst.directionID);
		const Double3 &position = this->positions.get(entityInst.positionID);
		const auto toPositiveAngle = [](double value) { return (value < 0.0) ? (value + Constants::TWO_PI) : value; };

		// The angle of a horizontal vector doesn't depend on its length, so the one to the eye isn't normalised.
		const double facingAngle = toPositiveAngle(std::atan2(-direction.x, -direction.z));
		const double eyeAngle = toPositiveAngle(std::atan2(-(eye.x - position.x), -(eye.z - position.z)));
		angle = std::fmod((Constants::PI / keyframeListCount) + (facingAngle - eyeAngle + Constants::TWO_PI), Constants::TWO_PI);
	}

	const int angleIndex = std::clamp(static_cast<int>((angle / Constants::TWO_PI) * keyframeListCount), 0, keyframeListCount - 1);
	const int animDefKeyframeListIndex = animDefState.keyframeListsIndex + angleIndex;
	DebugAssert(animDefKeyframeListIndex < animDef.keyframeListCount);

	const EntityAnimationDefinitionKeyframeList &keyframeList = animDef.keyframeLists[animDefKeyframeListIndex];
	const int frameCount = keyframeList.keyframeCount;
	if (frameCount <= 0)
	{
		return false;
	}

	const int frameIndex = std::clamp(static_cast<int>(animInst.progressPercent * frameCount), 0, frameCount - 1);
	const int animDefKeyframeIndex = keyframeList.keyframesIndex + frameIndex;
	DebugAssert(animDefKeyframeIndex < animDef.keyframeCount);

	const int linearizedKeyframeIndex = animDef.keyframes[animDefKeyframeIndex].linearizedIndex;
	DebugAssert(linearizedKeyframeIndex >= 0);
	DebugAssert(linearizedKeyframeIndex < animDef.keyframeCount);

	result.entityInstID = id;
	result.linearizedKeyframeIndex = linearizedKeyframeIndex;
	return true;
}

Span<const EntityInstanceID> EntityChunkManager::getChunkEntities(const Int2 &chunkPosition) const
{
	const int chunkIndex = this->tryGetChunkIndex(chunkPosition);
	if (chunkIndex < 0)
	{
		return Span<const EntityInstanceID>();
	}

	const std::vector<EntityInstanceID> &entityIDs = this->getChunkAtIndex(chunkIndex).entityIDs;
	return Span<const EntityInstanceID>(entityIDs.data(), static_cast<int>(entityIDs.size()));
}

Double3 EntityChunkManager::getEntityPosition(EntityInstanceID id) const
{
	return this->positions.get(this->entities.get(id).positionID);
}

EntityRayCastView::Bounds EntityChunkManager::getEntityBounds(EntityInstanceID id) const
{
	const BoundingBox3D &bbox = this->boundingBoxes.get(this->entities.get(id).bboxID);
	return Bounds { bbox.halfWidth, bbox.height, bbox.halfDepth };
}

int EntityChunkManager::getObservedKeyframeIndex(EntityInstanceID id, const Double3 &eyePosition) const
{
	EntityObservedResult result;
	return this->getEntityObservedResult(id, eyePosition, result) ? result.linearizedKeyframeIndex : -1;
}

Double2 EntityChunkManager::getKeyframeSize(EntityInstanceID id, int keyframeIndex) const
{
	const EntityAnimationDefinition &animDef = this->getEntityDef(this->entities.get(id).defID).animDef;
	for (int i = 0; i < animDef.keyframeCount; i++)
	{
		const EntityAnimationDefinitionKeyframe &keyframe = animDef.keyframes[i];
		if (keyframe.linearizedIndex == keyframeIndex)
		{
			return Double2(keyframe.width, keyframe.height);
		}
	}

	DebugCrashFormat("Index '%d' out of bounds.", keyframeIndex);
}
