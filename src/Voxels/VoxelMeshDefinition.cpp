#include "VoxelMeshDefinition.h"

#include "debug/Debug.h"

VoxelMeshDefinition::VoxelMeshDefinition()
{
	this->facings.fill(VoxelFacing3D::PositiveX);
	this->hasFullCoverage.fill(false);
	this->textureSlotIndices.fill(-1);
	this->indicesListCount = 0;
	this->facingCount = 0;
	this->textureSlotIndexCount = 0;
}

bool VoxelMeshDefinition::isEmpty() const
{
	return this->rendererPositions.empty();
}

int VoxelMeshDefinition::getVertexCount() const
{
	return static_cast<int>(this->rendererPositions.size() / 3);
}

int VoxelMeshDefinition::findTextureSlotIndexWithFacing(VoxelFacing3D facing) const
{
	DebugAssert(this->textureSlotIndexCount >= this->facingCount);
	for (int i = 0; i < this->facingCount; i++)
	{
		if (this->facings[i] == facing)
		{
			return this->textureSlotIndices[i];
		}
	}

	return -1;
}

bool VoxelMeshDefinition::hasFullCoverageOfFacing(VoxelFacing3D facing) const
{
	DebugAssert(this->indicesListCount >= this->facingCount);
	for (int i = 0; i < this->facingCount; i++)
	{
		if (this->facings[i] == facing)
		{
			return this->hasFullCoverage[i];
		}
	}

	return false;
}

int VoxelMeshDefinition::findIndicesListIndexWithFacing(VoxelFacing3D facing) const
{
	DebugAssert(this->indicesListCount >= this->facingCount);
	for (int i = 0; i < this->facingCount; i++)
	{
		if (this->facings[i] == facing)
		{
			return i;
		}
	}

	return -1;
}

void VoxelMeshDefinition::addIndicesList(std::vector<int> &&indices)
{
	DebugAssert(this->indicesListCount < MAX_PARTS);
	this->indicesLists[this->indicesListCount] = std::move(indices);
	this->indicesListCount++;
}

void VoxelMeshDefinition::addFacing(VoxelFacing3D facing, bool fullCoverage)
{
	DebugAssert(this->facingCount < MAX_PARTS);
	this->facings[this->facingCount] = facing;
	this->hasFullCoverage[this->facingCount] = fullCoverage;
	this->facingCount++;
}

void VoxelMeshDefinition::addTextureSlotIndex(int textureSlotIndex)
{
	DebugAssert(this->textureSlotIndexCount < MAX_PARTS);
	this->textureSlotIndices[this->textureSlotIndexCount] = textureSlotIndex;
	this->textureSlotIndexCount++;
}
