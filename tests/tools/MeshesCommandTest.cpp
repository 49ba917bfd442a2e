#include <filesystem>
#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"

// The developer tool's meshes command over the shipped meshes and over a folder with faults.
namespace
{
	int countLines(const std::string &text)
	{
		int count = 0;
		for (const char c : text)
		{
			count += (c == '\n') ? 1 : 0;
		}

		return count;
	}
} // namespace

TEST(MeshesCommand, ListsEveryShippedMesh)
{
	int fileCount = 0;
	for (const std::filesystem::directory_entry &entry :
	     std::filesystem::directory_iterator(std::string(GREYVAULT_SOURCE_DIR) + "/data/meshes"))
	{
		fileCount += (entry.path().extension() == ".obj") ? 1 : 0;
	}

	ASSERT_GT(fileCount, 0);

	// The folder beside the tool by default: a header, one line per file, the summary.
	TestKit::TempDirectory temp;
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "meshes" }, temp);
	EXPECT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(0u, run.output.find("kind             facing     slot  vertices triangles file\n")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("\nFloor            PositiveY  0     4        2         FloorTop.obj\n")) << run.output;
	const std::string summary = std::to_string(fileCount) + " parts, 0 rejected files, 0 problems\n";
	ASSERT_GE(run.output.size(), summary.size());
	EXPECT_EQ(summary, run.output.substr(run.output.size() - summary.size())) << run.output;
	EXPECT_EQ(fileCount + 2, countLines(run.output)) << run.output;
}

TEST(MeshesCommand, ReportsRejectedFilesAndMissingParts)
{
	TestKit::TempDirectory meshes;
	std::filesystem::copy_file(std::string(GREYVAULT_SOURCE_DIR) + "/data/meshes/FloorTop.obj", meshes.file("FloorTop.obj"));
	meshes.writeFile("Door.obj", "not a mesh\n");

	TestKit::TempDirectory temp;
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "meshes", meshes.getPath() }, temp);
	EXPECT_EQ(1, run.status);
	for (const std::string &line :
	     { "rejected: " + meshes.file("Door.obj") + "\n", std::string("problem: Door has 0 parts without a facing; expected 1.\n"),
	       std::string("\n1 parts, 1 rejected files, ") })
	{
		EXPECT_NE(std::string::npos, run.output.find(line)) << line << "in:\n" << run.output;
	}

	const TestKit::CommandRun missing = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "meshes", meshes.file("none") }, temp);
	EXPECT_EQ(1, missing.status);
	EXPECT_NE(std::string::npos, missing.errors.find("No voxel meshes in \"" + meshes.file("none") + "\".")) << missing.errors;
}
