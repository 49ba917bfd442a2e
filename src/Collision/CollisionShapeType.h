#ifndef COLLISION_SHAPE_TYPE_H
#define COLLISION_SHAPE_TYPE_H

enum class CollisionShapeType
{
	None = -1, // The empty voxel's entry.
	Box = 0
};

#endif
