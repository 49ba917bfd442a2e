#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../../tools/ShaderShowcaseScene.h"
#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/TempDirectory.h"

// The developer tool's shader-scene command: the PNG it saves holds exactly the scene's pixels.
TEST(ShaderSceneCommand, SavesTheScenePixelForPixel)
{
	constexpr int width = 64;
	constexpr int height = 48;
	TestKit::TempDirectory temp;
	const std::string path = temp.file("shaders.png");
	const TestKit::CommandRun run =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "shader-scene", path, std::to_string(width), std::to_string(height) }, temp);
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(0u, run.output.find(path + ": 64x48, 15 draw calls, ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("\n1 and ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" render threads drew the same pixels.\n")) << run.output;

	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	ASSERT_EQ(width, image->width);
	ASSERT_EQ(height, image->height);

	ShaderShowcaseScene scene(width, height);
	scene.draw(0);
	EXPECT_TRUE(image->pixels == scene.colors);

	// The street fills the picture: no pixel keeps the cleared colour.
	for (const uint32_t pixel : image->pixels)
	{
		ASSERT_NE(0u, pixel);
	}
}

// Lit per pixel by its lamps and dithered, the saved picture is the scene's too; the flags may stand anywhere.
TEST(ShaderSceneCommand, SavesThePerPixelScene)
{
	constexpr int width = 64;
	constexpr int height = 48;
	TestKit::TempDirectory temp;
	const std::string path = temp.file("shaders.png");
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH,
		{ "shader-scene", "--dither", "2", path, std::to_string(width), "--per-pixel", std::to_string(height) }, temp);
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_NE(std::string::npos, run.output.find(" render threads drew the same pixels.\n")) << run.output;

	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	ShaderShowcaseScene scene(width, height, RenderLightingType::PerPixel);
	scene.draw(0, DitheringMode::Modern);
	EXPECT_TRUE(image->pixels == scene.colors);
	ShaderShowcaseScene perMesh(width, height);
	perMesh.draw(0);
	EXPECT_FALSE(image->pixels == perMesh.colors);
}

// A dithering mode needs per-pixel lighting and must be 0, 1 or 2.
TEST(ShaderSceneCommand, RefusesDitheringWithoutAModeOrPerPixelLighting)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.file("shaders.png");
	const std::vector<std::string> refused[] = { { "--dither", "1" }, { "--per-pixel", "--dither", "3" }, { "--per-pixel", "--dither" },
		{ "--per-pixel", "--dither", "x", "--dither", "1" } };
	for (const std::vector<std::string> &flags : refused)
	{
		std::vector<std::string> args = { "shader-scene", path };
		args.insert(args.end(), flags.begin(), flags.end());
		const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, args, temp);
		EXPECT_EQ(1, run.status) << flags.back();
		EXPECT_EQ(0u, run.errors.find("usage: shader-scene ")) << run.errors;
		EXPECT_FALSE(std::filesystem::exists(path));
	}
}

TEST(ShaderSceneCommand, RefusesSizesOffItsStep)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.file("shaders.png");
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "shader-scene", path, "60", "48" }, temp);
	EXPECT_EQ(1, run.status);
	EXPECT_EQ("The width and height must be multiples of 8 from 8 to 4096.\n", run.errors);
	EXPECT_FALSE(std::filesystem::exists(path));
}
