#ifndef VOXEL_TRAITS_DEFINITION_H
#define VOXEL_TRAITS_DEFINITION_H

#include "DovraChasmType.h"
#include "DovraVoxelType.h"
#include "VoxelFacing2D.h"

// What kind of voxel this is for gameplay, with the few values some kinds carry. A default one is
// all zero: kind None.
struct VoxelTraitsDefinition
{
	struct Floor
	{
		bool isWildWallColored; // Drawn in the wild-wall colour on the wilderness automap.
	};

	struct TransparentWall
	{
		bool collides;
	};

	struct Edge
	{
		VoxelFacing2D facing;
		bool collides;
	};

	struct Chasm
	{
		DovraChasmType type;
	};

	DovraVoxelType type;
	Floor floor;
	TransparentWall transparentWall;
	Edge edge;
	Chasm chasm;

	VoxelTraitsDefinition();

	// For kinds without data of their own.
	void initGeneral(DovraVoxelType type);
	void initFloor(bool isWildWallColored);
	void initTransparentWall(bool collides);
	void initEdge(VoxelFacing2D facing, bool collides);
	void initChasm(DovraChasmType chasmType);

	bool hasType(DovraVoxelType type) const;
};

#endif
