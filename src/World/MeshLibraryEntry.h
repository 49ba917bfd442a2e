#ifndef MESH_LIBRARY_ENTRY_H
#define MESH_LIBRARY_ENTRY_H

#include <optional>
#include <string>

#include "ObjFile.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelFacing3D.h"

// One voxel mesh part: the kind it belongs to, its geometry, its texture slot and, for parts that
// form a face of the voxel, that face.
struct MeshLibraryEntry
{
	DovraVoxelType voxelType;
	ObjFile obj;
	int textureSlotIndex;
	std::optional<VoxelFacing3D> facing;
	std::string filename; // Without folders; for messages and tools.

	MeshLibraryEntry()
	{
		this->voxelType = DovraVoxelType::None;
		this->textureSlotIndex = -1;
	}
};

#endif
