#ifndef VOXEL_SHAPE_DEFINITION_H
#define VOXEL_SHAPE_DEFINITION_H

#include "DovraShapeInitCache.h"
#include "VoxelMeshDefinition.h"
#include "VoxelShapeScaleType.h"
#include "VoxelShapeType.h"

class MeshLibrary;

struct VoxelBoxShapeDefinition
{
	double width, height, depth, yOffset, yRotation;
};

// A voxel's box dimensions, render mesh and the rules that neighbouring systems read from its kind.
struct VoxelShapeDefinition
{
	VoxelShapeType type;
	VoxelBoxShapeDefinition box;
	VoxelMeshDefinition mesh;
	VoxelShapeScaleType scaleType;
	bool allowsBackFaces;
	bool allowsAdjacentDoorFaces;
	bool enablesNeighborGeometry;
	bool allowsAdjacentFaceCombining;
	bool isContextSensitive;
	bool isElevatedPlatform;
	bool isChasm;

	VoxelShapeDefinition();

	// Builds the box and copies the kind's mesh parts from the mesh library, shaped by the cache.
	void initBoxFromClassic(const DovraShapeInitCache &shapeInitCache, VoxelShapeScaleType scaleType, double ceilingScale,
		const MeshLibrary &meshLibrary);

	// The same with the process-wide mesh library.
	void initBoxFromClassic(const DovraShapeInitCache &shapeInitCache, VoxelShapeScaleType scaleType, double ceilingScale);
};

#endif
