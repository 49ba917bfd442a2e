#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "gtest/gtest.h"

#include "../../tools/PaletteImageComparison.h"
#include "../../tools/ShaderShowcaseScene.h"
#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/TempDirectory.h"
#include "kit/VulkanRig.h"
#include "kit/XvfbServer.h"

namespace
{
	// The tool in a virtual X server of its own on lavapipe. Its leak check is off: lavapipe's and the X
	// libraries' allocations outlive the process's last instance.
	class VulkanCompareCommandOnLavapipe : public testing::Test
	{
	protected:
		TestKit::XvfbServer server;
		TestKit::TempDirectory temp;

		void SetUp() override
		{
			ASSERT_TRUE(TestKit::XvfbServer::isInstalled()) << "Xvfb is not installed (scripts/install-deps.sh installs it).";
			ASSERT_EQ(access(TestKit::VulkanRig::LAVAPIPE_ICD_PATH, R_OK), 0) << "lavapipe is not installed.";
			ASSERT_TRUE(this->server.start(640, 480));
		}

		TestKit::CommandRun run(const std::vector<std::string> &arguments)
		{
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, this->temp,
			                                { "DISPLAY=" + this->server.getDisplayName(),
			                                  std::string("VK_ICD_FILENAMES=") + TestKit::VulkanRig::LAVAPIPE_ICD_PATH,
			                                  "SDL_VIDEODRIVER=x11", "LP_NUM_THREADS=2", "ASAN_OPTIONS=detect_leaks=0" });
		}
	};
} // namespace

// Both pictures and the mask side by side: the software third is the showcase's own picture, and the mask
// marks every pixel where the two thirds differ.
TEST_F(VulkanCompareCommandOnLavapipe, SavesSoftwareVulkanAndTheirDifference)
{
	constexpr int width = 64;
	constexpr int height = 48;
	for (const bool isPerPixel : { false, true })
	{
		const std::string path = this->temp.file(isPerPixel ? "per-pixel.png" : "per-mesh.png");
		std::vector<std::string> arguments = { "vulkan-compare", "showcase", path, std::to_string(width), std::to_string(height) };
		if (isPerPixel)
		{
			arguments.insert(arguments.end(), { "--per-pixel", "--dither", "2" });
		}

		const TestKit::CommandRun run = this->run(arguments);
		ASSERT_EQ(0, run.status) << run.output << run.errors;
		EXPECT_EQ(0u, run.output.find("showcase: 64x48, ")) << run.output;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		ASSERT_EQ(image->width, width * 3);
		ASSERT_EQ(image->height, height);

		ShaderShowcaseScene scene(width, height, isPerPixel ? RenderLightingType::PerPixel : RenderLightingType::PerMesh);
		scene.draw(0, isPerPixel ? DitheringMode::Modern : DitheringMode::None);
		int differingCount = 0;
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				const uint32_t *row = image->pixels.data() + (y * width * 3);
				ASSERT_EQ(row[x], scene.colors[x + (y * width)]) << x << ", " << y;
				if (row[x] != row[width + x])
				{
					EXPECT_NE(row[(2 * width) + x], 0xFF000000u) << x << ", " << y;
					differingCount++;
				}
			}
		}

		EXPECT_LT(differingCount, (width * height) / 20) << isPerPixel;
	}
}

// The Vulkan window's screenshot, checked by ImageMagick: it is the Vulkan third of the side-by-side picture
// exactly, and differs from the software third in no more pixels than the comparison's tolerance allows.
TEST_F(VulkanCompareCommandOnLavapipe, ScreenshotAgreesWithTheSoftwareFrameUnderImageMagick)
{
	ASSERT_EQ(0, TestKit::CommandRun::run("/bin/sh", { "-c", "command -v compare && command -v convert" }, this->temp).status)
	    << "ImageMagick is not installed (scripts/install-deps.sh --tests installs it).";
	constexpr int width = 96;
	constexpr int height = 64;
	const std::string sideBySidePath = this->temp.file("side-by-side.png");
	const std::string screenshotPath = this->temp.file("screenshot.png");
	const TestKit::CommandRun run = this->run({ "vulkan-compare", "showcase", sideBySidePath, std::to_string(width), std::to_string(height),
	                                            "--per-pixel", "--screenshot", screenshotPath, "--dither", "1" });
	ASSERT_EQ(0, run.status) << run.output << run.errors;

	const std::optional<TestKit::PngImage> screenshot = TestKit::PngImage::read(screenshotPath);
	ASSERT_TRUE(screenshot.has_value());
	EXPECT_EQ(screenshot->width, width);
	EXPECT_EQ(screenshot->height, height);

	// compare prints the count of differing pixels on its error stream; its status is 1 when there are any.
	auto countDifferingPixels = [&](int third)
	{
		const std::string thirdPath = this->temp.file("third" + std::to_string(third) + ".png");
		const TestKit::CommandRun crop = TestKit::CommandRun::run(
		    "convert",
		    { sideBySidePath, "-crop", std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(third * width) + "+0",
		      "+repage", thirdPath },
		    this->temp);
		EXPECT_EQ(0, crop.status) << crop.errors;
		const TestKit::CommandRun compare =
		    TestKit::CommandRun::run("compare", { "-metric", "AE", thirdPath, screenshotPath, "null:" }, this->temp);
		EXPECT_TRUE((compare.status == 0) || (compare.status == 1)) << compare.errors;
		return std::stoi("0" + compare.errors);
	};

	EXPECT_EQ(countDifferingPixels(1), 0);
	const int softwareDifferingCount = countDifferingPixels(0);
	const int allowedCount = static_cast<int>((width * height) * (100.0 - PaletteImageComparison::MIN_SAME_PERCENT_LIGHTS) / 100.0);
	EXPECT_LE(softwareDifferingCount, allowedCount);
}

// An unknown scene, and a screenshot flag without its path or given twice, draw nothing.
TEST_F(VulkanCompareCommandOnLavapipe, RefusesAnUnknownSceneOrScreenshotFlag)
{
	const std::string path = this->temp.file("out.png");
	const std::string shot = this->temp.file("shot.png");
	const std::vector<std::vector<std::string>> cases = { { "vulkan-compare", "garden", path },
		                                                  { "vulkan-compare", "showcase", path, "--screenshot" },
		                                                  { "vulkan-compare", "showcase", path, "--screenshot", "--per-pixel" },
		                                                  { "vulkan-compare", "showcase", path, "--screenshot", shot, "--screenshot",
		                                                    shot } };
	for (const std::vector<std::string> &arguments : cases)
	{
		const TestKit::CommandRun run = this->run(arguments);
		EXPECT_EQ(1, run.status) << arguments.back();
		EXPECT_NE(std::string::npos, run.errors.find("Usage: gvtool vulkan-compare <scene: showcase> <file.png>")) << run.errors;
	}

	EXPECT_FALSE(std::filesystem::exists(path));
	EXPECT_FALSE(std::filesystem::exists(shot));
}
