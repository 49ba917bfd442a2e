#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "Assets/ExeData.h"
#include "Assets/ExeDataReaders.h"
#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"
#include "debug/Debug.h"
#include "kit/ExeImageBuilder.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/KeyValueFile.h"
#include "vfs/Manager.h"

// ExeData holds views into its own arrays.
static_assert(!std::is_copy_constructible_v<ExeData> && !std::is_move_constructible_v<ExeData>);
static_assert(!std::is_copy_assignable_v<ExeData> && !std::is_move_assignable_v<ExeData>);

namespace
{
	std::string readShippedFile(const std::string &name)
	{
		std::ifstream stream(std::string(GREYVAULT_SOURCE_DIR) + "/" + name, std::ios::binary);
		std::stringstream text;
		text << stream.rdbuf();
		return text.str();
	}

	// The text without the lines of one section (or of one key, when key isn't empty).
	std::string removeFromText(const std::string &text, const std::string &section, const std::string &key)
	{
		std::istringstream input(text);
		std::string output, line;
		bool inSection = false;
		while (std::getline(input, line))
		{
			if (!line.empty() && (line[0] == '['))
			{
				inSection = line == ("[" + section + "]");
				if (inSection && key.empty())
				{
					continue;
				}
			}
			else if (inSection && (key.empty() || (line.rfind(key + "=", 0) == 0)))
			{
				continue;
			}

			output += line + "\n";
		}

		return output;
	}

	// A section to leave out of the text the engine reads, or only one of its keys when `key` isn't empty.
	struct Removal
	{
		const char *section;
		const char *key;
	};

	struct LoadedImage
	{
		TestKit::TempDirectory folder;
		KeyValueFile exeStrings;
		TestKit::ExeImage image;

		// Builds the image from the given exe-strings text (the builder never sees a file with holes: it
		// reads the complete text, the engine the given one).
		void init(const std::string &completeText, const std::string &engineText)
		{
			KeyValueFile complete;
			ASSERT_TRUE(complete.init(this->folder.writeFile("complete.txt", completeText).c_str()));
			std::string error;
			ASSERT_TRUE(TestKit::buildExeImage(complete, &this->image, &error)) << error;
			ASSERT_TRUE(this->exeStrings.init(this->folder.writeFile("exe.txt", engineText).c_str()));
		}

		// The edition's shipped exe-strings file, planted whole; the engine reads it without the removals.
		void initShipped(bool floppy, std::initializer_list<Removal> removals = {})
		{
			const std::string text = readShippedFile(floppy ? ExeData::FLOPPY_VERSION_MAP_FILENAME : ExeData::CD_VERSION_MAP_FILENAME);
			ASSERT_FALSE(text.empty());
			std::string engineText = text;
			for (const Removal &removal : removals)
			{
				engineText = removeFromText(engineText, removal.section, removal.key);
			}

			this->init(text, engineText);
		}

		Span<const std::byte> getBytes() const
		{
			return Span<const std::byte>(this->image.bytes.data(), static_cast<int>(this->image.bytes.size()));
		}
	};

	void expectEveryField(const ExeData &exeData, const TestKit::ExeImage &image)
	{
		int checked = 0;
		for (const ExeSectionInfo &section : ExeData::getLayout())
		{
			for (const ExeKeyInfo &key : section.keys)
			{
				ExeFieldValue actual;
				ASSERT_TRUE(exeData.tryDescribe(section.name, key.key, &actual)) << section.name << "." << key.key;
				const ExeFieldValue &expected = image.expected.at(std::make_pair(std::string(section.name), std::string(key.key)));
				EXPECT_EQ(actual, expected) << section.name << "." << key.key << "\n  read:    " << actual.toString()
				                            << "\n  planted: " << expected.toString();
				checked++;
			}
		}

		EXPECT_EQ(checked, static_cast<int>(image.expected.size()));
	}

	class ExeDataTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory game;
		PlatformHost host;

		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			VFS::Manager::get().clear();
		}

		void TearDown() override
		{
			Platform::setHost(nullptr);
			VFS::Manager::get().clear();
		}

		// The program's base folder, where data/exe is looked for.
		void setBasePath(const std::string &path)
		{
			this->host = PlatformHost::makeSystem();
			this->host.getBasePath = [path]() -> std::optional<std::string> { return path; };
			Platform::setHost(&this->host);
		}
	};
} // namespace

TEST_F(ExeDataTest, LayoutHasEverySectionInReadingOrderWithItsKeyCount)
{
	const std::pair<const char *, int> expected[] = { { "Calendar", 5 },
		                                              { "Camping", 16 },
		                                              { "CharacterClasses", 12 },
		                                              { "CharacterCreation", 22 },
		                                              { "CityGeneration", 14 },
		                                              { "Dialogue", 6 },
		                                              { "Entities", 46 },
		                                              { "Equipment", 84 },
		                                              { "Items", 4 },
		                                              { "Light", 2 },
		                                              { "Locations", 23 },
		                                              { "Logbook", 1 },
		                                              { "Math", 1 },
		                                              { "Meta", 1 },
		                                              { "Quests", 2 },
		                                              { "Races", 2 },
		                                              { "Services", 74 },
		                                              { "Status", 20 },
		                                              { "Thieving", 10 },
		                                              { "Travel", 19 },
		                                              { "UI", 21 },
		                                              { "RaisedPlatforms", 5 },
		                                              { "Weather", 2 },
		                                              { "Wilderness", 5 } };

	const std::vector<ExeSectionInfo> layout = ExeData::getLayout();
	ASSERT_EQ(layout.size(), std::size(expected));
	for (size_t i = 0; i < layout.size(); i++)
	{
		EXPECT_STREQ(layout[i].name, expected[i].first);
		EXPECT_EQ(static_cast<int>(layout[i].keys.size()), expected[i].second) << layout[i].name;
	}
}

// The shipped exe-strings files and the kit's image builder stay in step: every key of both files is
// planted in a synthetic image and read back into the field of its name.
TEST_F(ExeDataTest, ShippedFilesReadBackEveryPlantedField)
{
	for (const bool floppy : { true, false })
	{
		SCOPED_TRACE(floppy ? "A.EXE" : "ACD.EXE");
		LoadedImage loaded;
		ASSERT_NO_FATAL_FAILURE(loaded.initShipped(floppy));

		ExeData exeData;
		ASSERT_TRUE(exeData.initSections(loaded.getBytes(), loaded.exeStrings, floppy));
		EXPECT_EQ(exeData.isFloppyVersion, floppy);
		expectEveryField(exeData, loaded.image);

		// The common shape maps onto the named members.
		EXPECT_EQ(exeData.calendar.monthNames[0], "Calendar.MonthNames[0]");
		EXPECT_EQ(exeData.services.playerGoldRemaining, "Services.PlayerGoldRemaining");
		EXPECT_EQ(exeData.entities.finalBossName, "Entities.FinalBossName");
		EXPECT_EQ(exeData.characterCreation.chooseAppearance.size(), std::string("CharacterCreation.ChooseAppearance").size() + 2);
		EXPECT_EQ(exeData.characterCreation.chooseAppearance.back(), '\0');

		// Classes name lists by descending value (see the builder), so index = lists used - k.
		const auto &classes = exeData.characterClasses;
		for (int i = 0; i < 18; i++)
		{
			const int shieldK = i % 5;
			const int weaponK = i % 7;
			EXPECT_EQ(classes.allowedShieldsIndices[i], (shieldK == 0) ? -1 : (4 - shieldK)) << i;
			EXPECT_EQ(classes.allowedWeaponsIndices[i], (weaponK == 0) ? -1 : (6 - weaponK)) << i;
		}

		const auto &platforms = exeData.raisedPlatforms;
		const std::pair<const uint16_t *, int> views[] = {
			{ platforms.boxArrays.data(), 8 },       { platforms.boxArrays.data() + 8, 8 },   { platforms.boxArrays.data() + 16, 8 },
			{ platforms.boxArrays.data() + 24, 16 }, { platforms.boxArrays.data() + 40, 16 }, { platforms.boxArrays.data() + 40, 16 },
			{ platforms.box3A.data(), 8 },           { platforms.box3B.data(), 8 },           { platforms.box4.data(), 8 }
		};
		for (int i = 0; i < 9; i++)
		{
			EXPECT_EQ(platforms.boxViews[i].get(), views[i].first) << i;
			EXPECT_EQ(platforms.boxViews[i].getCount(), views[i].second) << i;
		}
	}
}

// Below their header comment the shipped files are the kit's layout of every item back to back: the floppy edition's
// from 0x400 in reading order, the CD edition's from 0x1000 with the sections reversed. An item given other room in the
// kit shows here until both files are made again.
TEST_F(ExeDataTest, ShippedFilesAreTheKitsLayout)
{
	for (const bool floppy : { true, false })
	{
		const std::string name = floppy ? ExeData::FLOPPY_VERSION_MAP_FILENAME : ExeData::CD_VERSION_MAP_FILENAME;
		const std::string text = readShippedFile(name);
		const size_t body = text.find("\n[");
		ASSERT_NE(body, std::string::npos) << name;
		EXPECT_EQ(text.substr(body + 1), TestKit::makeExeStringsText(floppy ? 0x400 : 0x1000, !floppy)) << name;
	}
}

// The whole start-up path: the edition's packed executable through the virtual file system, the shipped
// exe-strings file under the base folder, every planted field read back.
TEST_F(ExeDataTest, InitReadsSyntheticInstallationOfEachEdition)
{
	this->setBasePath(std::string(GREYVAULT_SOURCE_DIR) + "/");
	for (const bool floppy : { true, false })
	{
		SCOPED_TRACE(floppy ? "A.EXE" : "ACD.EXE");
		TestKit::TempDirectory installation;
		KeyValueFile exeStrings;
		ASSERT_TRUE(exeStrings.init(
		    (std::string(GREYVAULT_SOURCE_DIR) + "/" + (floppy ? ExeData::FLOPPY_VERSION_MAP_FILENAME : ExeData::CD_VERSION_MAP_FILENAME))
		        .c_str()));
		TestKit::ExeImage image;
		std::string error;
		ASSERT_TRUE(TestKit::writeExeInstallation(installation.getPath(), floppy, exeStrings, &image, &error)) << error;

		VFS::Manager::get().clear();
		VFS::Manager::get().initialize(std::string(installation.getPath()));

		ExeData exeData;
		ASSERT_TRUE(exeData.init(floppy));
		EXPECT_EQ(exeData.isFloppyVersion, floppy);
		expectEveryField(exeData, image);
	}
}

TEST_F(ExeDataTest, InitFailsWithoutExecutableOrExeStringsFile)
{
	KeyValueFile exeStrings;
	ASSERT_TRUE(exeStrings.init((std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::CD_VERSION_MAP_FILENAME).c_str()));
	TestKit::ExeImage image;
	std::string error;
	ASSERT_TRUE(TestKit::writeExeInstallation(this->game.getPath(), false, exeStrings, &image, &error)) << error;
	VFS::Manager::get().initialize(std::string(this->game.getPath()));

	// Only the CD edition is installed.
	this->setBasePath(std::string(GREYVAULT_SOURCE_DIR) + "/");
	ExeData missingExe;
	std::string log = TestKit::captureStderr([&]() { EXPECT_FALSE(missingExe.init(true)); });
	EXPECT_NE(log.find("Error: Couldn't init .EXE unpacker for \"A.EXE\"."), std::string::npos) << log;
	EXPECT_FALSE(missingExe.isFloppyVersion);
	EXPECT_TRUE(missingExe.calendar.monthNames[0].empty());

	// A base folder without data/exe: the error names the executable, not the file.
	TestKit::TempDirectory emptyBase;
	this->setBasePath(emptyBase.getPath());
	ExeData missingStrings;
	log = TestKit::captureStderr([&]() { EXPECT_FALSE(missingStrings.init(false)); });
	EXPECT_NE(log.find("Error: Couldn't init KeyValueFile for \"ACD.EXE\"."), std::string::npos) << log;
	EXPECT_TRUE(missingStrings.calendar.monthNames[0].empty());
}

TEST_F(ExeDataTest, MissingSectionKeepsItsDefaultsAndFailsAfterReadingTheRest)
{
	for (const char *section : { "Camping", "Entities" })
	{
		SCOPED_TRACE(section);
		LoadedImage loaded;
		ASSERT_NO_FATAL_FAILURE(loaded.initShipped(true, { { section, "" } }));

		ExeData exeData;
		const std::string log = TestKit::captureStderr([&]()
		{
			EXPECT_FALSE(exeData.initSections(loaded.getBytes(), loaded.exeStrings, true));
		});
		EXPECT_NE(log.find("Warning: Couldn't find \"" + std::string(section) + "\" section in .exe strings file."), std::string::npos)
		    << log;
		EXPECT_NE(log.find("Error: Couldn't initialize one or more sections of ExeData."), std::string::npos) << log;
		EXPECT_FALSE(exeData.isFloppyVersion);

		for (const ExeSectionInfo &sectionInfo : ExeData::getLayout())
		{
			if (std::string(sectionInfo.name) == section)
			{
				continue;
			}

			for (const ExeKeyInfo &key : sectionInfo.keys)
			{
				ExeFieldValue actual;
				ASSERT_TRUE(exeData.tryDescribe(sectionInfo.name, key.key, &actual));
				EXPECT_EQ(actual, loaded.image.expected.at(std::make_pair(std::string(sectionInfo.name), std::string(key.key))))
				    << sectionInfo.name << "." << key.key;
			}
		}
	}
}

TEST_F(ExeDataTest, MissingSectionLeavesRecordEmpty)
{
	LoadedImage loaded;
	ASSERT_NO_FATAL_FAILURE(
		loaded.initShipped(true, { { "Camping", "" }, { "CharacterClasses", "" }, { "RaisedPlatforms", "" }, { "Wilderness", "" } }));

	ExeData exeData;
	TestKit::captureStderr([&]() { EXPECT_FALSE(exeData.initSections(loaded.getBytes(), loaded.exeStrings, false)); });

	EXPECT_TRUE(exeData.camping.singularHourPassed.empty());
	EXPECT_TRUE(exeData.camping.tavernBedNotRented.empty());
	EXPECT_EQ(exeData.characterClasses.allowedShieldsIndices[0], 0); // Zero, not -1: nothing was read.
	EXPECT_TRUE(exeData.characterClasses.allowedWeaponsLists[0].empty());
	EXPECT_EQ(exeData.raisedPlatforms.boxViews[0].get(), nullptr);
	EXPECT_EQ(exeData.raisedPlatforms.boxViews[8].getCount(), 0);
	EXPECT_EQ(exeData.wilderness.normalBlocks.getCount(), 0);
	EXPECT_FALSE(exeData.items.goldPiece.empty());
}

TEST_F(ExeDataTest, MissingKeyReadsFromOffsetZeroAndTheSectionStillCounts)
{
	LoadedImage loaded;
	ASSERT_NO_FATAL_FAILURE(
		loaded.initShipped(true, { { "Items", "GoldPiece" }, { "Travel", "DiseaseRiskOfDeathYes" }, { "Meta", "DataSegmentOffset" } }));

	ExeData exeData;
	const std::string log = TestKit::captureStderr([&]()
	{
		EXPECT_TRUE(exeData.initSections(loaded.getBytes(), loaded.exeStrings, true));
	});
	EXPECT_NE(log.find("Error: Couldn't get \"GoldPiece\" (section \"Items\")."), std::string::npos) << log;
	EXPECT_NE(log.find("Error: Couldn't get \"DiseaseRiskOfDeathYes\" (section \"Travel\")."), std::string::npos) << log;
	EXPECT_TRUE(exeData.isFloppyVersion);

	// Offset 0: the image's leading filler up to the first zero byte, which ends the first month name.
	std::string fromStart;
	for (const std::byte b : loaded.image.bytes)
	{
		if (b == std::byte { 0 })
		{
			break;
		}

		fromStart += static_cast<char>(b);
	}

	EXPECT_EQ(exeData.items.goldPiece, fromStart);
	EXPECT_EQ(exeData.items.bagOfGoldPieces, "Items.BagOfGoldPieces");
	EXPECT_TRUE(exeData.travel.diseaseRiskOfDeathYes.empty());
	EXPECT_EQ(exeData.meta.dataSegmentOffset, 0);
}

// Six distinct shield references with five shield lists would hand users an index past the last list.
TEST_F(ExeDataTest, ListReferencesBeyondTheListsAreRefused)
{
	LoadedImage loaded;
	ASSERT_NO_FATAL_FAILURE(loaded.initShipped(true));

	const KeyValueFileSection *section = loaded.exeStrings.findSection("CharacterClasses");
	ASSERT_NE(section, nullptr);
	std::string_view value;
	ASSERT_TRUE(section->tryGetValue("AllowedShields", value));
	const int offset = ExeDataReaders::parseHex(value);
	for (int i = 0; i < 18; i++)
	{
		// References 1 to 6 and then zeros.
		const int reference = (i < 6) ? (i + 1) : 0;
		loaded.image.bytes[offset + (i * 2)] = static_cast<std::byte>(reference);
		loaded.image.bytes[offset + (i * 2) + 1] = std::byte { 0 };
	}

	ExeData exeData;
	EXPECT_EXIT(exeData.initSections(loaded.getBytes(), loaded.exeStrings, true), testing::ExitedWithCode(1),
	            "Error: \"AllowedShields\" \\(section \"CharacterClasses\"\\) refers to 6 lists but there are only 5\\.");

	// Five distinct references are accepted.
	loaded.image.bytes[offset + 10] = std::byte { 5 };
	EXPECT_TRUE(exeData.initSections(loaded.getBytes(), loaded.exeStrings, true));
	EXPECT_EQ(exeData.characterClasses.allowedShieldsIndices[5], 4);
	EXPECT_EQ(exeData.characterClasses.allowedShieldsIndices[6], -1);
}

// Keys read with a length need the pair form and the others a plain offset, key by key.
TEST_F(ExeDataTest, ValueFormsAreCheckedPerKey)
{
	const std::string text = readShippedFile(ExeData::FLOPPY_VERSION_MAP_FILENAME);
	const auto replaceValue = [&text](const std::string &key, const std::string &value)
	{
		const size_t start = text.find("\n" + key + "=") + 1;
		const size_t end = text.find('\n', start);
		return text.substr(0, start) + key + "=" + value + text.substr(end);
	};

	const std::pair<std::string, const char *> cases[] = {
		{ replaceValue("ChooseName", "0x400"),
		  "Error: Invalid offset \\+ length pair \"ChooseName\" \\(section \"CharacterCreation\"\\)\\." },
		{ replaceValue("ChooseAttributesBonusPointsRemaining", "0x400,4"),
		  "Assertion failed: \"ChooseAttributesBonusPointsRemaining\" \\(section \"CharacterCreation\"\\) should only have an offset\\." },
		{ replaceValue("DiseaseRiskOfDeathNo", "0x400"),
		  "Error: Invalid offset \\+ length pair \"DiseaseRiskOfDeathNo\" \\(section \"Travel\"\\)\\." },
	};

	for (const auto &[engineText, message] : cases)
	{
		LoadedImage loaded;
		ASSERT_NO_FATAL_FAILURE(loaded.init(text, engineText));
		ExeData exeData;
		EXPECT_EXIT(exeData.initSections(loaded.getBytes(), loaded.exeStrings, true), testing::ExitedWithCode(1), message);
	}
}
