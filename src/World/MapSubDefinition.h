#ifndef MAP_SUB_DEFINITION_H
#define MAP_SUB_DEFINITION_H

#include "MapDefinitionInterior.h"
#include "MapDefinitionWild.h"
#include "MapType.h"

// The map-type-specific part of a map definition; a city has none.
struct MapSubDefinition
{
	MapType type = MapType::None;
	MapDefinitionInterior interior; // Meaningful for Interior.
	MapDefinitionWild wild; // Meaningful for Wilderness.
};

#endif
