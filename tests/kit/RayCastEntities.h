#ifndef TEST_KIT_RAY_CAST_ENTITIES_H
#define TEST_KIT_RAY_CAST_ENTITIES_H

#include <unordered_map>
#include <vector>

#include "Collision/EntityRayCastView.h"

namespace TestKit
{
	// Entities for ray cast tests: each stands in the chunk its position lies in and always shows one keyframe.
	class RayCastEntities : public EntityRayCastView
	{
	public:
		struct Entity
		{
			Double3 position;
			Bounds bounds;
			int keyframeIndex;
			Double2 spriteSize; // Of that keyframe.
		};
	private:
		std::unordered_map<EntityInstanceID, Entity> entities;
		std::unordered_map<Int2, std::vector<EntityInstanceID>> idsByChunk;

		const Entity &getEntity(EntityInstanceID id) const;
	public:
		mutable std::vector<Double3> observedEyePositions; // Every eye asked about, in order.

		// Returns the new entity's ID (0, 1, 2, ...).
		EntityInstanceID add(const Entity &entity);

		Span<const EntityInstanceID> getChunkEntities(const Int2 &chunkPosition) const override;
		Double3 getEntityPosition(EntityInstanceID id) const override;
		Bounds getEntityBounds(EntityInstanceID id) const override;
		int getObservedKeyframeIndex(EntityInstanceID id, const Double3 &eyePosition) const override;
		Double2 getKeyframeSize(EntityInstanceID id, int keyframeIndex) const override;
	};
}

#endif
