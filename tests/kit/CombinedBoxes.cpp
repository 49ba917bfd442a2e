#include "CombinedBoxes.h"
#include "Voxels/VoxelChunk.h"

#include "debug/Debug.h"

namespace
{
	bool needsBox(const VoxelChunk &voxelChunk, int x, int y, int z)
	{
		if (voxelChunk.getShapeDefID(x, y, z) != 0)
		{
			return true;
		}

		VoxelChunk::VoxelTriggerDefID triggerDefID;
		if (voxelChunk.tryGetTriggerDefID(x, y, z, &triggerDefID))
		{
			const VoxelTriggerDefinition &triggerDef = voxelChunk.getTriggerDef(triggerDefID);
			return triggerDef.hasSound() || triggerDef.hasText();
		}

		return false;
	}

	// Two neighbours whose boxes join into one box equal to the two voxel boxes together.
	bool canJoin(const VoxelChunk &voxelChunk, const Int3 &a, const Int3 &b)
	{
		const int shapeDefID = voxelChunk.getShapeDefID(a.x, a.y, a.z);
		if ((shapeDefID == 0) || (shapeDefID != voxelChunk.getShapeDefID(b.x, b.y, b.z)) ||
			(voxelChunk.getTraitsDefID(a.x, a.y, a.z) != voxelChunk.getTraitsDefID(b.x, b.y, b.z)))
		{
			return false;
		}

		int unused;
		for (const Int3 &voxel : { a, b })
		{
			if (voxelChunk.tryGetTriggerDefID(voxel.x, voxel.y, voxel.z, &unused) ||
				voxelChunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &unused) ||
				voxelChunk.tryGetDoorDefID(voxel.x, voxel.y, voxel.z, &unused))
			{
				return false;
			}
		}

		const VoxelBoxShapeDefinition &box = voxelChunk.getShapeDef(shapeDefID).box;
		return (box.width == 1.0) && (box.depth == 1.0) && (box.yRotation == 0.0);
	}
}

namespace TestKit
{
	Span<const VoxelBoxCombineResult> CombinedBoxes::getCombinedBoxes(const Int2 &chunkPosition) const
	{
		const auto iter = this->boxesByChunk.find(chunkPosition);
		if (iter == this->boxesByChunk.end())
		{
			DebugCrashFormat("Chunk (%s) not found.", chunkPosition.toString().c_str());
		}

		const std::vector<VoxelBoxCombineResult> &boxes = iter->second;
		return Span<const VoxelBoxCombineResult>(boxes.data(), static_cast<int>(boxes.size()));
	}

	void CombinedBoxes::setBoxes(const Int2 &chunkPosition, std::vector<VoxelBoxCombineResult> &&boxes)
	{
		this->boxesByChunk[chunkPosition] = std::move(boxes);
	}

	void CombinedBoxes::setBoxesFromVoxels(const VoxelChunk &voxelChunk, bool joinRunsAlongX)
	{
		std::vector<VoxelBoxCombineResult> boxes;
		for (int z = 0; z < Chunk::DEPTH; z++)
		{
			for (int y = 0; y < voxelChunk.getHeight(); y++)
			{
				int x = 0;
				while (x < Chunk::WIDTH)
				{
					if (!needsBox(voxelChunk, x, y, z))
					{
						x++;
						continue;
					}

					const Int3 min(x, y, z);
					Int3 max = min;
					while (joinRunsAlongX && ((max.x + 1) < Chunk::WIDTH) && canJoin(voxelChunk, max, Int3(max.x + 1, y, z)))
					{
						max.x++;
					}

					boxes.push_back(VoxelBoxCombineResult { min, max });
					x = max.x + 1;
				}
			}
		}

		this->setBoxes(voxelChunk.getPosition(), std::move(boxes));
	}

	void CombinedBoxes::removeChunk(const Int2 &chunkPosition)
	{
		this->boxesByChunk.erase(chunkPosition);
	}
}
