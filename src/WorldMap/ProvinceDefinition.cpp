#include <algorithm>

#include "DovraLocationUtils.h"
#include "ProvinceDefinition.h"

#include "Assets/BinaryAssetLibrary.h"

#include "debug/Debug.h"

ProvinceDefinition::ProvinceDefinition()
{
	this->globalX = 0;
	this->globalY = 0;
	this->globalWidth = 0;
	this->globalHeight = 0;
	this->provinceID = -1;
	this->animatedDistantLand = false;
}

void ProvinceDefinition::init(int provinceID, const ExeData &exeData, const CityDataFile &cityData,
	const WorldMapTerrain &terrain)
{
	DebugAssertIndex(provinceID, DovraLocationUtils::PROVINCE_COUNT);
	const DovraProvinceData &province = cityData.getProvinceData(provinceID);
	this->name = province.name;
	this->globalX = province.globalX;
	this->globalY = province.globalY;
	this->globalWidth = province.globalW;
	this->globalHeight = province.globalH;
	this->provinceID = provinceID;
	this->animatedDistantLand = provinceID == 3;
	this->locations.clear();

	const auto &coastalCityList = exeData.cityGeneration.coastalCityList;
	for (int localCityID = 0; localCityID < DovraLocationUtils::CITY_COUNT; localCityID++)
	{
		// The list holds bytes, so a global ID above 255 is never coastal.
		const int globalCityID = localCityID + (provinceID * 32);
		const bool coastal = std::any_of(coastalCityList.begin(), coastalCityList.end(),
			[globalCityID](uint8_t id) { return static_cast<int>(id) == globalCityID; });
		const DovraCityType cityType = DovraLocationUtils::getCityType(localCityID);
		const bool premade = (provinceID == DovraLocationUtils::CENTER_PROVINCE_ID) && (localCityID == 0);

		LocationDefinition &location = this->locations.emplace_back();
		location.initCity(localCityID, provinceID, coastal, premade, cityType, exeData, cityData, terrain);
	}

	this->locations.emplace_back().initMainQuestDungeon(0, provinceID, LocationMainQuestDungeonDefinitionType::Second,
		exeData, cityData);
	this->locations.emplace_back().initMainQuestDungeon(1, provinceID, LocationMainQuestDungeonDefinitionType::First,
		exeData, cityData);

	for (int localDungeonID = 2; localDungeonID < 16; localDungeonID++)
	{
		this->locations.emplace_back().initDungeon(localDungeonID, provinceID, cityData);
	}

	if (provinceID == DovraLocationUtils::CENTER_PROVINCE_ID)
	{
		this->locations.emplace_back().initMainQuestDungeon(std::nullopt, provinceID,
			LocationMainQuestDungeonDefinitionType::Start, exeData, cityData);
	}
}

void ProvinceDefinition::init(int provinceID, const BinaryAssetLibrary &binaryAssetLibrary)
{
	this->init(provinceID, binaryAssetLibrary.getExeData(), binaryAssetLibrary.getCityDataFile(),
		binaryAssetLibrary.getWorldMapTerrain());
}

const std::string &ProvinceDefinition::getName() const
{
	return this->name;
}

Rect ProvinceDefinition::getGlobalRect() const
{
	return Rect(this->globalX, this->globalY, this->globalWidth, this->globalHeight);
}

int ProvinceDefinition::getProvinceID() const
{
	return this->provinceID;
}

bool ProvinceDefinition::hasAnimatedDistantLand() const
{
	return this->animatedDistantLand;
}

int ProvinceDefinition::getLocationCount() const
{
	return static_cast<int>(this->locations.size());
}

const LocationDefinition &ProvinceDefinition::getLocationDef(int index) const
{
	DebugAssertIndex(index, this->getLocationCount());
	return this->locations[index];
}
