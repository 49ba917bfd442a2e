#include <algorithm>

#include "EntityChunk.h"
#include "EntityChunkManager.h"
#include "EntityVisibilityChunk.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RendererUtils.h"

namespace
{
	void getEntityBoxVisibility(const BoundingBox3D &box, const RenderCamera &camera, bool *outIsCompletelyVisible,
	                            bool *outIsCompletelyInvisible)
	{
		RendererUtils::getBBoxVisibilityInFrustum(box, camera.worldPoint, camera.forward, camera.leftFrustumNormal,
		                                          camera.rightFrustumNormal, camera.bottomFrustumNormal, camera.topFrustumNormal,
		                                          outIsCompletelyVisible, outIsCompletelyInvisible);
	}
} // namespace

void EntityVisibilityChunk::update(const EntityChunk &entityChunk, const RenderCamera &camera, const EntityChunkManager &entityChunkManager)
{
	this->bbox = BoundingBox3D();
	this->entityWorldBBoxes.clear();
	this->visibleEntities.clear();

	const std::vector<EntityInstanceID> &entityIDs = entityChunk.entityIDs;
	if (entityIDs.empty())
	{
		return;
	}

	// The chunk's box grows corner by corner and gets its sizes once at the end.
	Double3 chunkMin, chunkMax;
	for (const EntityInstanceID id : entityIDs)
	{
		const EntityInstance &entityInst = entityChunkManager.getEntity(id);
		const Double3 &position = entityChunkManager.getPosition(entityInst.positionID);
		const BoundingBox3D &localBBox = entityChunkManager.getBoundingBox(entityInst.bboxID);
		BoundingBox3D &worldBBox = this->entityWorldBBoxes.emplace_back();
		worldBBox.init(position + localBBox.min, position + localBBox.max);
		if (this->entityWorldBBoxes.size() == 1)
		{
			chunkMin = worldBBox.min;
			chunkMax = worldBBox.max;
		}
		else
		{
			chunkMin = Double3(std::min(chunkMin.x, worldBBox.min.x), std::min(chunkMin.y, worldBBox.min.y),
			                   std::min(chunkMin.z, worldBBox.min.z));
			chunkMax = Double3(std::max(chunkMax.x, worldBBox.max.x), std::max(chunkMax.y, worldBBox.max.y),
			                   std::max(chunkMax.z, worldBBox.max.z));
		}
	}

	this->bbox.init(chunkMin, chunkMax);

	bool isCompletelyVisible, isCompletelyInvisible;
	getEntityBoxVisibility(this->bbox, camera, &isCompletelyVisible, &isCompletelyInvisible);
	if (isCompletelyInvisible)
	{
		return;
	}

	for (int i = 0; i < static_cast<int>(entityIDs.size()); i++)
	{
		bool isEntityInvisible = false;
		if (!isCompletelyVisible)
		{
			bool isEntityVisible;
			getEntityBoxVisibility(this->entityWorldBBoxes[i], camera, &isEntityVisible, &isEntityInvisible);
		}

		if (!isEntityInvisible)
		{
			const EntityInstanceID id = entityIDs[i];
			const EntityInstance &entityInst = entityChunkManager.getEntity(id);
			this->visibleEntities.emplace_back(VisibleEntityEntry { id, entityChunkManager.getPosition(entityInst.positionID) });
		}
	}

	const Double3 &eye = camera.worldPoint;
	const auto getDistanceSquared = [&eye](const VisibleEntityEntry &entry)
	{
		const double dx = entry.position.x - eye.x;
		const double dz = entry.position.z - eye.z;
		return (dx * dx) + (dz * dz);
	};

	std::sort(this->visibleEntities.begin(), this->visibleEntities.end(),
	          [&getDistanceSquared](const VisibleEntityEntry &a, const VisibleEntityEntry &b)
	          { return getDistanceSquared(a) > getDistanceSquared(b); });
}

void EntityVisibilityChunk::clear()
{
	Chunk::clear();
	this->bbox = BoundingBox3D();
	this->entityWorldBBoxes.clear();
	this->visibleEntities.clear();
}
