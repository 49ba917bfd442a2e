#ifndef MESH_UTILS_H
#define MESH_UTILS_H

#include "Voxels/VoxelShapeScaleType.h"

namespace MeshUtils
{
	// The height of a mesh vertex at y (voxel units) once the ceiling scale is applied.
	double getScaledVertexY(double y, VoxelShapeScaleType scaleType, double ceilingScale);
}

#endif
