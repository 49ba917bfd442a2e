#include <algorithm>

#include "VoxelChunk.h"
#include "VoxelCombineUtils.h"
#include "VoxelFaceCombineChunk.h"
#include "VoxelFaceEnableChunk.h"
#include "VoxelFaceEnableView.h"

#include "debug/Debug.h"

namespace
{
	// The axis a facing points along: 0 x, 1 y, 2 z. Faces never grow along it.
	int getFacingAxis(int faceIndex)
	{
		return faceIndex / 2;
	}

	bool hasFacePart(const VoxelShapeDefinition &shapeDef, VoxelFacing3D facing)
	{
		return shapeDef.mesh.findIndicesListIndexWithFacing(facing) >= 0;
	}

	class FaceEnableChunkView final : public VoxelFaceEnableView
	{
	private:
		const VoxelFaceEnableChunk &chunk;
	public:
		explicit FaceEnableChunkView(const VoxelFaceEnableChunk &chunk)
			: chunk(chunk) { }

		bool isFaceEnabled(int x, int y, int z, VoxelFacing3D facing) const override
		{
			return this->chunk.getEntry(x, y, z).isFaceEnabled(facing);
		}
	};
}

void VoxelFaceCombineChunk::init(const Int2 &position, int height)
{
	Chunk::init(position, height);

	VoxelFacesEntry emptyEntry;
	emptyEntry.combinedFacesIDs.fill(-1);
	this->entries.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->entries.fill(emptyEntry);

	VoxelFaceCombineDirtyEntry cleanEntry;
	cleanEntry.dirtyFaces.fill(false);
	this->dirtyEntries.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->dirtyEntries.fill(cleanEntry);
}

void VoxelFaceCombineChunk::clear()
{
	Chunk::clear();
	this->dirtyEntries.clear();
	this->dirtyEntryPositions.clear();
	this->combinedFacesPool.clear();
	this->entries.clear();
	this->freedResultIDs.clear();
}

void VoxelFaceCombineChunk::update(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableView &faceEnableView)
{
	this->dirtyEntryPositions.clear();
	if (voxels.getCount() == 0)
	{
		return;
	}

	this->dirtyEntryPositions.reserve(voxels.getCount());

	for (const Int3 &voxel : voxels)
	{
		this->dirtyEntries.get(voxel.x, voxel.y, voxel.z).dirtyFaces.fill(true);
		this->dirtyEntryPositions.emplace_back(voxel);

		for (int faceIndex = 0; faceIndex < VoxelFacesEntry::FACING_COUNT; faceIndex++)
		{
			const VoxelFaceCombineResultID faceID = this->entries.get(voxel.x, voxel.y, voxel.z).combinedFacesIDs[faceIndex];
			if (faceID < 0)
			{
				continue;
			}

			const VoxelFaceCombineResult face = this->combinedFacesPool.get(faceID);
			VoxelCombineUtils::forEachVoxel(face.min, face.max, [this, faceID, faceIndex](const Int3 &faceVoxel)
			{
				VoxelFaceCombineResultID &faceVoxelID = this->entries.get(faceVoxel.x, faceVoxel.y, faceVoxel.z).combinedFacesIDs[faceIndex];
				if (faceVoxelID == faceID)
				{
					faceVoxelID = -1;
					this->dirtyEntries.get(faceVoxel.x, faceVoxel.y, faceVoxel.z).dirtyFaces[faceIndex] = true;
					this->dirtyEntryPositions.emplace_back(faceVoxel);
				}
			});

			this->combinedFacesPool.free(faceID);
			this->freedResultIDs.emplace_back(faceID);
		}
	}

	std::sort(this->freedResultIDs.begin(), this->freedResultIDs.end());
	this->freedResultIDs.erase(std::unique(this->freedResultIDs.begin(), this->freedResultIDs.end()), this->freedResultIDs.end());

	VoxelCombineUtils::sortAndRemoveDuplicates(this->dirtyEntryPositions);

	const int height = this->getHeight();
	const bool anyFading = voxelChunk.getFadeAnimInsts().getCount() > 0;
	auto isFading = [&voxelChunk, anyFading](const Int3 &voxel)
	{
		return anyFading && (voxelChunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z) >= 0);
	};

	for (const Int3 &voxel : this->dirtyEntryPositions)
	{
		VoxelFaceCombineDirtyEntry &dirtyEntry = this->dirtyEntries.get(voxel.x, voxel.y, voxel.z);
		const VoxelChunk::VoxelShapeDefID shapeDefID = voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z);
		const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(shapeDefID);
		if (!shapeDef.allowsAdjacentFaceCombining || shapeDef.mesh.isEmpty())
		{
			// Drawn per voxel, or not at all.
			dirtyEntry.dirtyFaces.fill(false);
			continue;
		}

		const VoxelChunk::VoxelTextureDefID textureDefID = voxelChunk.getTextureDefID(voxel.x, voxel.y, voxel.z);
		const VoxelChunk::VoxelShadingDefID shadingDefID = voxelChunk.getShadingDefID(voxel.x, voxel.y, voxel.z);
		const VoxelChunk::VoxelTraitsDefID traitsDefID = voxelChunk.getTraitsDefID(voxel.x, voxel.y, voxel.z);

		for (int faceIndex = 0; faceIndex < VoxelFacesEntry::FACING_COUNT; faceIndex++)
		{
			const VoxelFacing3D facing = static_cast<VoxelFacing3D>(faceIndex);
			if (!dirtyEntry.dirtyFaces[faceIndex] || !hasFacePart(shapeDef, facing) ||
				!faceEnableView.isFaceEnabled(voxel.x, voxel.y, voxel.z, facing))
			{
				continue;
			}

			VoxelFacesEntry &facesEntry = this->entries.get(voxel.x, voxel.y, voxel.z);
			DebugAssert(facesEntry.combinedFacesIDs[faceIndex] == -1);

			const VoxelFaceCombineResultID faceID = this->combinedFacesPool.alloc();
			if (faceID < 0)
			{
				DebugLogErrorFormat("Couldn't allocate voxel face combine result ID (voxel %s).", voxel.toString().c_str());
				continue;
			}

			VoxelFaceCombineResult &face = this->combinedFacesPool.get(faceID);
			face.min = voxel;
			face.max = voxel;
			face.facing = facing;
			facesEntry.combinedFacesIDs[faceIndex] = faceID;

			auto mark = [this, faceID, faceIndex](const Int3 &faceVoxel)
			{
				this->entries.get(faceVoxel.x, faceVoxel.y, faceVoxel.z).combinedFacesIDs[faceIndex] = faceID;
				this->dirtyEntries.get(faceVoxel.x, faceVoxel.y, faceVoxel.z).dirtyFaces[faceIndex] = false;
			};

			// Every voxel of the rectangle has the first voxel's four definitions, so a candidate is compared
			// with those, and with an equal shape it has the shape's combining flag and face part too.
			const bool isVoxelFading = isFading(voxel);
			auto passes = [&](const Int3&, const Int3 &candidate)
			{
				if ((candidate.x < 0) || (candidate.x >= Chunk::WIDTH) || (candidate.y < 0) || (candidate.y >= height) ||
					(candidate.z < 0) || (candidate.z >= Chunk::DEPTH))
				{
					return false;
				}

				// Cheapest tests first; none of them has side effects.
				if ((this->entries.get(candidate.x, candidate.y, candidate.z).combinedFacesIDs[faceIndex] >= 0) ||
					(voxelChunk.getShapeDefID(candidate.x, candidate.y, candidate.z) != shapeDefID) ||
					(voxelChunk.getTextureDefID(candidate.x, candidate.y, candidate.z) != textureDefID) ||
					(voxelChunk.getShadingDefID(candidate.x, candidate.y, candidate.z) != shadingDefID) ||
					(voxelChunk.getTraitsDefID(candidate.x, candidate.y, candidate.z) != traitsDefID))
				{
					return false;
				}

				if (!faceEnableView.isFaceEnabled(candidate.x, candidate.y, candidate.z, facing))
				{
					return false;
				}

				// Only a single-voxel rectangle can hold a fading voxel, and then it is the first one.
				return !isVoxelFading && !isFading(candidate);
			};

			const int facingAxis = getFacingAxis(faceIndex);
			for (int axis = 0; axis < static_cast<int>(VoxelCombineUtils::FaceCombineDirections.size()); axis++)
			{
				if (axis != facingAxis)
				{
					VoxelCombineUtils::growAlong(face.min, face.max, VoxelCombineUtils::FaceCombineDirections[axis], mark, passes);
				}
			}
		}
	}
}

void VoxelFaceCombineChunk::update(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableChunk &faceEnableChunk)
{
	DebugAssert(faceEnableChunk.getHeight() == this->getHeight());
	this->update(voxels, voxelChunk, FaceEnableChunkView(faceEnableChunk));
}

const VoxelFacesEntry &VoxelFaceCombineChunk::getFacesEntry(int x, int y, int z) const
{
	return this->entries.get(x, y, z);
}

VoxelFaceCombineResultID VoxelFaceCombineChunk::getCombinedFaceID(int x, int y, int z, VoxelFacing3D facing) const
{
	const int faceIndex = static_cast<int>(facing);
	DebugAssertIndex(faceIndex, VoxelFacesEntry::FACING_COUNT);
	return this->entries.get(x, y, z).combinedFacesIDs[faceIndex];
}

int VoxelFaceCombineChunk::getCombinedFaceCount() const
{
	return this->combinedFacesPool.getCount();
}

VoxelFaceCombineResultID VoxelFaceCombineChunk::getCombinedFaceKey(int position) const
{
	return this->combinedFacesPool.getKey(position);
}

const VoxelFaceCombineResult &VoxelFaceCombineChunk::getCombinedFace(VoxelFaceCombineResultID id) const
{
	return this->combinedFacesPool.get(id);
}

Span<const VoxelFaceCombineResultID> VoxelFaceCombineChunk::getFreedResultIDs() const
{
	return Span<const VoxelFaceCombineResultID>(this->freedResultIDs.data(), static_cast<int>(this->freedResultIDs.size()));
}

void VoxelFaceCombineChunk::clearFreedResultIDs()
{
	this->freedResultIDs.clear();
}
