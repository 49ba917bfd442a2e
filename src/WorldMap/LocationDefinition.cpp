#include <cctype>
#include <algorithm>
#include <cstring>

#include "DovraLocationUtils.h"
#include "LocationDefinition.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Math/Rect.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// Keeps at most size - 1 characters and always terminates.
	template<size_t N>
	void copyName(char (&destination)[N], const std::string &source)
	{
		const size_t length = std::min(source.size(), N - 1);
		std::memcpy(destination, source.data(), length);
		std::memset(destination + length, 0, N - length);
	}

	Rect getProvinceRect(const DovraProvinceData &province)
	{
		return Rect(province.globalX, province.globalY, province.globalW, province.globalH);
	}

	double makeLatitude(const Int2 &globalPoint)
	{
		return (100.0 - static_cast<double>(globalPoint.y)) / 100.0;
	}

	const DovraProvinceData &getProvince(const CityDataFile &cityData, int provinceID)
	{
		DebugAssertIndex(provinceID, DovraLocationUtils::PROVINCE_COUNT);
		return cityData.getProvinceData(provinceID);
	}
}

LocationDefinition::LocationDefinition()
{
	this->x = 0;
	this->y = 0;
	this->latitude = 0.0;
	this->visibleByDefault = false;
	this->type = LocationDefinitionType::City;
}

void LocationDefinition::initCity(int localCityID, int provinceID, bool coastal, bool premade, DovraCityType cityType,
	const ExeData &exeData, const CityDataFile &cityData, const WorldMapTerrain &terrain)
{
	const DovraProvinceData &province = getProvince(cityData, provinceID);
	const DovraLocationData &location = province.getLocationData(localCityID);
	const Rect provinceRect = getProvinceRect(province);
	const Int2 localPoint(location.x, location.y);
	const Int2 globalPoint = DovraLocationUtils::makeGlobalPoint(localPoint, provinceRect);

	this->name = location.name;
	this->x = location.x;
	this->y = location.y;
	this->latitude = makeLatitude(globalPoint);
	this->visibleByDefault = !this->name.empty();
	this->type = LocationDefinitionType::City;

	const int globalCityID = localCityID + (provinceID * 32);
	const int templateCount = coastal ? ((cityType == DovraCityType::CityState) ? 3 : 2) : 5;
	const int templateID = globalCityID % templateCount;

	LocationCityDefinition &cityDef = this->city;
	cityDef = LocationCityDefinition();
	cityDef.cityType = cityType;

	const int cityTypeIndex = static_cast<int>(cityType);
	DebugAssertIndex(cityTypeIndex, static_cast<int>(exeData.locations.locationTypes.size()));
	copyName(cityDef.typeName, exeData.locations.locationTypes[cityTypeIndex]);
	copyName(cityDef.typeNameLower, exeData.locations.locationTypesLowercase[cityTypeIndex]);

	std::string mifName;
	if (premade)
	{
		mifName = exeData.locations.centerProvinceCityMifName;
	}
	else
	{
		int templateFilenameIndex = 0;
		switch (cityType)
		{
		case DovraCityType::Town:
			templateFilenameIndex = coastal ? 1 : 0;
			break;
		case DovraCityType::Village:
			templateFilenameIndex = coastal ? 3 : 2;
			break;
		case DovraCityType::CityState:
			templateFilenameIndex = coastal ? 5 : 4;
			break;
		}

		mifName = String::replace(exeData.cityGeneration.cityTemplateFilenames[templateFilenameIndex], "%d",
			std::to_string(templateID + 1));
	}

	copyName(cityDef.mifName, String::toUppercase(mifName));

	const uint32_t unsignedProvinceID = static_cast<uint32_t>(provinceID);
	cityDef.citySeed = (static_cast<uint32_t>(location.x) << 16) | static_cast<uint32_t>(location.y);
	if (this->name.size() >= 4)
	{
		const auto byteAt = [this](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(this->name[i])); };
		cityDef.wildSeed = byteAt(0) | (byteAt(1) << 8) | (byteAt(2) << 16) | (byteAt(3) << 24);
	}

	cityDef.provinceSeed = ((static_cast<uint32_t>(province.globalX) << 16) | province.globalY) * unsignedProvinceID;
	cityDef.rulerSeed = (static_cast<uint32_t>(globalPoint.y) << 16) | static_cast<uint32_t>(globalPoint.x);
	cityDef.skySeed = ((static_cast<uint32_t>(globalPoint.x) << 16) + static_cast<uint32_t>(globalPoint.y)) * unsignedProvinceID;
	cityDef.climateType = DovraLocationUtils::getClimateType(globalPoint, terrain);

	const int reservedListIndex = coastal ? (templateID + 5) : templateID;
	DebugAssertIndex(reservedListIndex, static_cast<int>(exeData.cityGeneration.reservedBlockLists.size()));
	cityDef.reservedBlocks = &exeData.cityGeneration.reservedBlockLists[reservedListIndex];

	int startingPositionIndex = 0;
	switch (cityType)
	{
	case DovraCityType::Town:
		startingPositionIndex = reservedListIndex;
		break;
	case DovraCityType::Village:
		startingPositionIndex = coastal ? (templateID + 12) : (templateID + 7);
		break;
	case DovraCityType::CityState:
		startingPositionIndex = coastal ? (templateID + 19) : (templateID + 14);
		break;
	}

	DebugAssertIndex(startingPositionIndex, static_cast<int>(exeData.cityGeneration.startingPositions.size()));
	const auto &startingPosition = exeData.cityGeneration.startingPositions[startingPositionIndex];
	cityDef.blockOriginX = startingPosition.first;
	cityDef.blockOriginY = startingPosition.second;

	if (globalCityID == 2)
	{
		cityDef.mainQuestTempleOverride = LocationCityMainQuestTempleOverride { 1, 7, 23 };
	}
	else if (globalCityID == 224)
	{
		cityDef.mainQuestTempleOverride = LocationCityMainQuestTempleOverride { 2, 8, 32 };
	}

	cityDef.blocksPerSide = 6 - cityTypeIndex;
	cityDef.coastal = coastal;
	cityDef.premade = premade;
	cityDef.rulerIsMale = (globalPoint.x & 3) != 0;
	cityDef.palaceIsMainQuestDungeon = (provinceID == DovraLocationUtils::CENTER_PROVINCE_ID) && (localCityID == 0);
}

void LocationDefinition::initCity(int localCityID, int provinceID, bool coastal, bool premade, DovraCityType cityType,
	const BinaryAssetLibrary &binaryAssetLibrary)
{
	this->initCity(localCityID, provinceID, coastal, premade, cityType, binaryAssetLibrary.getExeData(),
		binaryAssetLibrary.getCityDataFile(), binaryAssetLibrary.getWorldMapTerrain());
}

void LocationDefinition::initDungeon(int localDungeonID, int provinceID, const CityDataFile &cityData)
{
	const DovraProvinceData &province = getProvince(cityData, provinceID);
	DebugAssert(localDungeonID >= 2);
	const DovraLocationData &location = province.getLocationData(34 + (localDungeonID - 2));
	const Int2 globalPoint = DovraLocationUtils::makeGlobalPoint(Int2(location.x, location.y), getProvinceRect(province));

	this->name = location.name;
	this->x = location.x;
	this->y = location.y;
	this->latitude = makeLatitude(globalPoint);
	this->visibleByDefault = false;
	this->type = LocationDefinitionType::Dungeon;
	this->dungeon = LocationDungeonDefinition();
	this->dungeon.seed = DovraLocationUtils::getDungeonSeed(localDungeonID, provinceID, province);
	this->dungeon.widthChunkCount = 2;
	this->dungeon.heightChunkCount = 1;
}

void LocationDefinition::initMainQuestDungeon(const std::optional<int> &localDungeonID, int provinceID,
	LocationMainQuestDungeonDefinitionType type, const ExeData &exeData, const CityDataFile &cityData)
{
	const DovraProvinceData &province = getProvince(cityData, provinceID);
	std::string mifName;
	if (type == LocationMainQuestDungeonDefinitionType::Start)
	{
		this->name = exeData.locations.startDungeonName;
		this->x = 0;
		this->y = 0;
		this->latitude = 0.0;
		mifName = exeData.locations.startDungeonMifName;
	}
	else
	{
		DebugAssert(localDungeonID.has_value());
		const int dungeonID = *localDungeonID;
		DebugAssertIndex(dungeonID, 2);
		const DovraLocationData &location = province.getLocationData(32 + dungeonID);
		const Int2 globalPoint = DovraLocationUtils::makeGlobalPoint(Int2(location.x, location.y), getProvinceRect(province));
		this->name = location.name;
		this->x = location.x;
		this->y = location.y;
		this->latitude = makeLatitude(globalPoint);
		mifName = DovraLocationUtils::getMainQuestDungeonMifName(DovraLocationUtils::getDungeonSeed(dungeonID, provinceID, province));
	}

	this->visibleByDefault = false;
	this->type = LocationDefinitionType::MainQuestDungeon;
	this->mainQuest = LocationMainQuestDungeonDefinition();
	this->mainQuest.type = type;
	copyName(this->mainQuest.mifName, String::toUppercase(mifName));
}

void LocationDefinition::initMainQuestDungeon(const std::optional<int> &localDungeonID, int provinceID,
	LocationMainQuestDungeonDefinitionType type, const BinaryAssetLibrary &binaryAssetLibrary)
{
	this->initMainQuestDungeon(localDungeonID, provinceID, type, binaryAssetLibrary.getExeData(),
		binaryAssetLibrary.getCityDataFile());
}

const std::string &LocationDefinition::getName() const
{
	return this->name;
}

int LocationDefinition::getScreenX() const
{
	return this->x;
}

int LocationDefinition::getScreenY() const
{
	return this->y;
}

double LocationDefinition::getLatitude() const
{
	return this->latitude;
}

bool LocationDefinition::isVisibleByDefault() const
{
	return this->visibleByDefault;
}

LocationDefinitionType LocationDefinition::getType() const
{
	return this->type;
}

const LocationCityDefinition &LocationDefinition::getCityDef() const
{
	DebugAssert(this->type == LocationDefinitionType::City);
	return this->city;
}

const LocationDungeonDefinition &LocationDefinition::getDungeonDef() const
{
	DebugAssert(this->type == LocationDefinitionType::Dungeon);
	return this->dungeon;
}

const LocationMainQuestDungeonDefinition &LocationDefinition::getMainQuestDungeonDef() const
{
	DebugAssert(this->type == LocationDefinitionType::MainQuestDungeon);
	return this->mainQuest;
}
