#ifndef MAP_COMMAND_TEST_H
#define MAP_COMMAND_TEST_H

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/QuickStartPlaces.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"

// The developer tool's commands that take a map ("city", "wild", "dungeon" or a premade dungeon's .MIF) and write a
// picture of it, run headless against the CD edition of the synthetic installation with the quick start's places.
class MapCommandTest : public testing::Test
{
protected:
	TestKit::StartUpFolders folders;
	TestKit::TempDirectory temp;

	void SetUp() override
	{
		TestKit::QuickStartPlaces::add(this->folders.installation);
		std::string error;
		ASSERT_TRUE(this->folders.write(false, &error)) << error;
	}

	TestKit::CommandRun runCommand(const char *command, const std::string &map, const std::string &path) const
	{
		const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { command, this->folders.getGamePath(), map, path }, this->temp, environment);
	}

	// The picture the command wrote to the path, after it ended well, printed "<path>: <summary>" and hit no
	// assertion; nothing when it failed.
	std::optional<TestKit::PngImage> writePicture(const char *command, const std::string &map, const std::string &path,
	                                              const std::string &summary) const
	{
		const TestKit::CommandRun run = this->runCommand(command, map, path);
		EXPECT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": " + summary + "\n");
		EXPECT_EQ(run.errors.find("Assertion failed"), std::string::npos) << run.errors;
		if (run.status != 0)
		{
			return std::nullopt;
		}

		return TestKit::PngImage::read(path);
	}

	// A map name the command doesn't know is a usage error.
	void expectUnknownMapRefused(const char *command) const
	{
		const TestKit::CommandRun refused = this->runCommand(command, "moon", this->temp.file("m.png"));
		EXPECT_EQ(refused.status, 2);
		EXPECT_NE(refused.errors.find("<map> is city, wild, dungeon or a premade dungeon's .MIF file."), std::string::npos)
		    << refused.errors;
	}
};

#endif
