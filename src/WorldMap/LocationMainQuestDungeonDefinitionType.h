#ifndef LOCATION_MAIN_QUEST_DUNGEON_DEFINITION_TYPE_H
#define LOCATION_MAIN_QUEST_DUNGEON_DEFINITION_TYPE_H

enum class LocationMainQuestDungeonDefinitionType
{
	Start = 0, // The start dungeon; centre province only.
	First = 1, // Location slot 33.
	Second = 2 // Location slot 32.
};

#endif
