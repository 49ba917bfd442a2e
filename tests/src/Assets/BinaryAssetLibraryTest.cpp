#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/BinaryAssetLibrary.h"
#include "debug/Debug.h"
#include "kit/GameWorldStatusTexts.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TestPatterns.h"

namespace
{
	class BinaryAssetLibraryTest : public testing::Test
	{
	protected:
		TestKit::SyntheticInstallation installation;
		TestKit::MountedInstallation mounted;

		void SetUp() override { Debug::setMessageBoxEnabled(false); }

		void mount(bool floppyVersion)
		{
			std::string error;
			ASSERT_TRUE(this->mounted.mount(this->installation, true, floppyVersion, &error)) << error;
		}

		// A fresh library loaded from the mounted installation, with the log lines of init.
		std::unique_ptr<BinaryAssetLibrary> load(bool floppyVersion, std::string *outLog)
		{
			auto library = std::make_unique<BinaryAssetLibrary>();
			*outLog = TestKit::captureStderr([&]() { library->init(floppyVersion); });
			return library;
		}
	};

	void expectSpellsAsWritten(const SpellsG &spellsG, const std::array<SpellsGEntry, 128> &expected)
	{
		for (int i = 0; i < SpellsG::SPELL_COUNT; i++)
		{
			const SpellsGEntry &actual = spellsG.entries[i];
			EXPECT_EQ(actual.words0, expected[i].words0) << i;
			EXPECT_EQ(actual.bytes36, expected[i].bytes36) << i;
			EXPECT_EQ(actual.word39, expected[i].word39) << i;
			EXPECT_EQ(actual.bytes41, expected[i].bytes41) << i;
			EXPECT_EQ(actual.word50, expected[i].word50) << i;
			EXPECT_EQ(actual.name, expected[i].name) << i;
			EXPECT_EQ(actual.byte84, expected[i].byte84) << i;
		}
	}

	void expectProvincesAsWritten(const CityDataFile &cityData, const std::array<DovraProvinceData, 9> &expected)
	{
		for (int p = 0; p < CityDataFile::PROVINCE_COUNT; p++)
		{
			const DovraProvinceData &actual = cityData.getProvinceData(p);
			EXPECT_EQ(actual.name, expected[p].name) << p;
			EXPECT_EQ(actual.globalX, expected[p].globalX) << p;
			EXPECT_EQ(actual.globalY, expected[p].globalY) << p;
			EXPECT_EQ(actual.globalW, expected[p].globalW) << p;
			EXPECT_EQ(actual.globalH, expected[p].globalH) << p;
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				const DovraLocationData &location = actual.getLocationData(id);
				const DovraLocationData &expectedLocation = expected[p].getLocationData(id);
				EXPECT_EQ(location.name, expectedLocation.name) << p << ":" << id;
				EXPECT_EQ(location.x, expectedLocation.x) << p << ":" << id;
				EXPECT_EQ(location.y, expectedLocation.y) << p << ":" << id;
				EXPECT_EQ(location.visibility, expectedLocation.visibility) << p << ":" << id;
			}
		}
	}
} // namespace

TEST_F(BinaryAssetLibraryTest, LoadsEveryFileOfEachEdition)
{
	for (const bool floppy : { true, false })
	{
		SCOPED_TRACE(floppy ? "A.EXE" : "ACD.EXE");
		TestKit::MountedInstallation mountedEdition;
		std::string error;
		ASSERT_TRUE(mountedEdition.mount(this->installation, true, floppy, &error)) << error;

		std::string log;
		const std::unique_ptr<BinaryAssetLibrary> library = this->load(floppy, &log);
		EXPECT_NE(log.find("Initializing binary assets."), std::string::npos) << log;
		EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
		EXPECT_EQ(log.find("Warning: "), std::string::npos) << log;

		// The flag reaches the executable data, which read the edition's own executable.
		const ExeData &exeData = library->getExeData();
		EXPECT_EQ(exeData.isFloppyVersion, floppy);
		EXPECT_EQ(exeData.calendar.monthNames[0], TestKit::GameWorldStatusTexts::MonthNames[0]);
	}
}

TEST_F(BinaryAssetLibraryTest, HoldsWhatTheFilesSay)
{
	TestKit::SyntheticAssets &assets = this->installation.assets;

	// Hand-picked bytes: the mask bits of the corner pixels of mask 0, and a recognisable last mask.
	assets.worldMapMasks[0][0] = 0x81;
	assets.worldMapMasks[0][1] = 0x7F;
	assets.worldMapMasks[0][11] = 0x80;
	for (uint8_t &byte : assets.worldMapMasks[9])
	{
		byte = 0xA5;
	}

	this->installation.files = assets.writeFiles();
	this->installation.files["KORVANE.MNU"] += std::string(100, '\xFF'); // Never read.
	this->mount(false);
	if (testing::Test::HasFatalFailure())
	{
		return;
	}

	std::string log;
	const std::unique_ptr<BinaryAssetLibrary> library = this->load(false, &log);
	ASSERT_EQ(log.find("Error: "), std::string::npos) << log;

	// Class bytes 0xE5 and 0x1F.
	const ClassesDat &classes = library->getClassesDat();
	EXPECT_EQ(classes.entries[0].number, 5);
	EXPECT_TRUE(classes.entries[0].flag5 && classes.entries[0].flag6 && classes.entries[0].flag7);
	EXPECT_EQ(classes.entries[1].number, 31);
	EXPECT_FALSE(classes.entries[1].flag5 || classes.entries[1].flag6 || classes.entries[1].flag7);
	EXPECT_EQ(classes.triples, assets.classTriples);

	expectSpellsAsWritten(library->getSpellsG(), assets.spells);
	EXPECT_EQ(library->getSpellsG().entries[5].name.size(), 32u); // Its field holds no NUL.
	EXPECT_TRUE(library->getSpellsG().entries[3].name.empty());

	const CityDataFile &cityData = library->getCityDataFile();
	expectProvincesAsWritten(cityData, assets.provinces);
	EXPECT_EQ(cityData.getProvinceData(8).name, "Center Province Name");
	const DovraProvinceData &province2 = cityData.getProvinceData(2);
	EXPECT_EQ(province2.getLocationData(32).name, "P2 quest dungeon A");
	EXPECT_EQ(province2.getLocationData(33).name, "P2 quest dungeon B");
	EXPECT_EQ(province2.getLocationData(47).name, "P2 last dungeon #47!");
	EXPECT_EQ(province2.getLocationData(16).x, 216);

	// The rectangles are the game's, each mask its bytes in file order.
	const std::array<WorldMapMask, 10> &masks = library->getWorldMapMasks();
	const Rect expectedRects[] = { Rect(37, 32, 86, 57),   Rect(47, 53, 90, 62),   Rect(113, 29, 88, 53),  Rect(190, 31, 102, 93),
		                           Rect(31, 131, 65, 52),  Rect(100, 118, 61, 55), Rect(144, 119, 50, 57), Rect(204, 116, 67, 67),
		                           Rect(103, 72, 131, 84), Rect(279, 188, 37, 11) };
	for (int i = 0; i < 10; i++)
	{
		EXPECT_EQ(masks[i].getRect(), expectedRects[i]) << i;
		EXPECT_EQ(masks[i].getMaskBytes(), assets.worldMapMasks[i]) << i;
	}

	EXPECT_TRUE(masks[0].get(37, 32));  // Bit 7 of byte 0.
	EXPECT_TRUE(masks[0].get(44, 32));  // Bit 0 of byte 0.
	EXPECT_FALSE(masks[0].get(45, 32)); // Bit 7 of byte 1.
	EXPECT_TRUE(masks[0].get(46, 32));  // Bit 6 of byte 1.
	EXPECT_TRUE(masks[0].get(37, 33));  // Bit 7 of byte 11, the second row.
	EXPECT_FALSE(masks[0].get(38, 33));

	// Mask 9 ends at byte 41328 of the file.
	const std::string &korvane = this->installation.files["KORVANE.MNU"];
	EXPECT_EQ(masks[9].getMaskBytes().size(), 55u);
	EXPECT_EQ(static_cast<uint8_t>(korvane[41274]), 0xA5);
	EXPECT_EQ(static_cast<uint8_t>(korvane[41328]), 0xA5);
	EXPECT_EQ(static_cast<uint8_t>(korvane[41329]), 0xFF);

	// The terrain starts at byte 12 of the file, row by row.
	const WorldMapTerrain &terrain = library->getWorldMapTerrain();
	const std::string &terrainFile = this->installation.files["TERRAIN.IMG"];
	EXPECT_EQ(terrain.getPixel(0), static_cast<uint8_t>(terrainFile[12]));
	EXPECT_EQ(terrain.getPixel(320), static_cast<uint8_t>(terrainFile[12 + 320]));
	EXPECT_EQ(terrain.getPixel(0, 1), terrain.getPixel(320));
	EXPECT_EQ(terrain.getPixel(319, 199), assets.terrain.back());
	for (int i = 0; i < WorldMapTerrain::PIXEL_COUNT; i++)
	{
		ASSERT_EQ(terrain.getPixel(i), assets.terrain[i]) << i;
	}
}

TEST_F(BinaryAssetLibraryTest, MissingDataFilesAreLoggedAndLeaveTheirMembersEmpty)
{
	for (const char *name : { "CLASSES.DAT", "SPELLSG.65", "CITYDATA.65", "KORVANE.MNU", "TERRAIN.IMG" })
	{
		this->installation.files.erase(name);
	}

	this->mount(false);
	if (testing::Test::HasFatalFailure())
	{
		return;
	}

	std::string log;
	const std::unique_ptr<BinaryAssetLibrary> library = this->load(false, &log);
	const char *expectedLines[] = { "Error: Could not read \"CLASSES.DAT\".", "Error: Could not open \"SPELLSG.65\".",
		                            "Error: Could not read \"SPELLSG.65\".",  "Error: Could not read \"CITYDATA.65\".",
		                            "Error: Could not init \"CITYDATA.65\".", "Error: Could not read \"KORVANE.MNU\".",
		                            "Error: Could not open \"TERRAIN.IMG\".", "Warning: Couldn't init world map terrain \"TERRAIN.IMG\"." };
	size_t position = 0;
	for (const char *line : expectedLines)
	{
		const size_t found = log.find(line, position);
		EXPECT_NE(found, std::string::npos) << line << " (in order)\n" << log;
		position = (found == std::string::npos) ? position : found;
	}

	EXPECT_EQ(library->getExeData().calendar.monthNames[0], TestKit::GameWorldStatusTexts::MonthNames[0]);
	EXPECT_EQ(library->getClassesDat().entries[0].number, 0);
	EXPECT_TRUE(library->getSpellsG().entries[0].name.empty());
	EXPECT_TRUE(library->getCityDataFile().getProvinceData(0).name.empty());
	EXPECT_EQ(library->getCityDataFile().getProvinceData(0).globalW, 0);
	for (const WorldMapMask &mask : library->getWorldMapMasks())
	{
		EXPECT_TRUE(mask.getMaskBytes().empty());
		EXPECT_EQ(mask.getRect(), Rect());
	}

	EXPECT_EQ(library->getWorldMapTerrain().getPixel(0), 0);
	EXPECT_EQ(library->getWorldMapTerrain().getPixel(WorldMapTerrain::PIXEL_COUNT - 1), 0);
}

// Only the CD edition is installed, so the floppy edition's executable is missing; the data files still load.
TEST_F(BinaryAssetLibraryTest, FailedExecutableDataIsLoggedWithTheEditionAndTheRestLoads)
{
	this->mount(false);
	if (testing::Test::HasFatalFailure())
	{
		return;
	}

	std::string log;
	const std::unique_ptr<BinaryAssetLibrary> library = this->load(true, &log);
	EXPECT_NE(log.find("Error: Could not init .EXE data; is floppy version: 1."), std::string::npos) << log;
	EXPECT_FALSE(library->getExeData().isFloppyVersion);
	EXPECT_EQ(library->getCityDataFile().getProvinceData(3).name, "Province 3");
	EXPECT_EQ(library->getClassesDat().entries[1].number, 31);
	EXPECT_EQ(library->getWorldMapMasks()[4].getMaskBytes(), this->installation.assets.worldMapMasks[4]);
	EXPECT_EQ(library->getWorldMapTerrain().getPixel(5), this->installation.assets.terrain[5]);
}

// SPELLSG.65 is looked for as "Spellsg.65", then "SPELLSG.65"; a loose file in the game folder comes first.
TEST_F(BinaryAssetLibraryTest, SpellRecordsAreFoundUnderEitherCaseForm)
{
	this->mount(false);
	if (testing::Test::HasFatalFailure())
	{
		return;
	}

	std::array<SpellsGEntry, 128> spells = this->installation.assets.spells;
	spells[0].name = "Loose capitalised";
	std::ofstream(this->mounted.getPath() + "Spellsg.65", std::ios::binary) << TestKit::BinaryAssetWriter::writeSpellsG(spells);

	std::string log;
	std::unique_ptr<BinaryAssetLibrary> library = this->load(false, &log);
	EXPECT_EQ(library->getSpellsG().entries[0].name, "Loose capitalised");

	// A lower-case name is neither form.
	std::filesystem::rename(this->mounted.getPath() + "Spellsg.65", this->mounted.getPath() + "spellsg.65");
	library = this->load(false, &log);
	EXPECT_EQ(library->getSpellsG().entries[0].name, "Spell 0"); // From the archive.
}

TEST(DovraProvinceData, LocationIDsMapToTheirGroups)
{
	DovraProvinceData province;
	for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
	{
		province.getLocationData(id).name = std::to_string(id);
	}

	EXPECT_EQ(province.cityStates[7].name, "7");
	EXPECT_EQ(province.towns[0].name, "8");
	EXPECT_EQ(province.towns[7].name, "15");
	EXPECT_EQ(province.villages[0].name, "16");
	EXPECT_EQ(province.villages[15].name, "31");
	EXPECT_EQ(province.mainQuestDungeons[0].name, "32");
	EXPECT_EQ(province.mainQuestDungeons[1].name, "33");
	EXPECT_EQ(province.dungeons[0].name, "34");
	EXPECT_EQ(province.dungeons[13].name, "47");

	const DovraProvinceData &constProvince = province;
	const DovraLocationData *bad = nullptr;
	const std::string log = TestKit::captureStderr([&]() { bad = &constProvince.getLocationData(48); });
	EXPECT_EQ(bad, &province.cityStates[0]);
	EXPECT_NE(log.find("Error: Bad location ID 48."), std::string::npos) << log;
}

TEST(BinaryAssetLibraryDeathTest, CallerErrorsFailTheIndexAssertion)
{
	Debug::setMessageBoxEnabled(false);
	const DovraProvinceData province;
	EXPECT_EXIT(province.getLocationData(-1), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\.");

	const CityDataFile cityData;
	EXPECT_EXIT(cityData.getProvinceData(9), testing::ExitedWithCode(1), "Error: Index '9' out of bounds\\.");

	// An unloaded mask has no bytes at all.
	const WorldMapMask empty;
	EXPECT_EXIT(empty.get(0, 0), testing::ExitedWithCode(1), "Error: Index '0' out of bounds\\.");

	// A pixel below the rectangle of mask 9 (5 bytes per row, 11 rows) is past its bytes.
	const WorldMapMask mask9(std::vector<uint8_t>(55, 0xFF), WorldMapMask::getClassicRect(9));
	EXPECT_TRUE(mask9.get(279 + 36, 188 + 10));
	EXPECT_EXIT(mask9.get(279, 188 + 11), testing::ExitedWithCode(1), "Error: Index '55' out of bounds\\.");
}
