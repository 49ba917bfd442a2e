#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "kit/CommandRun.h"
#include "kit/ExeImageBuilder.h"
#include "kit/TempDirectory.h"
#include "utilities/KeyValueFile.h"

// The developer tool's exedata command over a synthetic installation of each edition.
namespace
{
	// What the command prints for a section: every key with the value planted for it.
	std::string makeSectionText(const ExeSectionInfo &section, const TestKit::ExeImage &image)
	{
		std::string text = "[" + std::string(section.name) + "]\n";
		for (const ExeKeyInfo &key : section.keys)
		{
			text += std::string(key.key) + " = " +
			        image.expected.at(std::make_pair(std::string(section.name), std::string(key.key))).toString() + "\n";
		}

		return text;
	}
} // namespace

TEST(ExeDataCommand, PrintsEveryPlantedField)
{
	for (const bool floppy : { true, false })
	{
		const std::string exeName = floppy ? ExeData::FLOPPY_VERSION_EXE_FILENAME : ExeData::CD_VERSION_EXE_FILENAME;
		SCOPED_TRACE(exeName);
		const std::string exeStringsPath =
		    std::string(GREYVAULT_SOURCE_DIR) + "/" + (floppy ? ExeData::FLOPPY_VERSION_MAP_FILENAME : ExeData::CD_VERSION_MAP_FILENAME);
		KeyValueFile exeStrings;
		ASSERT_TRUE(exeStrings.init(exeStringsPath.c_str()));

		TestKit::TempDirectory game;
		TestKit::ExeImage image;
		std::string error;
		ASSERT_TRUE(TestKit::writeExeInstallation(game.getPath(), floppy, exeStrings, &image, &error)) << error;

		std::string expected;
		for (const ExeSectionInfo &section : ExeData::getLayout())
		{
			expected += makeSectionText(section, image);
		}

		TestKit::TempDirectory temp;
		const TestKit::CommandRun all =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "exedata", game.getPath(), exeName, exeStringsPath }, temp);
		EXPECT_EQ(0, all.status) << all.errors;
		EXPECT_EQ(expected, all.output);

		// One section alone.
		const ExeSectionInfo section = ExeData::getLayout().back();
		const TestKit::CommandRun one =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "exedata", game.getPath(), exeName, exeStringsPath, section.name }, temp);
		EXPECT_EQ(0, one.status) << one.errors;
		EXPECT_EQ(makeSectionText(section, image), one.output);
	}
}

TEST(ExeDataCommand, FailsWithoutTheGameFiles)
{
	const std::string exeStringsPath = std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::FLOPPY_VERSION_MAP_FILENAME;
	TestKit::TempDirectory temp;

	// No GLOBAL.BSA: not a game folder.
	TestKit::TempDirectory empty;
	const TestKit::CommandRun noArchive =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "exedata", empty.getPath(), "A.EXE", exeStringsPath }, temp);
	EXPECT_EQ(1, noArchive.status);
	EXPECT_EQ("", noArchive.output);
	EXPECT_NE(std::string::npos, noArchive.errors.find("GLOBAL.BSA")) << noArchive.errors;

	// The CD edition asked for the floppy edition's executable.
	KeyValueFile exeStrings;
	ASSERT_TRUE(exeStrings.init((std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::CD_VERSION_MAP_FILENAME).c_str()));
	TestKit::TempDirectory game;
	TestKit::ExeImage image;
	std::string error;
	ASSERT_TRUE(TestKit::writeExeInstallation(game.getPath(), false, exeStrings, &image, &error)) << error;
	const TestKit::CommandRun noExe =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "exedata", game.getPath(), "A.EXE", exeStringsPath }, temp);
	EXPECT_EQ(1, noExe.status);
	EXPECT_EQ("", noExe.output);
	EXPECT_NE(std::string::npos, noExe.errors.find("\"A.EXE\"")) << noExe.errors;

	EXPECT_EQ(1, TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "exedata", game.getPath() }, temp).status);
}
