#ifndef TEST_KIT_VOXEL_COLLISION_WORLD_H
#define TEST_KIT_VOXEL_COLLISION_WORLD_H

#include <vector>

#include "CombinedBoxes.h"
#include "PhysicsWorld.h"
#include "Collision/CollisionChunkManager.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelShapeDefinition.h"

namespace TestKit
{
	// Synthetic voxel chunks with their combined boxes, collision chunks and physics world, driven
	// frame by frame as the game drives them: collision update with the frame's chunk lists, then the
	// end-of-frame clean-up.
	class VoxelCollisionWorld
	{
	public:
		// A voxel shape and traits pair added to one chunk.
		struct VoxelKind
		{
			VoxelChunk::VoxelShapeDefID shapeDefID;
			VoxelChunk::VoxelTraitsDefID traitsDefID;
		};

		static constexpr VoxelBoxShapeDefinition FULL_BOX = { 1.0, 1.0, 1.0, 0.0, 0.0 };
	private:
		std::vector<Int2> activePositions;
		std::vector<Int2> newPositions;
		std::vector<Int2> freedPositions;
	public:
		PhysicsWorld physics;
		VoxelChunkManager voxelChunks; // Only its chunk pool and chasm definitions are used.
		CombinedBoxes combinedBoxes;
		CollisionChunkManager collisionChunks;
		double ceilingScale;

		// Boxes made from each active chunk's voxels before every update, one per voxel, runs along X
		// joined when set; a chunk given boxes with setBoxes keeps them until its next update.
		bool makeBoxesFromVoxels;
		bool joinRunsAlongX;

		explicit VoxelCollisionWorld(double ceilingScale = 1.0, int maxBodies = 1024);
		~VoxelCollisionWorld();

		// A chunk of air (shape and traits 0) that becomes new in the next update.
		VoxelChunk &addChunk(const Int2 &position, int height);

		// The chunk leaves in the next update.
		void removeChunk(const Int2 &position);

		VoxelChunk &getChunk(const Int2 &position);

		static VoxelKind addKind(VoxelChunk &chunk, DovraVoxelType type, const VoxelBoxShapeDefinition &box = FULL_BOX,
			VoxelShapeScaleType scaleType = VoxelShapeScaleType::ScaledFromMin);

		// A transparent wall or an edge with the given collider flag.
		static VoxelKind addKindWithCollider(VoxelChunk &chunk, DovraVoxelType type, bool collides);

		static void setVoxel(VoxelChunk &chunk, const Int3 &voxel, const VoxelKind &kind);

		// One frame: boxes (when made from voxels), collision update, then every voxel chunk's clean-up.
		void update();

		Span<const Int2> getActivePositions() const;
	};
}

#endif
