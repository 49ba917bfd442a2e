#include <string>
#include <vector>

#include "VoxelBoxCombineChunk.h"
#include "VoxelChunk.h"
#include "VoxelCombineUtils.h"

#include "debug/Debug.h"

namespace
{
	enum class TriggerState
	{
		None,
		Silent, // Neither sound nor text.
		Sensed // A sound or a text: collision makes a sensor of it.
	};

	TriggerState getTriggerState(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		VoxelChunk::VoxelTriggerDefID triggerDefID;
		if (!voxelChunk.tryGetTriggerDefID(voxel.x, voxel.y, voxel.z, &triggerDefID))
		{
			return TriggerState::None;
		}

		const VoxelTriggerDefinition &triggerDef = voxelChunk.getTriggerDef(triggerDefID);
		return (triggerDef.hasSound() || triggerDef.hasText()) ? TriggerState::Sensed : TriggerState::Silent;
	}

	// A wall with a transition joins only walls with a transition of the same kind.
	bool haveMatchingTransitions(const VoxelChunk &voxelChunk, const Int3 &a, const Int3 &b)
	{
		VoxelChunk::VoxelTransitionDefID aID, bID;
		const bool aHasTransition = voxelChunk.tryGetTransitionDefID(a.x, a.y, a.z, &aID);
		const bool bHasTransition = voxelChunk.tryGetTransitionDefID(b.x, b.y, b.z, &bID);
		if (aHasTransition != bHasTransition)
		{
			return false;
		}

		return !aHasTransition || (voxelChunk.getTransitionDef(aID).type == voxelChunk.getTransitionDef(bID).type);
	}

	// Collision takes a box's sensor and trigger from its lowest voxel, so walls only join walls whose
	// triggers (none, silent, or with a sound or text) are alike.
	bool haveMatchingTriggers(const VoxelChunk &voxelChunk, const Int3 &a, const Int3 &b)
	{
		return getTriggerState(voxelChunk, a) == getTriggerState(voxelChunk, b);
	}

	// The shape and traits definitions by ID, each looked up once per update instead of twice per candidate.
	class DefinitionCache
	{
	private:
		std::vector<const VoxelShapeDefinition*> shapeDefs;
		std::vector<const VoxelTraitsDefinition*> traitsDefs;
	public:
		void reset(const VoxelChunk &voxelChunk)
		{
			this->shapeDefs.assign(voxelChunk.getShapeDefCount(), nullptr);
			this->traitsDefs.assign(voxelChunk.getTraitsDefCount(), nullptr);
		}

		const VoxelShapeDefinition &getShapeDef(const VoxelChunk &voxelChunk, VoxelChunk::VoxelShapeDefID id)
		{
			DebugAssertIndex(id, static_cast<int>(this->shapeDefs.size()));
			const VoxelShapeDefinition *&shapeDef = this->shapeDefs[id];
			if (shapeDef == nullptr)
			{
				shapeDef = &voxelChunk.getShapeDef(id);
			}

			return *shapeDef;
		}

		const VoxelTraitsDefinition &getTraitsDef(const VoxelChunk &voxelChunk, VoxelChunk::VoxelTraitsDefID id)
		{
			DebugAssertIndex(id, static_cast<int>(this->traitsDefs.size()));
			const VoxelTraitsDefinition *&traitsDef = this->traitsDefs[id];
			if (traitsDef == nullptr)
			{
				traitsDef = &voxelChunk.getTraitsDef(id);
			}

			return *traitsDef;
		}
	};

	// The first voxel of the box being grown, whose IDs every first layer tests.
	struct BoxSeed
	{
		Int3 voxel;
		VoxelChunk::VoxelShapeDefID shapeDefID;
		VoxelChunk::VoxelTraitsDefID traitsDefID;
	};

	// Growth only goes towards positive coordinates, so a candidate can only leave the chunk on the high side.
	bool canCombine(const VoxelChunk &voxelChunk, DefinitionCache &defs, int height, const VoxelBoxCombineResultID *entryIDs,
		const BoxSeed &seed, const Int3 &voxel, const Int3 &candidate)
	{
		if ((candidate.x >= Chunk::WIDTH) || (candidate.y >= height) || (candidate.z >= Chunk::DEPTH))
		{
			return false;
		}

		if (entryIDs[candidate.x + (Chunk::WIDTH * (candidate.y + (height * candidate.z)))] >= 0)
		{
			return false;
		}

		const bool isSeed = voxel == seed.voxel;
		const VoxelChunk::VoxelShapeDefID shapeDefID = isSeed ? seed.shapeDefID : voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z);
		const VoxelChunk::VoxelShapeDefID candidateShapeDefID = voxelChunk.getShapeDefID(candidate.x, candidate.y, candidate.z);
		const VoxelShapeDefinition &voxelShapeDef = defs.getShapeDef(voxelChunk, shapeDefID);
		const VoxelShapeDefinition &candidateShapeDef = defs.getShapeDef(voxelChunk, candidateShapeDefID);
		if (!voxelShapeDef.allowsAdjacentFaceCombining || !candidateShapeDef.allowsAdjacentFaceCombining)
		{
			return false;
		}

		const VoxelChunk::VoxelTraitsDefID traitsDefID = isSeed ? seed.traitsDefID : voxelChunk.getTraitsDefID(voxel.x, voxel.y, voxel.z);
		const VoxelTraitsDefinition &traitsDef = defs.getTraitsDef(voxelChunk, traitsDefID);
		const VoxelTraitsDefinition &candidateTraitsDef =
			defs.getTraitsDef(voxelChunk, voxelChunk.getTraitsDefID(candidate.x, candidate.y, candidate.z));
		if (traitsDef.type != candidateTraitsDef.type)
		{
			return false;
		}

		DebugAssert(voxelShapeDef.type == VoxelShapeType::Box);
		if (shapeDefID != candidateShapeDefID)
		{
			const VoxelBoxShapeDefinition &box = voxelShapeDef.box;
			const VoxelBoxShapeDefinition &candidateBox = candidateShapeDef.box;
			if ((box.width != candidateBox.width) || (box.height != candidateBox.height) || (box.depth != candidateBox.depth) ||
				(box.yOffset != candidateBox.yOffset) || (box.yRotation != candidateBox.yRotation))
			{
				return false;
			}
		}

		switch (traitsDef.type)
		{
		case DovraVoxelType::Floor:
		case DovraVoxelType::Ceiling:
		case DovraVoxelType::Raised:
			return true;
		case DovraVoxelType::Wall:
			return haveMatchingTransitions(voxelChunk, voxel, candidate) && haveMatchingTriggers(voxelChunk, voxel, candidate);
		case DovraVoxelType::TransparentWall:
			return traitsDef.transparentWall.collides == candidateTraitsDef.transparentWall.collides;
		case DovraVoxelType::Edge:
			// The collider flag is the same classic bit as the shape's mirroring.
			return (traitsDef.edge.facing == candidateTraitsDef.edge.facing) && (traitsDef.edge.collides == candidateTraitsDef.edge.collides);
		case DovraVoxelType::Chasm:
			return traitsDef.chasm.type == candidateTraitsDef.chasm.type;
		default:
			DebugCrash("Not implemented: " + std::to_string(static_cast<int>(traitsDef.type)));
			return false;
		}
	}
}

void VoxelBoxCombineChunk::init(const Int2 &position, int height)
{
	Chunk::init(position, height);
	this->entryIDs.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->entryIDs.fill(-1);
	this->dirtyEntries.init(Chunk::WIDTH, height, Chunk::DEPTH);
	this->dirtyEntries.fill(false);
}

void VoxelBoxCombineChunk::clear()
{
	Chunk::clear();
	this->dirtyEntries.clear();
	this->dirtyEntryPositions.clear();
	this->combinedBoxesPool.clear();
	this->entryIDs.clear();
}

void VoxelBoxCombineChunk::update(Span<const Int3> voxels, const VoxelChunk &voxelChunk)
{
	this->dirtyEntryPositions.clear();
	if (voxels.getCount() == 0)
	{
		return;
	}

	this->dirtyEntryPositions.reserve(voxels.getCount());

	for (const Int3 &voxel : voxels)
	{
		this->dirtyEntries.set(voxel.x, voxel.y, voxel.z, true);
		this->dirtyEntryPositions.emplace_back(voxel);

		const VoxelBoxCombineResultID entryID = this->entryIDs.get(voxel.x, voxel.y, voxel.z);
		if (entryID < 0)
		{
			continue;
		}

		const VoxelBoxCombineResult box = this->combinedBoxesPool.get(entryID);
		VoxelCombineUtils::forEachVoxel(box.min, box.max, [this, entryID](const Int3 &boxVoxel)
		{
			VoxelBoxCombineResultID &boxVoxelID = this->entryIDs.get(boxVoxel.x, boxVoxel.y, boxVoxel.z);
			if (boxVoxelID == entryID)
			{
				boxVoxelID = -1;
				this->dirtyEntries.set(boxVoxel.x, boxVoxel.y, boxVoxel.z, true);
				this->dirtyEntryPositions.emplace_back(boxVoxel);
			}
		});

		this->combinedBoxesPool.free(entryID);
	}

	VoxelCombineUtils::sortAndRemoveDuplicates(this->dirtyEntryPositions);

	const int height = this->getHeight();
	DebugAssert(this->entryIDs.getHeight() == height);
	VoxelBoxCombineResultID *entryIDs = this->entryIDs.begin();
	bool *dirtyEntries = this->dirtyEntries.begin();
	auto getIndex = [height](const Int3 &voxel)
	{
		return voxel.x + (Chunk::WIDTH * (voxel.y + (height * voxel.z)));
	};

	static thread_local DefinitionCache defs;
	defs.reset(voxelChunk);

	for (const Int3 &voxel : this->dirtyEntryPositions)
	{
		const int voxelIndex = getIndex(voxel);
		if (!dirtyEntries[voxelIndex])
		{
			continue; // Taken into an earlier box of this pass.
		}

		const VoxelChunk::VoxelShapeDefID shapeDefID = voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z);
		const VoxelShapeDefinition &shapeDef = defs.getShapeDef(voxelChunk, shapeDefID);
		const bool isEligible = !shapeDef.mesh.isEmpty() || (getTriggerState(voxelChunk, voxel) == TriggerState::Sensed);
		if (!isEligible)
		{
			dirtyEntries[voxelIndex] = false;
			continue;
		}

		const VoxelBoxCombineResultID boxID = this->combinedBoxesPool.alloc();
		if (boxID < 0)
		{
			DebugLogErrorFormat("Couldn't allocate voxel box combine result ID (voxel %s).", voxel.toString().c_str());
			continue;
		}

		VoxelBoxCombineResultID &entryID = entryIDs[voxelIndex];
		DebugAssert(entryID == -1);
		entryID = boxID;

		Int3 boxMax = voxel;
		if (shapeDef.allowsAdjacentFaceCombining)
		{
			const BoxSeed seed { voxel, shapeDefID, voxelChunk.getTraitsDefID(voxel.x, voxel.y, voxel.z) };
			auto passes = [&voxelChunk, height, entryIDs, &seed](const Int3 &layerVoxel, const Int3 &candidate)
			{
				return canCombine(voxelChunk, defs, height, entryIDs, seed, layerVoxel, candidate);
			};

			VoxelCombineUtils::growAlong<0>(voxel, boxMax, passes);
			VoxelCombineUtils::growAlong<1>(voxel, boxMax, passes);
			VoxelCombineUtils::growAlong<2>(voxel, boxMax, passes);
		}

		VoxelCombineUtils::forEachVoxel(voxel, boxMax, [&](const Int3 &boxVoxel)
		{
			const int boxVoxelIndex = getIndex(boxVoxel);
			entryIDs[boxVoxelIndex] = boxID;
			dirtyEntries[boxVoxelIndex] = false;
		});

		VoxelBoxCombineResult &box = this->combinedBoxesPool.get(boxID);
		box.min = voxel;
		box.max = boxMax;
	}
}

VoxelBoxCombineResultID VoxelBoxCombineChunk::getEntryID(int x, int y, int z) const
{
	return this->entryIDs.get(x, y, z);
}

int VoxelBoxCombineChunk::getCombinedBoxCount() const
{
	return this->combinedBoxesPool.getCount();
}

VoxelBoxCombineResultID VoxelBoxCombineChunk::getCombinedBoxKey(int position) const
{
	return this->combinedBoxesPool.getKey(position);
}

const VoxelBoxCombineResult &VoxelBoxCombineChunk::getCombinedBox(VoxelBoxCombineResultID id) const
{
	return this->combinedBoxesPool.get(id);
}

Span<const VoxelBoxCombineResult> VoxelBoxCombineChunk::getCombinedBoxes() const
{
	const int count = this->combinedBoxesPool.getCount();
	return (count > 0) ? Span<const VoxelBoxCombineResult>(&*this->combinedBoxesPool.begin(), count) : Span<const VoxelBoxCombineResult>();
}
