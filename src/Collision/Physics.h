#ifndef COLLISION_PHYSICS_H
#define COLLISION_PHYSICS_H

#include <deque>

#include "ChunkEntityMap.h"
#include "EntityRayCastView.h"
#include "RayCastHit.h"
#include "Math/Vector3f.h"
#include "Voxels/VoxelFacing3D.h"
#include "World/CoordDouble3.h"
#include "World/CoordInt3.h"
#include "World/SpecializedChunkManager.h"

class CollisionChunkManager;
class VoxelChunk;

// The game's own ray cast: a walk through the voxel grid, cell by cell from the ray start, testing each cell's
// collision box and the sprites of the entities that reach into it. It uses no ray cast of the physics world.
namespace Physics
{
	// Sprites hold at most this many keyframes.
	constexpr int MAX_ENTITY_KEYFRAMES = 128;

	// The first voxel box or entity sprite the ray meets. The direction must be a unit vector; of cameraForward
	// only the horizontal part counts: sprites face back along it. With includeEntities false only voxels are
	// tested. hit.t is +infinity on return when nothing was hit, and the walk ends where the ray leaves the
	// loaded chunks or the voxel rows.
	bool rayCast(const CoordDouble3 &rayStart, const Double3 &rayDirection, double ceilingScale, const Double3 &cameraForward,
		bool includeEntities, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager, const EntityRayCastView &entityView,
		const CollisionChunkManager &collisionChunkManager, RayCastHit &hit);

	// The voxel (x, y, z) of the ray start's own chunk; see testVoxelRay.
	bool testInitialVoxelRay(const CoordDouble3 &rayStart, const Double3 &rayDirection, const Int3 &voxel, VoxelFacing3D facing,
		double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
		const CollisionChunkManager &collisionChunkManager, RayCastHit &hit);

	// Tests the voxel's collision box, when its collider is enabled, and on a hit writes the hit with the given
	// face, whatever hit held before. No hit for a voxel outside the loaded chunks or the chunk's rows.
	bool testVoxelRay(const CoordDouble3 &rayStart, const Double3 &rayDirection, const CoordInt3 &coord, VoxelFacing3D facing,
		double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
		const CollisionChunkManager &collisionChunkManager, RayCastHit &hit);

	// The nearest sprite among the entities the map lists for the voxel (chunk-local); it replaces the hit when
	// it is nearer. Sprites stand in the plane through the entity's position with the given normal.
	bool testEntitiesInVoxel(const CoordDouble3 &rayStart, const Double3 &rayDirection, const Double3 &planeNormal,
		const Double3 &planeRight, const Double3 &planeUp, const Int3 &voxel, const ChunkEntityMap &chunkEntityMap,
		const EntityRayCastView &entityView, RayCastHit &hit);

	// The map of the chunk, built on first request from the entities of the chunk and its eight neighbours.
	const ChunkEntityMap &getOrAddChunkEntityMap(const Int2 &chunkPosition, const CoordDouble3 &rayStart, double ceilingScale,
		const EntityRayCastView &entityView, std::deque<ChunkEntityMap> &chunkEntityMaps);
}

#endif
