#ifndef RENDER_VOXEL_COMBINED_FACE_VERTEX_BUFFER_H
#define RENDER_VOXEL_COMBINED_FACE_VERTEX_BUFFER_H

#include "Voxels/VoxelFacing3D.h"

// A quad of one shape's face part stretched to a rectangle of width x height voxels, shared by every combined
// face of that size, shape and facing in every chunk.
struct RenderVoxelCombinedFaceVertexBuffer
{
	int width = 0, height = 0; // In voxels.
	int shapeDefID = -1;
	VoxelFacing3D facing = VoxelFacing3D::PositiveX;
	int positionBufferID = -1;
	int normalBufferID = -1;
	int texCoordBufferID = -1;
};

#endif
