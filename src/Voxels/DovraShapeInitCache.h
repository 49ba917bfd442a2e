#ifndef DOVRA_SHAPE_INIT_CACHE_H
#define DOVRA_SHAPE_INIT_CACHE_H

#include "DovraVoxelType.h"
#include "VoxelFacing2D.h"

// What the level readers know about one classic voxel's shape before it becomes a shape definition.
struct DovraShapeInitCache
{
	double boxWidth, boxHeight, boxDepth; // Voxel units, each above 0.
	double boxYOffset; // Bottom of the box above the voxel's floor.
	double boxYRotation; // Radians about the vertical axis.
	DovraVoxelType voxelType;

	double raisedVTop, raisedVBottom; // Raised: texture v at the top and the bottom of the sides.
	VoxelFacing2D edgeFacing; // Edge: the side the edge covers.
	int diagonalType; // Diagonal: 0 or 1.
	bool edgeFlipped; // Edge: mirror u.

	DovraShapeInitCache()
	{
		this->boxWidth = 1.0;
		this->boxHeight = 1.0;
		this->boxDepth = 1.0;
		this->boxYOffset = 0.0;
		this->boxYRotation = 0.0;
		this->voxelType = DovraVoxelType::None;
		this->raisedVTop = 0.0;
		this->raisedVBottom = 1.0;
		this->edgeFacing = VoxelFacing2D::PositiveX;
		this->diagonalType = 0;
		this->edgeFlipped = false;
	}
};

#endif
