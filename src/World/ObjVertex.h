#ifndef OBJ_VERTEX_H
#define OBJ_VERTEX_H

// One vertex of a voxel mesh file: position, normal and texture coordinates.
struct ObjVertex
{
	double positionX, positionY, positionZ;
	double normalX, normalY, normalZ;
	double texCoordU, texCoordV;
};

#endif
