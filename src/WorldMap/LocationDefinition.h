#ifndef LOCATION_DEFINITION_H
#define LOCATION_DEFINITION_H

#include <optional>
#include <string>

#include "DovraCityType.h"
#include "LocationCityDefinition.h"
#include "LocationDefinitionType.h"
#include "LocationDungeonDefinition.h"
#include "LocationMainQuestDungeonDefinition.h"
#include "LocationMainQuestDungeonDefinitionType.h"

class BinaryAssetLibrary;
class CityDataFile;
class ExeData;
class WorldMapTerrain;

// One place of a province: a city, a dungeon or a main-quest dungeon, fixed at start-up.
class LocationDefinition
{
private:
	std::string name;
	int x, y; // In the province map.
	double latitude; // +1 at the top of the world map, -1 at the bottom.
	bool visibleByDefault;
	LocationDefinitionType type;
	LocationCityDefinition city;
	LocationDungeonDefinition dungeon;
	LocationMainQuestDungeonDefinition mainQuest;
public:
	LocationDefinition();

	void initCity(int localCityID, int provinceID, bool coastal, bool premade, DovraCityType cityType,
		const ExeData &exeData, const CityDataFile &cityData, const WorldMapTerrain &terrain);
	void initCity(int localCityID, int provinceID, bool coastal, bool premade, DovraCityType cityType,
		const BinaryAssetLibrary &binaryAssetLibrary);

	// One of the 14 ordinary dungeons (local dungeon 2 to 15, location slots 34 to 47).
	void initDungeon(int localDungeonID, int provinceID, const CityDataFile &cityData);

	// First and Second take local dungeon 1 and 0; Start takes none.
	void initMainQuestDungeon(const std::optional<int> &localDungeonID, int provinceID,
		LocationMainQuestDungeonDefinitionType type, const ExeData &exeData, const CityDataFile &cityData);
	void initMainQuestDungeon(const std::optional<int> &localDungeonID, int provinceID,
		LocationMainQuestDungeonDefinitionType type, const BinaryAssetLibrary &binaryAssetLibrary);

	const std::string &getName() const;
	int getScreenX() const;
	int getScreenY() const;
	double getLatitude() const;
	bool isVisibleByDefault() const;
	LocationDefinitionType getType() const;

	// Asking for the part of another type is fatal.
	const LocationCityDefinition &getCityDef() const;
	const LocationDungeonDefinition &getDungeonDef() const;
	const LocationMainQuestDungeonDefinition &getMainQuestDungeonDef() const;
};

#endif
