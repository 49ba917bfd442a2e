#include <algorithm>
#include <utility>

#include "RenderVoxelChunk.h"
#include "Renderer.h"

#include "debug/Debug.h"

RenderVoxelChunk::RenderVoxelChunk()
{
	this->combinedFaceDrawCallEntryCount = 0;
	this->transformHeapUsedCount = 0;
	this->transformHeapDirty = false;
	this->transformHeapFullLogged = false;
}

void RenderVoxelChunk::init(const Int2 &position, int height)
{
	Chunk::init(position, height);
	this->meshInsts.emplace_back(RenderMeshInstance());
	this->meshInstMappings.emplace_back(0);
}

const RenderMeshInstance *RenderVoxelChunk::tryGetMeshInst(int shapeDefID) const
{
	if ((shapeDefID < 0) || (shapeDefID >= static_cast<int>(this->meshInstMappings.size())))
	{
		return nullptr;
	}

	const int index = this->meshInstMappings[shapeDefID];
	return (index >= 0) ? &this->meshInsts[index] : nullptr;
}

void RenderVoxelChunk::addMeshInst(int shapeDefID, const RenderMeshInstance &meshInst)
{
	DebugAssert(shapeDefID >= 0);
	if (shapeDefID >= static_cast<int>(this->meshInstMappings.size()))
	{
		this->meshInstMappings.resize(shapeDefID + 1, -1);
	}

	this->meshInstMappings[shapeDefID] = static_cast<int>(this->meshInsts.size());
	this->meshInsts.emplace_back(meshInst);
}

RenderVoxelCombinedFaceDrawCallEntry *RenderVoxelChunk::tryGetCombinedFaceDrawCallEntry(int faceCombineResultID)
{
	return const_cast<RenderVoxelCombinedFaceDrawCallEntry *>(std::as_const(*this).tryGetCombinedFaceDrawCallEntry(faceCombineResultID));
}

const RenderVoxelCombinedFaceDrawCallEntry *RenderVoxelChunk::tryGetCombinedFaceDrawCallEntry(int faceCombineResultID) const
{
	if ((faceCombineResultID < 0) || (faceCombineResultID >= static_cast<int>(this->combinedFaceDrawCallEntries.size())))
	{
		return nullptr;
	}

	const RenderVoxelCombinedFaceDrawCallEntry &entry = this->combinedFaceDrawCallEntries[faceCombineResultID];
	return (entry.transformIndex >= 0) ? &entry : nullptr;
}

void RenderVoxelChunk::setCombinedFaceDrawCallEntry(int faceCombineResultID, const RenderVoxelCombinedFaceDrawCallEntry &entry)
{
	DebugAssert(faceCombineResultID >= 0);
	DebugAssert(entry.transformIndex >= 0);
	if (faceCombineResultID >= static_cast<int>(this->combinedFaceDrawCallEntries.size()))
	{
		this->combinedFaceDrawCallEntries.resize(faceCombineResultID + 1);
	}

	RenderVoxelCombinedFaceDrawCallEntry &dstEntry = this->combinedFaceDrawCallEntries[faceCombineResultID];
	DebugAssert(dstEntry.transformIndex < 0);
	dstEntry = entry;
	this->combinedFaceDrawCallEntryCount++;
}

void RenderVoxelChunk::eraseCombinedFaceDrawCallEntry(int faceCombineResultID)
{
	RenderVoxelCombinedFaceDrawCallEntry *entry = this->tryGetCombinedFaceDrawCallEntry(faceCombineResultID);
	DebugAssert(entry != nullptr);
	*entry = RenderVoxelCombinedFaceDrawCallEntry();
	this->combinedFaceDrawCallEntryCount--;
}

int RenderVoxelChunk::allocTransform()
{
	// Asking a full heap would log two lines for every face of every frame.
	if (this->transformHeap.pool.getAllocatedCount() >= RenderTransformHeap::Count)
	{
		return -1;
	}

	const int index = this->transformHeap.alloc();
	this->transformHeapUsedCount = std::max(this->transformHeapUsedCount, index + 1);
	return index;
}

void RenderVoxelChunk::setTransform(int index, const Matrix4d &matrix)
{
	this->transformHeap.matrices.set(index, matrix);
	this->transformHeapDirty = true;
}

void RenderVoxelChunk::freeTransform(int index)
{
	this->transformHeap.free(index);
}

int RenderVoxelChunk::findMaterialInstEntryIndex(const std::vector<RenderVoxelMaterialInstanceEntry> &entries, const Int3 &voxel)
{
	const auto iter = std::find_if(entries.begin(), entries.end(),
	                               [&voxel](const RenderVoxelMaterialInstanceEntry &entry) { return entry.voxel == voxel; });
	return (iter != entries.end()) ? static_cast<int>(iter - entries.begin()) : -1;
}

void RenderVoxelChunk::freeBuffers(Renderer &renderer)
{
	for (RenderMeshInstance &meshInst : this->meshInsts)
	{
		meshInst.freeBuffers(renderer);
	}

	for (RenderVoxelNonCombinedDrawCallEntry &entry : this->nonCombinedDrawCallEntries)
	{
		if (entry.transformBufferID >= 0)
		{
			renderer.freeUniformBuffer(entry.transformBufferID);
			entry.transformBufferID = -1;
		}
	}

	for (RenderVoxelDoorDrawCallsEntry &entry : this->doorDrawCallsEntries)
	{
		if (entry.transformBufferID >= 0)
		{
			renderer.freeUniformBuffer(entry.transformBufferID);
			entry.transformBufferID = -1;
		}
	}

	if (this->transformHeap.uniformBufferID >= 0)
	{
		renderer.freeUniformBuffer(this->transformHeap.uniformBufferID);
		this->transformHeap.uniformBufferID = -1;
	}

	for (std::vector<RenderVoxelMaterialInstanceEntry> *entries : { &this->doorMaterialInstEntries, &this->fadeMaterialInstEntries })
	{
		for (RenderVoxelMaterialInstanceEntry &entry : *entries)
		{
			if (entry.materialInstanceID >= 0)
			{
				renderer.freeMaterialInstance(entry.materialInstanceID);
				entry.materialInstanceID = -1;
			}
		}
	}
}

void RenderVoxelChunk::clear()
{
	Chunk::clear();
	this->meshInsts.clear();
	this->meshInstMappings.clear();
	this->combinedFaceDrawCallEntries.clear();
	this->combinedFaceDrawCallEntryCount = 0;
	this->nonCombinedDrawCallEntries.clear();
	this->doorDrawCallsEntries.clear();
	this->transformHeap.uniformBufferID = -1;
	this->transformHeap.pool.clear();
	this->transformHeapUsedCount = 0;
	this->transformHeapDirty = false;
	this->transformHeapFullLogged = false;
	this->doorMaterialInstEntries.clear();
	this->fadeMaterialInstEntries.clear();
}
