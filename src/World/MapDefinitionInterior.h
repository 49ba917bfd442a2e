#ifndef MAP_DEFINITION_INTERIOR_H
#define MAP_DEFINITION_INTERIOR_H

#include <cstdint>
#include <optional>
#include <string>

#include "DovraInteriorType.h"

// What only an interior map has.
struct MapDefinitionInterior
{
	DovraInteriorType interiorType = DovraInteriorType::None;
	std::string displayName; // Empty for random dungeons.
	std::optional<uint16_t> entranceVoxelCode; // The voxel the interior was entered by; rates a shop's service.
};

#endif
