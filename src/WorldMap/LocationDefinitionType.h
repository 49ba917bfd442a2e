#ifndef LOCATION_DEFINITION_TYPE_H
#define LOCATION_DEFINITION_TYPE_H

enum class LocationDefinitionType
{
	City = 0,
	Dungeon = 1,
	MainQuestDungeon = 2
};

#endif
