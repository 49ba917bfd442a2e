#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/BinaryAssetWriter.h"

#include "Assets/CityDataFile.h"
#include "Assets/ExeData.h"
#include "Assets/WorldMapTerrain.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceLibrary.h"
#include "WorldMap/WorldMapInstance.h"

#include "debug/Debug.h"

namespace
{
	constexpr uint8_t TEMPERATE = 251;

	// Province p covers x = 30p .. 30p + 30 (province 8: 240 .. 319) and y = 0 .. 100 (province 8: 0 .. 200),
	// so provinces 0 to 7 share their side borders. Location slot id sits at (10 + 9 id, 20 + 5 id) and is
	// named "P<p>L<id>"; province 1 slot 5 has the short name "Abc" and province 0 slot 31 none.
	std::array<DovraProvinceData, 9> makeProvinces()
	{
		std::array<DovraProvinceData, 9> provinces;
		for (int p = 0; p < 9; p++)
		{
			DovraProvinceData &province = provinces[p];
			province.name = "Province" + std::to_string(p);
			province.globalX = static_cast<uint16_t>(30 * p);
			province.globalY = 0;
			province.globalW = (p == 8) ? 79 : 30;
			province.globalH = (p == 8) ? 200 : 100;
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				DovraLocationData &location = province.getLocationData(id);
				location.name = "P" + std::to_string(p) + "L" + std::to_string(id);
				location.x = static_cast<uint16_t>(10 + (9 * id));
				location.y = static_cast<uint16_t>(20 + (5 * id));
			}
		}

		provinces[1].getLocationData(5).name = "Abc";
		provinces[0].getLocationData(31).name.clear();
		return provinces;
	}

	void fillExeData(ExeData &exeData)
	{
		auto &cityGen = exeData.cityGeneration;
		cityGen.coastalCityList.fill(1); // Global city 1 (province 0 city-state 1)...
		cityGen.coastalCityList[7] = 40; // ...and 40 (province 1 town 8).
		cityGen.cityTemplateFilenames = { "town%d.mif", "ctown%d.mif", "village%d.mif", "cvillage%d.mif", "city%d.mif", "ccity%d.mif" };
		for (int i = 0; i < 22; i++)
		{
			cityGen.startingPositions[i] = { static_cast<uint8_t>(i), static_cast<uint8_t>(100 + i) };
		}

		for (int i = 0; i < 8; i++)
		{
			cityGen.reservedBlockLists[i] = { static_cast<uint8_t>(i + 1) };
		}

		auto &locations = exeData.locations;
		locations.locationTypes = { "City-State", "Town", "Village", "Dungeon", "A very long type name" };
		locations.locationTypesLowercase = { "city-state", "town", "village", "dungeon", "x" };
		locations.centerProvinceCityMifName = "center.mif";
		locations.startDungeonName = "Start Dungeon";
		locations.startDungeonMifName = "start.mif";
	}

	// Sets the pixel that a global point's climate is read from (the original reads 12 bytes early).
	void setClimatePixel(std::vector<uint8_t> &pixels, int index, uint8_t value)
	{
		pixels[(index - 12 + 64000) % 64000] = value;
	}

	struct ProvinceFixture
	{
		ExeData exeData;
		CityDataFile cityData;
		WorldMapTerrain terrain;

		explicit ProvinceFixture(std::vector<uint8_t> pixels)
		{
			fillExeData(this->exeData);
			const std::string cityBytes = TestKit::BinaryAssetWriter::writeCityData(makeProvinces());
			EXPECT_TRUE(this->cityData.initFromBytes("CITYDATA.65",
				Span<const std::byte>(reinterpret_cast<const std::byte*>(cityBytes.data()), static_cast<int>(cityBytes.size()))));
			std::istringstream stream(TestKit::BinaryAssetWriter::writeTerrainImg(pixels));
			EXPECT_TRUE(this->terrain.initFromStream("TERRAIN.IMG", stream));
		}
	};

	std::vector<uint8_t> makeTerrain()
	{
		std::vector<uint8_t> pixels(64000, TEMPERATE);
		setClimatePixel(pixels, (17 * 320) + 63, 249); // Province 2 slot 3: global (63, 17), mountain.

		// Province 2 slot 4: global (64, 20) has no climate; the search looks below, above, right, left.
		const int i = (20 * 320) + 64;
		setClimatePixel(pixels, i, 248);
		setClimatePixel(pixels, i + 320, 248);
		setClimatePixel(pixels, i - 320, 252);
		setClimatePixel(pixels, i + 1, 249);
		return pixels;
	}
}

TEST(ProvinceLibrary, SyntheticProvincesHaveTheirLocationsInOrder)
{
	ProvinceFixture fixture(makeTerrain());
	ProvinceLibrary library;
	library.init(fixture.exeData, fixture.cityData, fixture.terrain);
	ASSERT_EQ(library.getDefinitionCount(), 9);

	for (int p = 0; p < 9; p++)
	{
		const ProvinceDefinition &province = library.getDefinition(p);
		EXPECT_EQ(province.getProvinceID(), p);
		EXPECT_EQ(province.getName(), "Province" + std::to_string(p));
		EXPECT_EQ(province.hasAnimatedDistantLand(), p == 3);
		ASSERT_EQ(province.getLocationCount(), (p == 8) ? 49 : 48);

		for (int i = 0; i < 32; i++)
		{
			const LocationDefinition &location = province.getLocationDef(i);
			ASSERT_EQ(location.getType(), LocationDefinitionType::City);
			EXPECT_EQ(location.getCityDef().cityType, (i < 8) ? DovraCityType::CityState : ((i < 16) ? DovraCityType::Town : DovraCityType::Village));
			EXPECT_EQ(location.getCityDef().blocksPerSide, (i < 8) ? 6 : ((i < 16) ? 5 : 4));
			const int globalCityID = i + (p * 32);
			EXPECT_EQ(location.getCityDef().mainQuestTempleOverride.has_value(), (globalCityID == 2) || (globalCityID == 224)) << globalCityID;
			EXPECT_EQ(location.getCityDef().premade, (p == 8) && (i == 0));
		}

		EXPECT_EQ(province.getLocationDef(32).getMainQuestDungeonDef().type, LocationMainQuestDungeonDefinitionType::Second);
		EXPECT_EQ(province.getLocationDef(32).getName(), "P" + std::to_string(p) + "L32");
		EXPECT_EQ(province.getLocationDef(33).getMainQuestDungeonDef().type, LocationMainQuestDungeonDefinitionType::First);
		EXPECT_EQ(province.getLocationDef(33).getName(), "P" + std::to_string(p) + "L33");
		for (int i = 34; i < 48; i++)
		{
			EXPECT_EQ(province.getLocationDef(i).getType(), LocationDefinitionType::Dungeon);
			EXPECT_EQ(province.getLocationDef(i).getName(), "P" + std::to_string(p) + "L" + std::to_string(i));
			EXPECT_FALSE(province.getLocationDef(i).isVisibleByDefault());
		}
	}

	const LocationDefinition &start = library.getDefinition(8).getLocationDef(48);
	EXPECT_EQ(start.getName(), "Start Dungeon");
	EXPECT_EQ(start.getMainQuestDungeonDef().type, LocationMainQuestDungeonDefinitionType::Start);
	EXPECT_STREQ(start.getMainQuestDungeonDef().mifName, "START.MIF");
	EXPECT_EQ(start.getScreenX(), 0);
	EXPECT_EQ(start.getLatitude(), 0.0);

	EXPECT_EQ(library.getDefinition(2).getLocationDef(22).getCityDef().mainQuestTempleOverride.has_value(), false);
	const auto &override224 = *library.getDefinition(7).getLocationDef(0).getCityDef().mainQuestTempleOverride;
	EXPECT_EQ(override224.modifier, 2);
	EXPECT_EQ(override224.suffixIndex, 8);
	EXPECT_EQ(override224.buildingNameID, 32);
	const auto &override2 = *library.getDefinition(0).getLocationDef(2).getCityDef().mainQuestTempleOverride;
	EXPECT_EQ(override2.modifier, 1);
	EXPECT_EQ(override2.suffixIndex, 7);
	EXPECT_EQ(override2.buildingNameID, 23);
}

TEST(ProvinceLibrary, CitySeedsClimateAndTemplatesAreHandChecked)
{
	ProvinceFixture fixture(makeTerrain());
	ProvinceLibrary library;
	library.init(fixture.exeData, fixture.cityData, fixture.terrain);

	// Province 2 (rect 60, 0, 30, 100) slot 3 at (37, 35): global (60 + 37 * 9 / 100, 35 * 50 / 100) = (63, 17).
	const LocationDefinition &city = library.getDefinition(2).getLocationDef(3);
	const LocationCityDefinition &cityDef = city.getCityDef();
	EXPECT_EQ(city.getName(), "P2L3");
	EXPECT_TRUE(city.isVisibleByDefault());
	EXPECT_DOUBLE_EQ(city.getLatitude(), 0.83);
	EXPECT_EQ(cityDef.citySeed, 2424867u); // (37 << 16) | 35
	EXPECT_EQ(cityDef.wildSeed, 860631632u); // "P2L3" little-endian
	EXPECT_EQ(cityDef.provinceSeed, 7864320u); // ((60 << 16) | 0) * 2
	EXPECT_EQ(cityDef.rulerSeed, 1114175u); // (17 << 16) | 63
	EXPECT_EQ(cityDef.skySeed, 8257570u); // ((63 << 16) + 17) * 2
	EXPECT_TRUE(cityDef.rulerIsMale); // 63 & 3
	EXPECT_EQ(cityDef.climateType, DovraClimateType::Mountain);
	EXPECT_STREQ(cityDef.typeName, "City-State");
	EXPECT_STREQ(cityDef.typeNameLower, "city-state");
	EXPECT_EQ(library.getDefinition(2).getLocationDef(4).getCityDef().climateType, DovraClimateType::Desert);
	EXPECT_EQ(library.getDefinition(2).getLocationDef(5).getCityDef().climateType, DovraClimateType::Temperate);

	EXPECT_EQ(library.getDefinition(1).getLocationDef(5).getCityDef().wildSeed, 0u);
	EXPECT_FALSE(library.getDefinition(0).getLocationDef(31).isVisibleByDefault());

	// Template file, reserved list and block origin per city kind.
	const struct
	{
		int province, slot;
		const char *mifName;
		int reservedList, startingPosition;
		bool coastal;
	} cases[] =
	{
		{ 0, 0, "CITY1.MIF", 0, 14, false }, // inland city-state, global 0: template 0
		{ 0, 1, "CCITY2.MIF", 6, 20, true }, // coastal city-state, global 1: template 1 of 3
		{ 1, 8, "CTOWN1.MIF", 5, 5, true }, // coastal town, global 40: template 0 of 2
		{ 1, 9, "TOWN2.MIF", 1, 1, false }, // inland town, global 41: template 1 of 5
		{ 1, 20, "VILLAGE3.MIF", 2, 9, false }, // inland village, global 52: template 2
		{ 8, 0, "CENTER.MIF", 1, 15, false }, // premade, global 256: template 1
	};

	for (const auto &c : cases)
	{
		const LocationCityDefinition &def = library.getDefinition(c.province).getLocationDef(c.slot).getCityDef();
		EXPECT_STREQ(def.mifName, c.mifName) << c.province << " " << c.slot;
		EXPECT_EQ(def.coastal, c.coastal);
		EXPECT_EQ(def.reservedBlocks, &fixture.exeData.cityGeneration.reservedBlockLists[c.reservedList]) << c.mifName;
		EXPECT_EQ(def.blockOriginX, c.startingPosition) << c.mifName;
		EXPECT_EQ(def.blockOriginY, 100 + c.startingPosition) << c.mifName;
	}

	EXPECT_TRUE(library.getDefinition(8).getLocationDef(0).getCityDef().palaceIsMainQuestDungeon);
	EXPECT_FALSE(library.getDefinition(7).getLocationDef(0).getCityDef().palaceIsMainQuestDungeon);

	// Dungeon seeds: NOT(rotl(p + (x | y << 16), 5)); province 2 slot 32 is (298, 180), slot 33 (307, 185).
	EXPECT_STREQ(library.getDefinition(2).getLocationDef(32).getMainQuestDungeonDef().mifName, "39174703.MIF");
	EXPECT_STREQ(library.getDefinition(2).getLocationDef(33).getMainQuestDungeonDef().mifName, "39069842.MIF");
	EXPECT_EQ(DovraLocationUtils::getDungeonSeed(0, 2, fixture.cityData.getProvinceData(2)), 3917470335u);
	const LocationDungeonDefinition &dungeon = library.getDefinition(2).getLocationDef(34).getDungeonDef();
	EXPECT_EQ(dungeon.seed, DovraLocationUtils::getDungeonSeed(2, 2, fixture.cityData.getProvinceData(2)));
	EXPECT_EQ(dungeon.widthChunkCount, 2);
	EXPECT_EQ(dungeon.heightChunkCount, 1);
}

TEST(WorldMapInstance, StartsFromTheDefinitions)
{
	ProvinceFixture fixture(makeTerrain());
	ProvinceLibrary library;
	library.init(fixture.exeData, fixture.cityData, fixture.terrain);
	WorldMapInstance worldMap;
	worldMap.init(library);
	ASSERT_EQ(worldMap.getProvinceCount(), 9);
	EXPECT_EQ(worldMap.getProvinceInstance(8).getLocationCount(), 49);

	ProvinceInstance &province = worldMap.getProvinceInstance(0);
	EXPECT_TRUE(province.getLocationInstance(0).isVisible());
	EXPECT_FALSE(province.getLocationInstance(31).isVisible()); // No name.
	EXPECT_FALSE(province.getLocationInstance(40).isVisible()); // Dungeons start hidden.

	LocationInstance &location = province.getLocationInstance(40);
	const LocationDefinition &locationDef = library.getDefinition(0).getLocationDef(40);
	EXPECT_EQ(location.getLocationDefIndex(), 40);
	EXPECT_EQ(location.getName(locationDef), "P0L40");
	location.setNameOverride("Renamed");
	location.setVisible(true);
	EXPECT_EQ(location.getName(locationDef), "Renamed");

	// A new game starts over.
	worldMap.init(library);
	EXPECT_FALSE(worldMap.getProvinceInstance(0).getLocationInstance(40).isVisible());
	EXPECT_FALSE(worldMap.getProvinceInstance(0).getLocationInstance(40).hasNameOverride());
}

TEST(DovraLocationUtils, MifNamesQuartersAndClimateSearch)
{
	EXPECT_EQ(DovraLocationUtils::getMainQuestDungeonMifName(4294967295u), "42949672.MIF");
	EXPECT_EQ(DovraLocationUtils::getMainQuestDungeonMifName(7u), "7.MIF");

	ProvinceFixture fixture(std::vector<uint8_t>(64000, 248));
	const struct
	{
		Int2 point;
		int quarter;
	} cases[] =
	{
		{ Int2(30, 10), 1 }, // shared border of provinces 0 and 1: the lower one, east half
		{ Int2(31, 60), 6 }, // province 1, west half, south half
		{ Int2(0, 0), 0 },
		{ Int2(319, 200), 35 },
	};

	for (const auto &c : cases)
	{
		EXPECT_EQ(DovraLocationUtils::getGlobalQuarter(c.point, fixture.cityData), c.quarter) << c.point.x << ", " << c.point.y;
	}

	// A picture without any climate falls back to temperate after the whole search.
	EXPECT_EQ(DovraLocationUtils::getClimateType(Int2(100, 100), fixture.terrain), DovraClimateType::Temperate);
}

TEST(DovraLocationUtilsDeathTest, FatalCases)
{
	Debug::setMessageBoxEnabled(false);
	ProvinceFixture fixture(std::vector<uint8_t>(64000, 0));
	EXPECT_EXIT(DovraLocationUtils::getDungeonSeed(16, 0, fixture.cityData.getProvinceData(0)), testing::ExitedWithCode(1),
		"Index '16' out of bounds.");
	EXPECT_EXIT(DovraLocationUtils::getCityType(32), testing::ExitedWithCode(1), "Unhandled return: 32");
	EXPECT_EXIT(DovraLocationUtils::getGlobalQuarter(Int2(0, 150), fixture.cityData), testing::ExitedWithCode(1),
		"No matching province for global point \\(0, 150\\).");
	EXPECT_EXIT(DovraLocationUtils::getClimateType(Int2(5, 5), fixture.terrain), testing::ExitedWithCode(1),
		"Unhandled return: 0");
	EXPECT_EXIT({ ProvinceLibrary library; library.getDefinition(9); }, testing::ExitedWithCode(1), "Index '9' out of bounds.");
	EXPECT_EXIT({ LocationDefinition location; location.initDungeon(2, 0, fixture.cityData); location.getCityDef(); },
		testing::ExitedWithCode(1), "Assertion failed: this->type == LocationDefinitionType::City");
}
