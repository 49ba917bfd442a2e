#include <filesystem>
#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"

// The developer tool's paths command: the folders of this machine's rules, from the environment it is given.
TEST(PathsCommand, PrintsThePerUserFoldersOfTheEnvironment)
{
	TestKit::TempDirectory temp;
	const std::string config = temp.file("config");
	const std::string data = temp.file("data");
	const std::string base = std::filesystem::path(GREYVAULT_TOOL_PATH).parent_path().string() + "/";
	const TestKit::CommandRun run = TestKit::CommandRun::run(
	    GREYVAULT_TOOL_PATH, { "paths" }, temp, { "HOME=" + temp.file("home"), "XDG_CONFIG_HOME=" + config, "XDG_DATA_HOME=" + data });
	EXPECT_EQ(0, run.status) << run.errors;

	const std::string lines[] = {
		"platform    Linux\n",
		"base        " + base + "\n",
		"options     " + config + "/Greyvault/options/\n",
		"log         " + config + "/Greyvault/log/\n",
		"screenshots " + data + "/Greyvault/screenshots/\n",
		"threads     ",
	};

	size_t position = 0;
	for (const std::string &line : lines)
	{
		const size_t found = run.output.find(line, position);
		ASSERT_NE(std::string::npos, found) << line << "in:\n" << run.output;
		position = found + line.size();
	}

	EXPECT_GT(std::stoi(run.output.substr(position)), 0) << run.output;
}
