#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "VoxelChunk.h"
#include "VoxelCombineUtils.h"
#include "VoxelFaceCombineChunk.h"
#include "VoxelFaceEnableChunk.h"
#include "VoxelFaceEnableView.h"

#include "debug/Debug.h"

namespace
{
	// Freed IDs are kept ascending without duplicates.
	void sortFreedFaceIDs(std::vector<VoxelFaceCombineResultID> &ids)
	{
		std::sort(ids.begin(), ids.end());
		ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
	}

	// The axis a facing points along: 0 x, 1 y, 2 z. Faces never grow along it.
	int getFacingAxis(int faceIndex)
	{
		return faceIndex / 2;
	}

	// What the regrow pass needs of a shape definition, looked up once per definition and update instead of
	// once per face.
	struct ShapeCombineInfo
	{
		int8_t combinable; // -1 not looked up yet.
		int8_t facePartMask; // Bit per facing with a face part; -1 not looked up yet.
	};

	class ShapeCombineInfoCache
	{
	private:
		std::vector<ShapeCombineInfo> infos;
	public:
		void reset(int shapeDefCount)
		{
			this->infos.assign(shapeDefCount, ShapeCombineInfo { -1, -1 });
		}

		bool isCombinable(const VoxelChunk &voxelChunk, VoxelChunk::VoxelShapeDefID id)
		{
			DebugAssertIndex(id, static_cast<int>(this->infos.size()));
			ShapeCombineInfo &info = this->infos[id];
			if (info.combinable < 0)
			{
				const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(id);
				info.combinable = (shapeDef.allowsAdjacentFaceCombining && !shapeDef.mesh.isEmpty()) ? 1 : 0;
			}

			return info.combinable != 0;
		}

		int getFacePartMask(const VoxelChunk &voxelChunk, VoxelChunk::VoxelShapeDefID id)
		{
			ShapeCombineInfo &info = this->infos[id];
			if (info.facePartMask < 0)
			{
				const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(id);
				int mask = 0;
				for (int faceIndex = 0; faceIndex < VoxelFacesEntry::FACING_COUNT; faceIndex++)
				{
					if (shapeDef.mesh.findIndicesListIndexWithFacing(static_cast<VoxelFacing3D>(faceIndex)) >= 0)
					{
						mask |= 1 << faceIndex;
					}
				}

				info.facePartMask = static_cast<int8_t>(mask);
			}

			return info.facePartMask;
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

void VoxelFaceCombineChunk::dissolve(Span<const Int3> voxels)
{
	this->dirtyEntryPositions.reserve(voxels.getCount());

	for (const Int3 &voxel : voxels)
	{
		this->dirtyEntries.get(voxel.x, voxel.y, voxel.z).dirtyFaces.fill(true);
		this->dirtyEntryPositions.emplace_back(voxel);

		const VoxelFacesEntry &facesEntry = this->entries.get(voxel.x, voxel.y, voxel.z);
		for (int faceIndex = 0; faceIndex < VoxelFacesEntry::FACING_COUNT; faceIndex++)
		{
			const VoxelFaceCombineResultID faceID = facesEntry.combinedFacesIDs[faceIndex];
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

	sortFreedFaceIDs(this->freedResultIDs);
	VoxelCombineUtils::sortAndRemoveDuplicates(this->dirtyEntryPositions);
}

template<typename IsFaceEnabledFunc>
void VoxelFaceCombineChunk::regrow(const VoxelChunk &voxelChunk, IsFaceEnabledFunc &&isFaceEnabled)
{
	const int height = this->getHeight();
	DebugAssert(this->entries.getHeight() == height);
	VoxelFacesEntry *entries = this->entries.begin();
	VoxelFaceCombineDirtyEntry *dirtyEntries = this->dirtyEntries.begin();
	auto getIndex = [height](const Int3 &voxel)
	{
		return voxel.x + (Chunk::WIDTH * (voxel.y + (height * voxel.z)));
	};

	// The voxel chunk's grids have the same layout; read directly, as most tests read several IDs per candidate.
	DebugAssert(voxelChunk.getHeight() == height);
	const VoxelChunk::VoxelShapeDefID *shapeDefIDs = voxelChunk.getShapeDefIDs();
	const VoxelChunk::VoxelTextureDefID *textureDefIDs = voxelChunk.getTextureDefIDs();
	const VoxelChunk::VoxelShadingDefID *shadingDefIDs = voxelChunk.getShadingDefIDs();
	const VoxelChunk::VoxelTraitsDefID *traitsDefIDs = voxelChunk.getTraitsDefIDs();

	const bool anyFading = voxelChunk.getFadeAnimInsts().getCount() > 0;
	auto isFading = [&voxelChunk, anyFading](const Int3 &voxel)
	{
		return anyFading && (voxelChunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z) >= 0);
	};

	static thread_local ShapeCombineInfoCache shapeInfos;
	shapeInfos.reset(voxelChunk.getShapeDefCount());

	// The first voxel of the rectangle being grown. Every voxel of the rectangle has its four definitions,
	// so a candidate is compared with those, and with an equal shape it has the shape's combining flag and
	// face part too.
	struct
	{
		Int3 voxel;
		VoxelChunk::VoxelShapeDefID shapeDefID;
		VoxelChunk::VoxelTextureDefID textureDefID;
		VoxelChunk::VoxelShadingDefID shadingDefID;
		VoxelChunk::VoxelTraitsDefID traitsDefID;
		bool hasLookIDs; // Texture, shading and traits read; only needed once a neighbour has the same shape.
		bool isFading;
		int faceIndex;
		VoxelFacing3D facing;
	} seed;

	auto looksAlike = [&](const Int3 &candidate)
	{
		if ((candidate.x >= Chunk::WIDTH) || (candidate.y >= height) || (candidate.z >= Chunk::DEPTH))
		{
			return false;
		}

		const int candidateIndex = getIndex(candidate);
		if (shapeDefIDs[candidateIndex] != seed.shapeDefID)
		{
			return false;
		}

		if (!seed.hasLookIDs)
		{
			const int seedIndex = getIndex(seed.voxel);
			seed.textureDefID = textureDefIDs[seedIndex];
			seed.shadingDefID = shadingDefIDs[seedIndex];
			seed.traitsDefID = traitsDefIDs[seedIndex];
			seed.hasLookIDs = true;
		}

		return (textureDefIDs[candidateIndex] == seed.textureDefID) && (shadingDefIDs[candidateIndex] == seed.shadingDefID) &&
			(traitsDefIDs[candidateIndex] == seed.traitsDefID);
	};

	// Cheapest tests first; none of them has side effects. Growth only goes towards positive coordinates.
	auto passes = [&](const Int3&, const Int3 &candidate)
	{
		if ((candidate.x >= Chunk::WIDTH) || (candidate.y >= height) || (candidate.z >= Chunk::DEPTH) ||
			(entries[getIndex(candidate)].combinedFacesIDs[seed.faceIndex] >= 0) || !looksAlike(candidate) ||
			!isFaceEnabled(candidate.x, candidate.y, candidate.z, seed.facing))
		{
			return false;
		}

		// Only a single-voxel rectangle can hold a fading voxel, and then it is the first one.
		return !seed.isFading && !isFading(candidate);
	};

	// A large update (a new chunk) finds which neighbours look alike in one pass over the ID grids in memory
	// order, instead of hopping through them in combine order, which keeps missing the cache.
	static thread_local std::vector<uint8_t> alikeNeighbourMasks; // Bit per growth axis.
	const int gridSize = Chunk::WIDTH * height * Chunk::DEPTH;
	const bool hasAlikeNeighbourMasks = (this->dirtyEntryPositions.size() * 8) >= static_cast<size_t>(gridSize);
	if (hasAlikeNeighbourMasks)
	{
		alikeNeighbourMasks.resize(gridSize);
		VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(Chunk::WIDTH - 1, height - 1, Chunk::DEPTH - 1), [&](const Int3 &voxel)
		{
			// Only the voxels of this update that can be combined read their mask.
			const std::array<bool, VoxelFacesEntry::FACING_COUNT> &dirtyFaces = dirtyEntries[getIndex(voxel)].dirtyFaces;
			if (std::none_of(dirtyFaces.begin(), dirtyFaces.end(), [](bool isDirty) { return isDirty; }))
			{
				return;
			}

			seed.voxel = voxel;
			seed.shapeDefID = shapeDefIDs[getIndex(voxel)];
			if (!shapeInfos.isCombinable(voxelChunk, seed.shapeDefID))
			{
				return;
			}

			seed.hasLookIDs = false;
			int mask = 0;
			for (int axis = 0; axis < static_cast<int>(VoxelCombineUtils::FaceCombineDirections.size()); axis++)
			{
				mask |= looksAlike(voxel + VoxelCombineUtils::FaceCombineDirections[axis]) ? (1 << axis) : 0;
			}

			alikeNeighbourMasks[getIndex(voxel)] = static_cast<uint8_t>(mask);
		});
	}

	for (const Int3 &voxel : this->dirtyEntryPositions)
	{
		const int voxelIndex = getIndex(voxel);
		VoxelFaceCombineDirtyEntry &dirtyEntry = dirtyEntries[voxelIndex];
		seed.shapeDefID = shapeDefIDs[voxelIndex];
		if (!shapeInfos.isCombinable(voxelChunk, seed.shapeDefID))
		{
			// Drawn per voxel, or not at all.
			dirtyEntry.dirtyFaces.fill(false);
			continue;
		}

		int dirtyMask = 0;
		for (int faceIndex = 0; faceIndex < VoxelFacesEntry::FACING_COUNT; faceIndex++)
		{
			dirtyMask |= static_cast<int>(dirtyEntry.dirtyFaces[faceIndex]) << faceIndex;
		}

		if (dirtyMask == 0)
		{
			continue; // Covered by rectangles grown earlier in this pass.
		}

		const int combineMask = dirtyMask & shapeInfos.getFacePartMask(voxelChunk, seed.shapeDefID);
		if (combineMask == 0)
		{
			continue;
		}

		seed.voxel = voxel;
		seed.hasLookIDs = false;
		seed.isFading = isFading(voxel);

		// Every layer along a direction starts with this voxel, whose candidate is its neighbour, so a neighbour
		// that doesn't look alike stops that direction for every facing. Most faces of a busy chunk stop there.
		std::array<bool, 3> isNeighbourAlike;
		for (int axis = 0; axis < static_cast<int>(isNeighbourAlike.size()); axis++)
		{
			isNeighbourAlike[axis] = hasAlikeNeighbourMasks ? ((alikeNeighbourMasks[voxelIndex] & (1 << axis)) != 0) :
				looksAlike(voxel + VoxelCombineUtils::FaceCombineDirections[axis]);
		}

		for (int remainingMask = combineMask; remainingMask != 0; remainingMask &= remainingMask - 1)
		{
			const int faceIndex = std::countr_zero(static_cast<unsigned int>(remainingMask));
			const VoxelFacing3D facing = static_cast<VoxelFacing3D>(faceIndex);
			if (!isFaceEnabled(voxel.x, voxel.y, voxel.z, facing))
			{
				continue;
			}

			VoxelFacesEntry &facesEntry = entries[voxelIndex];
			DebugAssert(facesEntry.combinedFacesIDs[faceIndex] == -1);

			const VoxelFaceCombineResultID faceID = this->combinedFacesPool.alloc();
			if (faceID < 0)
			{
				DebugLogErrorFormat("Couldn't allocate voxel face combine result ID (voxel %s).", voxel.toString().c_str());
				continue;
			}

			facesEntry.combinedFacesIDs[faceIndex] = faceID;
			dirtyEntry.dirtyFaces[faceIndex] = false;
			seed.faceIndex = faceIndex;
			seed.facing = facing;

			// Candidates always lie outside the rectangle, so it is grown first and marked once at the end.
			const int facingAxis = getFacingAxis(faceIndex);
			const int firstAxis = (facingAxis == 0) ? 1 : 0;
			const int secondAxis = (facingAxis == 2) ? 1 : 2;
			Int3 faceMax = voxel;
			if (isNeighbourAlike[firstAxis])
			{
				VoxelCombineUtils::growAlong(firstAxis, voxel, faceMax, passes);
			}

			if (isNeighbourAlike[secondAxis])
			{
				VoxelCombineUtils::growAlong(secondAxis, voxel, faceMax, passes);
			}

			if (faceMax != voxel)
			{
				VoxelCombineUtils::forEachVoxel(voxel, faceMax, [&](const Int3 &faceVoxel)
				{
					const int faceVoxelIndex = getIndex(faceVoxel);
					entries[faceVoxelIndex].combinedFacesIDs[faceIndex] = faceID;
					dirtyEntries[faceVoxelIndex].dirtyFaces[faceIndex] = false;
				});
			}

			VoxelFaceCombineResult &face = this->combinedFacesPool.get(faceID);
			face.min = voxel;
			face.max = faceMax;
			face.facing = facing;
		}
	}
}

void VoxelFaceCombineChunk::update(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableView &faceEnableView)
{
	this->dirtyEntryPositions.clear();
	if (voxels.getCount() == 0)
	{
		return;
	}

	this->dissolve(voxels);
	this->regrow(voxelChunk, [&faceEnableView](int x, int y, int z, VoxelFacing3D facing)
	{
		return faceEnableView.isFaceEnabled(x, y, z, facing);
	});
}

void VoxelFaceCombineChunk::update(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableChunk &faceEnableChunk)
{
	DebugAssert(faceEnableChunk.getHeight() == this->getHeight());
	this->dirtyEntryPositions.clear();
	if (voxels.getCount() == 0)
	{
		return;
	}

	this->dissolve(voxels);
	this->regrow(voxelChunk, [&faceEnableChunk](int x, int y, int z, VoxelFacing3D facing)
	{
		return faceEnableChunk.getEntry(x, y, z).isFaceEnabled(facing);
	});
}

void VoxelFaceCombineChunk::reissueKeys(Span<const Int3> voxels)
{
	const int count = this->combinedFacesPool.getCount();
	if (count == 0)
	{
		return;
	}

	const int height = this->getHeight();
	VoxelFacesEntry *entries = this->entries.begin();
	auto getEntry = [entries, height](const Int3 &voxel) -> VoxelFacesEntry&
	{
		return entries[voxel.x + (Chunk::WIDTH * (voxel.y + (height * voxel.z)))];
	};

	VoxelFaceCombineResultID maxKey = 0;
	for (int i = 0; i < count; i++)
	{
		maxKey = std::max(maxKey, this->combinedFacesPool.getKey(i));
	}

	static thread_local std::vector<uint8_t> isMet;
	static thread_local std::vector<VoxelFaceCombineResultID> releaseOrder;
	isMet.assign(maxKey + 1, 0);
	releaseOrder.clear();
	for (const Int3 &voxel : voxels)
	{
		for (const VoxelFaceCombineResultID faceID : getEntry(voxel).combinedFacesIDs)
		{
			if ((faceID >= 0) && (isMet[faceID] == 0))
			{
				isMet[faceID] = 1;
				releaseOrder.emplace_back(faceID);
			}
		}
	}

	// Every face grew from one of the voxels.
	DebugAssert(static_cast<int>(releaseOrder.size()) == count);

	static thread_local std::vector<VoxelFaceCombineResult> faces;
	faces.assign(this->combinedFacesPool.begin(), this->combinedFacesPool.end());
	for (const VoxelFaceCombineResultID faceID : releaseOrder)
	{
		this->combinedFacesPool.free(faceID);
	}

	for (const VoxelFaceCombineResult &face : faces)
	{
		const VoxelFaceCombineResultID faceID = this->combinedFacesPool.alloc();
		this->combinedFacesPool.get(faceID) = face;

		const int faceIndex = static_cast<int>(face.facing);
		VoxelCombineUtils::forEachVoxel(face.min, face.max, [&getEntry, faceID, faceIndex](const Int3 &faceVoxel)
		{
			getEntry(faceVoxel).combinedFacesIDs[faceIndex] = faceID;
		});
	}

	this->freedResultIDs.insert(this->freedResultIDs.end(), releaseOrder.begin(), releaseOrder.end());
	sortFreedFaceIDs(this->freedResultIDs);
}

void VoxelFaceCombineChunk::updateNew(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableChunk &faceEnableChunk)
{
	// Handing the keys out again needs the dense order to be the order the faces grew in, which holds when the
	// update starts without faces. A chunk listed as new again before the frame's clean-up has faces already
	// and is updated twice in full.
	const bool hadFaces = this->combinedFacesPool.getCount() > 0;
	this->update(voxels, voxelChunk, faceEnableChunk);
	if (hadFaces)
	{
		this->update(voxels, voxelChunk, faceEnableChunk);
	}
	else
	{
		this->reissueKeys(voxels);
	}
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
