#ifndef LOCATION_MAIN_QUEST_DUNGEON_DEFINITION_H
#define LOCATION_MAIN_QUEST_DUNGEON_DEFINITION_H

#include "LocationMainQuestDungeonDefinitionType.h"

struct LocationMainQuestDungeonDefinition
{
	static constexpr int NAME_SIZE = 16;

	LocationMainQuestDungeonDefinitionType type = LocationMainQuestDungeonDefinitionType::Start;
	char mifName[NAME_SIZE] = {}; // Upper case.
};

#endif
