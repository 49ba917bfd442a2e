#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/TempDirectory.h"

// The developer tool's render-scene command: the picture it saves, read back through libpng.
namespace
{
	constexpr uint32_t BACKGROUND = 0xFF402020;
}

TEST(RenderSceneCommand, SavesTheSceneAsACompressedPng)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.file("scene.png");
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "render-scene", path }, temp);
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(0u, run.output.find(path + ": 640x400, 15 triangles, ")) << run.output;

	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	EXPECT_EQ(640, image->width);
	EXPECT_EQ(400, image->height);

	// Sky above the back wall; the chequered floor fills the bottom rows.
	EXPECT_EQ(BACKGROUND, image->getPixel(0, 0));
	EXPECT_EQ(BACKGROUND, image->getPixel(639, 50));
	for (const int x : { 0, 160, 320, 480, 639 })
	{
		EXPECT_NE(BACKGROUND, image->getPixel(x, 399)) << x;
	}

	// Stored without compression it would take more than four bytes a pixel; compressed, its flat areas
	// take a small part of one.
	EXPECT_LT(std::filesystem::file_size(path), 640u * 400u / 4u);
}

TEST(RenderSceneCommand, SizeFollowsTheUsageRules)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.file("scene.png");
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "render-scene", path, "8", "4096" }, temp);
	ASSERT_EQ(0, run.status) << run.errors;
	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	EXPECT_EQ(8, image->width);
	EXPECT_EQ(4096, image->height);

	const char *refused[][2] = {
		{ "6", "40" }, { "64", "42" }, { "4", "40" }, { "64", "4100" }, { "64x", "40" }, { "", "40" }, { "x", "y" }
	};
	for (const auto &size : refused)
	{
		const std::string refusedPath = temp.file("refused.png");
		const TestKit::CommandRun refusedRun =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "render-scene", refusedPath, size[0], size[1] }, temp);
		EXPECT_EQ(1, refusedRun.status) << size[0] << " " << size[1];
		EXPECT_EQ("The width and height must be multiples of 4 from 8 to 4096.\n", refusedRun.errors) << size[0] << " " << size[1];
		EXPECT_FALSE(std::filesystem::exists(refusedPath));
	}

	// A file that can't be written.
	const std::string unwritable = temp.file("missing/scene.png");
	const TestKit::CommandRun failed = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "render-scene", unwritable, "8", "8" }, temp);
	EXPECT_EQ(1, failed.status);
	EXPECT_EQ("Couldn't write \"" + unwritable + "\".\n", failed.errors);

	// A width without a height, or no file, is a usage error.
	for (const auto &arguments : { std::vector<std::string> { "render-scene", path, "64" }, std::vector<std::string> { "render-scene" } })
	{
		const TestKit::CommandRun usage = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp);
		EXPECT_EQ(1, usage.status);
		EXPECT_EQ(0u, usage.errors.find("usage: render-scene <file.png> [<width> <height>, multiples of 4 from 8 to 4096;"))
		    << usage.errors;
	}
}
