#include <cmath>

#include "RayCastEntities.h"
#include "World/Chunk.h"

#include "debug/Debug.h"

namespace TestKit
{
	const RayCastEntities::Entity &RayCastEntities::getEntity(EntityInstanceID id) const
	{
		const auto iter = this->entities.find(id);
		if (iter == this->entities.end())
		{
			DebugCrashFormat("No entity %d.", id);
		}

		return iter->second;
	}

	EntityInstanceID RayCastEntities::add(const Entity &entity)
	{
		const EntityInstanceID id = static_cast<EntityInstanceID>(this->entities.size());
		this->entities.emplace(id, entity);
		const Int2 chunk(static_cast<int>(std::floor(entity.position.x / Chunk::WIDTH)),
			static_cast<int>(std::floor(entity.position.z / Chunk::DEPTH)));
		this->idsByChunk[chunk].push_back(id);
		return id;
	}

	Span<const EntityInstanceID> RayCastEntities::getChunkEntities(const Int2 &chunkPosition) const
	{
		const auto iter = this->idsByChunk.find(chunkPosition);
		if (iter == this->idsByChunk.end())
		{
			return Span<const EntityInstanceID>();
		}

		return Span<const EntityInstanceID>(iter->second.data(), static_cast<int>(iter->second.size()));
	}

	Double3 RayCastEntities::getEntityPosition(EntityInstanceID id) const
	{
		return this->getEntity(id).position;
	}

	EntityRayCastView::Bounds RayCastEntities::getEntityBounds(EntityInstanceID id) const
	{
		return this->getEntity(id).bounds;
	}

	int RayCastEntities::getObservedKeyframeIndex(EntityInstanceID id, const Double3 &eyePosition) const
	{
		this->observedEyePositions.push_back(eyePosition);
		return this->getEntity(id).keyframeIndex;
	}

	Double2 RayCastEntities::getKeyframeSize(EntityInstanceID id, int keyframeIndex) const
	{
		const Entity &entity = this->getEntity(id);
		DebugAssert(keyframeIndex == entity.keyframeIndex);
		return entity.spriteSize;
	}
}
