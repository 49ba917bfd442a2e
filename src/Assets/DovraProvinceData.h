#ifndef DOVRA_PROVINCE_DATA_H
#define DOVRA_PROVINCE_DATA_H

#include <array>
#include <cstdint>
#include <string>

#include "DovraLocationData.h"

// One province block of CITYDATA.65. A location ID is the record's position in the block: 0-7 city-states,
// 8-15 towns, 16-31 villages, 32-33 the main-quest dungeons, 34-47 the other dungeons.
struct DovraProvinceData
{
	static constexpr int CITY_STATE_COUNT = 8;
	static constexpr int TOWN_COUNT = 8;
	static constexpr int VILLAGE_COUNT = 16;
	static constexpr int MAIN_QUEST_DUNGEON_COUNT = 2;
	static constexpr int DUNGEON_COUNT = 14;
	static constexpr int LOCATION_COUNT = 48;

	std::string name;
	uint16_t globalX = 0;
	uint16_t globalY = 0;
	uint16_t globalW = 0;
	uint16_t globalH = 0;
	std::array<DovraLocationData, CITY_STATE_COUNT> cityStates;
	std::array<DovraLocationData, TOWN_COUNT> towns;
	std::array<DovraLocationData, VILLAGE_COUNT> villages;
	std::array<DovraLocationData, MAIN_QUEST_DUNGEON_COUNT> mainQuestDungeons;
	std::array<DovraLocationData, DUNGEON_COUNT> dungeons;

	// An ID above 47 is logged and answered with city-state 0; a negative ID fails the index assertion.
	const DovraLocationData &getLocationData(int locationID) const;
	DovraLocationData &getLocationData(int locationID);
};

#endif
