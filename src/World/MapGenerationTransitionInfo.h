#ifndef MAP_GENERATION_TRANSITION_INFO_H
#define MAP_GENERATION_TRANSITION_INFO_H

#include <optional>

#include "DovraInteriorType.h"
#include "TransitionType.h"

// What the level reader learned about one transition voxel or flat before its definition is made.
struct MapGenerationTransitionInfo
{
	TransitionType type = TransitionType::None;
	std::optional<DovraInteriorType> interiorType; // EnterInterior.
	std::optional<int> menuID; // The *MENU entry whose texture the voxel has.
	std::optional<bool> isLevelUp; // InteriorLevelChange.
};

#endif
