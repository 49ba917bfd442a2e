#include <algorithm>
#include <cmath>
#include <limits>

#include "CollisionChunkManager.h"
#include "Physics.h"
#include "Math/Constants.h"
#include "Math/MathUtils.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelUtils.h"
#include "World/MeshUtils.h"

#include "debug/Debug.h"

namespace
{
	constexpr double INFINITE_DISTANCE = std::numeric_limits<double>::infinity();

	int floorToInt(double value)
	{
		return static_cast<int>(std::floor(value));
	}

	Double3 toWorldPoint(const CoordDouble3 &coord)
	{
		return Double3((static_cast<double>(coord.chunk.x) * Chunk::WIDTH) + coord.point.x, coord.point.y,
			(static_cast<double>(coord.chunk.y) * Chunk::DEPTH) + coord.point.z);
	}

	// The same point with x and z inside the chunk, so that the walk's chunk crossings line up with its cells.
	CoordDouble3 normalizeCoord(const CoordDouble3 &coord)
	{
		if (!std::isfinite(coord.point.x) || !std::isfinite(coord.point.z))
		{
			return coord; // Left for the walk's own checks to refuse.
		}

		const bool isInside = (coord.point.x >= 0.0) && (coord.point.x < Chunk::WIDTH) && (coord.point.z >= 0.0) &&
			(coord.point.z < Chunk::DEPTH);
		if (isInside)
		{
			return coord;
		}

		const Double3 world = toWorldPoint(coord);
		const Int2 chunk(floorToInt(world.x / Chunk::WIDTH), floorToInt(world.z / Chunk::DEPTH));
		return CoordDouble3(chunk, Double3(world.x - (static_cast<double>(chunk.x) * Chunk::WIDTH), world.y,
			world.z - (static_cast<double>(chunk.y) * Chunk::DEPTH)));
	}

	const VoxelChunk *tryGetVoxelChunk(const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, const Int2 &chunkPosition)
	{
		const int index = voxelChunkManager.tryGetChunkIndex(chunkPosition);
		return (index >= 0) ? &voxelChunkManager.getChunkAtIndex(index) : nullptr;
	}

	const CollisionChunk *tryGetCollisionChunk(const CollisionChunkManager &collisionChunkManager, const Int2 &chunkPosition)
	{
		const int index = collisionChunkManager.tryGetChunkIndex(chunkPosition);
		return (index >= 0) ? &collisionChunkManager.getChunkAtIndex(index) : nullptr;
	}

	// The voxel test with its chunks already looked up (the collision chunk may be null; it must exist only
	// when the voxel is tested).
	bool testVoxelRayInChunk(const Double3 &worldStart, const Double3 &rayDirection, const CoordInt3 &coord, VoxelFacing3D facing,
		double ceilingScale, const VoxelChunk *voxelChunk, const CollisionChunk *collisionChunk, RayCastHit &hit)
	{
		const Int3 &voxel = coord.voxel;
		if ((voxelChunk == nullptr) || !voxelChunk->isValidVoxel(voxel.x, voxel.y, voxel.z))
		{
			return false;
		}

		DebugAssert(collisionChunk != nullptr);
		if (!collisionChunk->isColliderEnabled(voxel.x, voxel.y, voxel.z))
		{
			return false;
		}

		const CollisionShapeDefinition &collisionShapeDef =
			collisionChunk->getCollisionShapeDef(collisionChunk->getCollisionShapeDefID(voxel.x, voxel.y, voxel.z));
		DebugAssert(collisionShapeDef.type == CollisionShapeType::Box);
		const CollisionShapeDefinition::Box &box = collisionShapeDef.box;

		// Bottom and top as the voxel's collision body has them, so that both agree for every scale type.
		const VoxelShapeDefinition &voxelShapeDef = voxelChunk->getShapeDef(voxelChunk->getShapeDefID(voxel.x, voxel.y, voxel.z));
		const double voxelBottom = voxel.y * ceilingScale;
		const double bottom = voxelBottom + MeshUtils::getScaledVertexY(box.yOffset, voxelShapeDef.scaleType, ceilingScale);
		const double top = voxelBottom + MeshUtils::getScaledVertexY(box.yOffset + box.height, voxelShapeDef.scaleType, ceilingScale);

		const Int3 worldVoxel = VoxelUtils::coordToWorldVoxel(coord);
		const Double3 boxCenter(worldVoxel.x + 0.5, (bottom + top) / 2.0, worldVoxel.z + 0.5);
		double t;
		if (!MathUtils::rayBoxIntersection(worldStart, rayDirection, boxCenter, box.width, top - bottom, box.depth, box.yRotation, &t))
		{
			return false;
		}

		hit.t = t;
		hit.point = worldStart + (rayDirection * t);
		hit.type = RayCastHitType::Voxel;
		hit.voxelHit.voxel = coord;
		hit.voxelHit.facing = facing;
		return true;
	}

	bool testEntitiesInVoxelWorld(const Double3 &worldStart, const Double3 &rayDirection, const Double3 &planeNormal,
		const Double3 &planeRight, const Double3 &planeUp, const Int3 &voxel, const Physics::ChunkEntityMap &chunkEntityMap,
		const EntityRayCastView &entityView, RayCastHit &hit)
	{
		const std::vector<Physics::ChunkEntityMap::Entry> *entries = chunkEntityMap.tryGetEntries(voxel);
		if (entries == nullptr)
		{
			return false;
		}

		bool isAnyHit = false;
		double nearestDistance = INFINITE_DISTANCE;
		Double3 nearestPoint;
		EntityInstanceID nearestID = -1;
		for (const Physics::ChunkEntityMap::Entry &entry : *entries)
		{
			DebugAssertIndex(entry.keyframeIndex, Physics::MAX_ENTITY_KEYFRAMES);
			const Double2 spriteSize = entityView.getKeyframeSize(entry.id, entry.keyframeIndex);

			double t;
			if (!MathUtils::rayPlaneIntersection(worldStart, rayDirection, entry.position, planeNormal, &t))
			{
				continue;
			}

			// u runs across the sprite from its right edge to its left as the viewer sees it, v from its top
			// down to its bottom at the entity's position.
			const Double3 planePoint = worldStart + (rayDirection * t);
			const Double3 offset = planePoint - entry.position;
			const double u = 0.5 - (offset.dot(planeRight) / spriteSize.x);
			const double v = 1.0 - (offset.dot(planeUp) / spriteSize.y);
			const bool isInside = (u >= 0.0) && (u <= 1.0) && (v >= 0.0) && (v <= 1.0);
			if (!isInside)
			{
				continue;
			}

			const double distance = (planePoint - worldStart).length();
			if (distance < nearestDistance)
			{
				isAnyHit = true;
				nearestDistance = distance;
				nearestPoint = planePoint;
				nearestID = entry.id;
			}
		}

		if (!isAnyHit || (nearestDistance >= hit.t))
		{
			return false;
		}

		hit.t = nearestDistance;
		hit.point = nearestPoint;
		hit.type = RayCastHitType::Entity;
		hit.voxelHit.voxel = CoordInt3();
		hit.voxelHit.facing = RayCastHit::NO_FACING;
		hit.entityHit.id = nearestID;
		return true;
	}

	// What every step of the walk needs, fixed for the cast.
	struct RayCastContext
	{
		CoordDouble3 rayStart;
		Double3 worldStart;
		Double3 rayDirection;
		double ceilingScale;
		Double3 planeNormal;
		Double3 planeRight;
		Double3 planeUp;
		bool testEntities;
		const SpecializedChunkManager<VoxelChunk> &voxelChunkManager;
		const EntityRayCastView &entityView;
		const CollisionChunkManager &collisionChunkManager;
		std::deque<Physics::ChunkEntityMap> chunkEntityMaps;
	};

	bool testEntitiesAt(RayCastContext &context, const CoordInt3 &coord, RayCastHit &hit)
	{
		if (!context.testEntities)
		{
			return false;
		}

		const Physics::ChunkEntityMap &chunkEntityMap = Physics::getOrAddChunkEntityMap(coord.chunk, context.rayStart,
			context.ceilingScale, context.entityView, context.chunkEntityMaps);
		return testEntitiesInVoxelWorld(context.worldStart, context.rayDirection, context.planeNormal, context.planeRight,
			context.planeUp, coord.voxel, chunkEntityMap, context.entityView, hit);
	}

	// The walk for one sign combination of the direction (true: the component is >= 0), so that stepping has
	// no sign branches.
	template<bool isPositiveX, bool isPositiveY, bool isPositiveZ>
	void rayCastInternal(RayCastContext &context, RayCastHit &hit)
	{
		constexpr int stepX = isPositiveX ? 1 : -1;
		constexpr int stepY = isPositiveY ? 1 : -1;
		constexpr int stepZ = isPositiveZ ? 1 : -1;

		// The face a step enters the next voxel through.
		constexpr VoxelFacing3D faceX = isPositiveX ? VoxelFacing3D::NegativeX : VoxelFacing3D::PositiveX;
		constexpr VoxelFacing3D faceY = isPositiveY ? VoxelFacing3D::NegativeY : VoxelFacing3D::PositiveY;
		constexpr VoxelFacing3D faceZ = isPositiveZ ? VoxelFacing3D::NegativeZ : VoxelFacing3D::PositiveZ;

		const Double3 &point = context.rayStart.point;
		const Double3 &direction = context.rayDirection;
		const double ceilingScale = context.ceilingScale;
		const double pointY = point.y / ceilingScale;

		// Ray distance per cell on each axis; a zero component never steps that axis.
		const double deltaDistX = 1.0 / std::abs(direction.x);
		const double deltaDistY = ceilingScale / std::abs(direction.y);
		const double deltaDistZ = 1.0 / std::abs(direction.z);

		// How much of the first cell lies ahead of the start on each axis.
		const double initialDeltaDistPercentX = isPositiveX ? (1.0 - (point.x - std::floor(point.x))) : (point.x - std::floor(point.x));
		const double initialDeltaDistPercentY = isPositiveY ? (1.0 - (pointY - std::floor(pointY))) : (pointY - std::floor(pointY));
		const double initialDeltaDistPercentZ = isPositiveZ ? (1.0 - (point.z - std::floor(point.z))) : (point.z - std::floor(point.z));
		DebugAssert(initialDeltaDistPercentX >= 0.0);
		DebugAssert(initialDeltaDistPercentX <= 1.0);
		DebugAssert(initialDeltaDistPercentY >= 0.0);
		DebugAssert(initialDeltaDistPercentY <= 1.0);
		DebugAssert(initialDeltaDistPercentZ >= 0.0);
		DebugAssert(initialDeltaDistPercentZ <= 1.0);

		CoordInt3 coord(context.rayStart.chunk, Int3(floorToInt(point.x), floorToInt(pointY), floorToInt(point.z)));
		double sideDistX = initialDeltaDistPercentX * deltaDistX;
		double sideDistY = initialDeltaDistPercentY * deltaDistY;
		double sideDistZ = initialDeltaDistPercentZ * deltaDistZ;

		const VoxelChunk *voxelChunk = tryGetVoxelChunk(context.voxelChunkManager, coord.chunk);
		if (voxelChunk == nullptr)
		{
			return;
		}

		const CollisionChunk *collisionChunk = tryGetCollisionChunk(context.collisionChunkManager, coord.chunk);

		VoxelFacing3D facing;
		if ((sideDistX < sideDistY) && (sideDistX < sideDistZ))
		{
			facing = faceX;
		}
		else if (sideDistZ <= sideDistY)
		{
			facing = faceZ;
		}
		else
		{
			facing = faceY;
		}

		const bool isStartVoxelHit = testVoxelRayInChunk(context.worldStart, direction, coord, facing, ceilingScale, voxelChunk,
			collisionChunk, hit);
		const bool isStartEntityHit = testEntitiesAt(context, coord, hit);
		if (isStartVoxelHit || isStartEntityHit || (coord.voxel.y < 0))
		{
			return;
		}

		// X and Z cross into the neighbouring chunk the same way; only the axis differs.
		auto stepAcross = [&](double &sideDist, double deltaDist, int &voxel, int &chunk, int axisStep, bool isPositive,
			VoxelFacing3D axisFacing, int chunkSize)
		{
			sideDist += deltaDist;
			voxel += axisStep;
			facing = axisFacing;
			const bool isChunkChanged = isPositive ? (voxel >= chunkSize) : (voxel < 0);
			if (isChunkChanged)
			{
				voxel = isPositive ? 0 : (chunkSize - 1);
				chunk += axisStep;
				voxelChunk = tryGetVoxelChunk(context.voxelChunkManager, coord.chunk);
				collisionChunk = tryGetCollisionChunk(context.collisionChunkManager, coord.chunk);
			}
		};

		bool isInRange = true;
		auto step = [&]()
		{
			// Ties: X never wins one; Z wins against Y.
			if ((sideDistX < sideDistY) && (sideDistX < sideDistZ))
			{
				stepAcross(sideDistX, deltaDistX, coord.voxel.x, coord.chunk.x, stepX, isPositiveX, faceX, Chunk::WIDTH);
			}
			else if (sideDistZ <= sideDistY)
			{
				stepAcross(sideDistZ, deltaDistZ, coord.voxel.z, coord.chunk.y, stepZ, isPositiveZ, faceZ, Chunk::DEPTH);
			}
			else
			{
				sideDistY += deltaDistY;
				isInRange = isPositiveY ? ((coord.voxel.y + 1) < voxelChunk->getHeight()) : (coord.voxel.y > 0);
				coord.voxel.y += stepY;
				facing = faceY;
			}
		};

		step();
		while ((voxelChunk != nullptr) && isInRange)
		{
			const bool isVoxelHit = testVoxelRayInChunk(context.worldStart, direction, coord, facing, ceilingScale, voxelChunk,
				collisionChunk, hit);
			const bool isEntityHit = testEntitiesAt(context, coord, hit);
			if (isVoxelHit || isEntityHit)
			{
				return;
			}

			step();
		}
	}
}

bool Physics::rayCast(const CoordDouble3 &rayStart, const Double3 &rayDirection, double ceilingScale, const Double3 &cameraForward,
	bool includeEntities, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, const EntityRayCastView &entityView,
	const CollisionChunkManager &collisionChunkManager, RayCastHit &hit)
{
	hit.t = INFINITE_DISTANCE;

	// Sprites face back along the viewer's horizontal forward. Looking straight up or down leaves that
	// undefined; the ray's own horizontal direction stands in, and a vertical ray never meets an upright
	// sprite anyway.
	Double2 forward(cameraForward.x, cameraForward.z);
	if (forward.length() <= Constants::EPSILON)
	{
		forward = Double2(rayDirection.x, rayDirection.z);
	}

	const bool hasSpritePlane = forward.length() > Constants::EPSILON;
	Double3 planeNormal, planeRight, planeUp(0.0, 1.0, 0.0);
	if (hasSpritePlane)
	{
		forward = forward.normalized();
		planeNormal = Double3(-forward.x, 0.0, -forward.y);
		planeRight = Double3(-planeNormal.z, 0.0, planeNormal.x).normalized();
	}

	const CoordDouble3 normalizedStart = normalizeCoord(rayStart);
	RayCastContext context { normalizedStart, toWorldPoint(normalizedStart), rayDirection, ceilingScale, planeNormal, planeRight, planeUp,
		includeEntities && hasSpritePlane, voxelChunkManager, entityView, collisionChunkManager, {} };

	const bool isPositiveX = rayDirection.x >= 0.0;
	const bool isPositiveY = rayDirection.y >= 0.0;
	const bool isPositiveZ = rayDirection.z >= 0.0;
	if (isPositiveX)
	{
		if (isPositiveY)
		{
			isPositiveZ ? rayCastInternal<true, true, true>(context, hit) : rayCastInternal<true, true, false>(context, hit);
		}
		else
		{
			isPositiveZ ? rayCastInternal<true, false, true>(context, hit) : rayCastInternal<true, false, false>(context, hit);
		}
	}
	else
	{
		if (isPositiveY)
		{
			isPositiveZ ? rayCastInternal<false, true, true>(context, hit) : rayCastInternal<false, true, false>(context, hit);
		}
		else
		{
			isPositiveZ ? rayCastInternal<false, false, true>(context, hit) : rayCastInternal<false, false, false>(context, hit);
		}
	}

	return hit.isHit();
}

bool Physics::testInitialVoxelRay(const CoordDouble3 &rayStart, const Double3 &rayDirection, const Int3 &voxel, VoxelFacing3D facing,
	double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, const CollisionChunkManager &collisionChunkManager,
	RayCastHit &hit)
{
	return Physics::testVoxelRay(rayStart, rayDirection, CoordInt3(rayStart.chunk, voxel), facing, ceilingScale, voxelChunkManager,
		collisionChunkManager, hit);
}

bool Physics::testVoxelRay(const CoordDouble3 &rayStart, const Double3 &rayDirection, const CoordInt3 &coord, VoxelFacing3D facing,
	double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, const CollisionChunkManager &collisionChunkManager,
	RayCastHit &hit)
{
	const VoxelChunk *voxelChunk = tryGetVoxelChunk(voxelChunkManager, coord.chunk);
	const CollisionChunk *collisionChunk = (voxelChunk != nullptr) ? tryGetCollisionChunk(collisionChunkManager, coord.chunk) : nullptr;
	return testVoxelRayInChunk(toWorldPoint(rayStart), rayDirection, coord, facing, ceilingScale, voxelChunk, collisionChunk, hit);
}

bool Physics::testEntitiesInVoxel(const CoordDouble3 &rayStart, const Double3 &rayDirection, const Double3 &planeNormal,
	const Double3 &planeRight, const Double3 &planeUp, const Int3 &voxel, const ChunkEntityMap &chunkEntityMap,
	const EntityRayCastView &entityView, RayCastHit &hit)
{
	return testEntitiesInVoxelWorld(toWorldPoint(rayStart), rayDirection, planeNormal, planeRight, planeUp, voxel, chunkEntityMap,
		entityView, hit);
}

const Physics::ChunkEntityMap &Physics::getOrAddChunkEntityMap(const Int2 &chunkPosition, const CoordDouble3 &rayStart,
	double ceilingScale, const EntityRayCastView &entityView, std::deque<ChunkEntityMap> &chunkEntityMaps)
{
	for (const ChunkEntityMap &chunkEntityMap : chunkEntityMaps)
	{
		if (chunkEntityMap.chunkPosition == chunkPosition)
		{
			return chunkEntityMap;
		}
	}

	ChunkEntityMap &chunkEntityMap = chunkEntityMaps.emplace_back();
	chunkEntityMap.chunkPosition = chunkPosition;

	const Double3 eyePosition = toWorldPoint(rayStart);
	const int chunkMinX = chunkPosition.x * Chunk::WIDTH;
	const int chunkMaxX = chunkMinX + Chunk::WIDTH - 1;
	const int chunkMinZ = chunkPosition.y * Chunk::DEPTH;
	const int chunkMaxZ = chunkMinZ + Chunk::DEPTH - 1;

	// An entity standing in a neighbouring chunk can reach into this one.
	for (int offsetZ = -1; offsetZ <= 1; offsetZ++)
	{
		for (int offsetX = -1; offsetX <= 1; offsetX++)
		{
			const Int2 neighborChunk(chunkPosition.x + offsetX, chunkPosition.y + offsetZ);
			for (const EntityInstanceID entityID : entityView.getChunkEntities(neighborChunk))
			{
				const Double3 position = entityView.getEntityPosition(entityID);
				const EntityRayCastView::Bounds bounds = entityView.getEntityBounds(entityID);
				const int keyframeIndex = entityView.getObservedKeyframeIndex(entityID, eyePosition);
				if (keyframeIndex < 0)
				{
					// Nothing of it is drawn, so nothing of it is hit.
					continue;
				}

				// The covered world voxels, cut to this chunk's columns.
				const int minX = std::max(floorToInt(position.x - bounds.halfWidth), chunkMinX);
				const int maxX = std::min(floorToInt(position.x + bounds.halfWidth), chunkMaxX);
				const int minY = floorToInt(position.y / ceilingScale);
				const int maxY = floorToInt((position.y + bounds.height) / ceilingScale);
				const int minZ = std::max(floorToInt(position.z - bounds.halfDepth), chunkMinZ);
				const int maxZ = std::min(floorToInt(position.z + bounds.halfDepth), chunkMaxZ);
				const ChunkEntityMap::Entry entry { position, entityID, keyframeIndex };
				for (int z = minZ; z <= maxZ; z++)
				{
					for (int y = minY; y <= maxY; y++)
					{
						for (int x = minX; x <= maxX; x++)
						{
							chunkEntityMap.entries[Int3(x - chunkMinX, y, z - chunkMinZ)].emplace_back(entry);
						}
					}
				}
			}
		}
	}

	return chunkEntityMap;
}
