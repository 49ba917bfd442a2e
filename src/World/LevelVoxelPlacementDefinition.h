#ifndef LEVEL_VOXEL_PLACEMENT_DEFINITION_H
#define LEVEL_VOXEL_PLACEMENT_DEFINITION_H

#include <vector>

#include "Math/Vector3i.h"

// The voxels of a level that carry one definition of some kind (lock, trigger, transition, building
// name, door, chasm), in the order added.
struct LevelVoxelPlacementDefinition
{
	int id; // Definition ID of the kind; for building names the building-name ID.
	std::vector<Int3> voxels;

	LevelVoxelPlacementDefinition(int id, const Int3 &voxel)
		: id(id), voxels { voxel } { }
};

using LevelLockPlacementDefinition = LevelVoxelPlacementDefinition;
using LevelTriggerPlacementDefinition = LevelVoxelPlacementDefinition;
using LevelTransitionPlacementDefinition = LevelVoxelPlacementDefinition;
using LevelBuildingNamePlacementDefinition = LevelVoxelPlacementDefinition;
using LevelDoorPlacementDefinition = LevelVoxelPlacementDefinition;
using LevelChasmPlacementDefinition = LevelVoxelPlacementDefinition;

#endif
