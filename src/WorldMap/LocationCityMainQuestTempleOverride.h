#ifndef LOCATION_CITY_MAIN_QUEST_TEMPLE_OVERRIDE_H
#define LOCATION_CITY_MAIN_QUEST_TEMPLE_OVERRIDE_H

// The fixed name of one temple in a city the main quest visits.
struct LocationCityMainQuestTempleOverride
{
	int modifier; // Temple kind 0 to 2.
	int suffixIndex; // Into that kind's suffix list.
	int buildingNameID; // Whose text is replaced.
};

#endif
