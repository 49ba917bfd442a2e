#ifndef PROVINCE_DEFINITION_H
#define PROVINCE_DEFINITION_H

#include <string>
#include <vector>

#include "LocationDefinition.h"

#include "Math/Rect.h"

class BinaryAssetLibrary;
class CityDataFile;
class ExeData;
class WorldMapTerrain;

// One province and its locations: 8 city-states, 8 towns, 16 villages, the main-quest slots 32 and 33,
// 14 dungeons and, in the centre province only, the start dungeon last.
class ProvinceDefinition
{
private:
	std::vector<LocationDefinition> locations;
	std::string name;
	int globalX, globalY, globalWidth, globalHeight;
	int provinceID;
	bool animatedDistantLand;
public:
	ProvinceDefinition();

	void init(int provinceID, const ExeData &exeData, const CityDataFile &cityData, const WorldMapTerrain &terrain);
	void init(int provinceID, const BinaryAssetLibrary &binaryAssetLibrary);

	const std::string &getName() const;
	Rect getGlobalRect() const;
	int getProvinceID() const;
	bool hasAnimatedDistantLand() const;
	int getLocationCount() const;

	// An index outside the list is fatal.
	const LocationDefinition &getLocationDef(int index) const;
};

#endif
