#ifndef MESH_LIBRARY_UTILS_H
#define MESH_LIBRARY_UTILS_H

#include <optional>
#include <string>
#include <vector>

#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelFacing3D.h"

class MeshLibrary;

namespace MeshLibraryUtils
{
	const char *getVoxelTypeName(DovraVoxelType voxelType);
	const char *getFacingName(std::optional<VoxelFacing3D> facing); // "-" without one.

	// What the shape rules need of the library, one text per shortfall: every kind has its parts
	// (each face kind one part per face it draws, two diagonals, one door face), no facing twice in a
	// kind and at most six parts per kind.
	std::vector<std::string> findProblems(const MeshLibrary &meshLibrary);
}

#endif
