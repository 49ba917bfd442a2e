#ifndef COLLISION_SHAPE_DEFINITION_H
#define COLLISION_SHAPE_DEFINITION_H

#include "CollisionShapeType.h"

// The collision shape of a voxel shape. Height and y offset are in the voxel shape's own vertical units;
// the voxel shape's scale type turns them into world heights.
struct CollisionShapeDefinition
{
	struct Box
	{
		double width, height, depth; // Voxel units.
		double yOffset; // Bottom of the box inside the voxel.
		double yRotation; // Radians about +Y.
	};

	CollisionShapeType type;
	Box box;

	// The empty voxel's entry: no shape.
	CollisionShapeDefinition();

	// The sizes must be positive.
	void initBox(double width, double height, double depth, double yOffset, double yRotation);
};

#endif
