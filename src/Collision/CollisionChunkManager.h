#ifndef COLLISION_CHUNK_MANAGER_H
#define COLLISION_CHUNK_MANAGER_H

#include "CollisionChunk.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class CombinedBoxSource;
class VoxelChunk;

namespace Physics
{
	class BodyInterface;
	class PhysicsSystem;
}

// Keeps a collision chunk, with its wall, door and sensor bodies, for every active voxel chunk: bodies are
// made for chunks that come into range, destroyed for chunks that leave, and rebuilt from all of the chunk's
// combined boxes when its voxels change shape (walls and sensors) or its doors move (doors).
class CollisionChunkManager final : public SpecializedChunkManager<CollisionChunk>
{
public:
	// Fills the chunk's shape grid from the voxel chunk's shapes, adding a collision shape for each voxel
	// shape not seen before in this chunk.
	static void populateChunkShapeDefs(CollisionChunk &collisionChunk, const VoxelChunk &voxelChunk);

	// A door's collider is on only while it is closed; otherwise the voxel's traits decide.
	static void populateChunkEnabledColliders(CollisionChunk &collisionChunk, const VoxelChunk &voxelChunk);

	// Once per frame after the voxel and box-combine updates and before the physics step, with the chunk
	// framework's position lists of this frame. Every position must have a voxel chunk and combined boxes.
	void update(double dt, Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions,
		Span<const Int2> freedChunkPositions, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
		const CombinedBoxSource &combinedBoxSource, Physics::PhysicsSystem &physicsSystem);

	// Scene change and the end of the frame loop: every chunk's bodies freed and the chunk recycled, last to
	// first.
	void recycleAllChunks(Physics::BodyInterface &bodyInterface);
};

#endif
