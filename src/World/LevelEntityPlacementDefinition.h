#ifndef LEVEL_ENTITY_PLACEMENT_DEFINITION_H
#define LEVEL_ENTITY_PLACEMENT_DEFINITION_H

#include <vector>

#include "Math/Vector2f.h"

// Where one entity definition stands in a level: points (x, z) in voxel units, in the order added.
struct LevelEntityPlacementDefinition
{
	int id; // Entity definition ID.
	std::vector<Double2> positions;

	LevelEntityPlacementDefinition(int id, const Double2 &position)
		: id(id), positions { position } { }
};

#endif
