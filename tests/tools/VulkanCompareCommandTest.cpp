#include <cstdint>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "gtest/gtest.h"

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

TEST_F(VulkanCompareCommandOnLavapipe, RefusesAnUnknownScene)
{
	const TestKit::CommandRun run = this->run({ "vulkan-compare", "garden", this->temp.file("garden.png") });
	EXPECT_EQ(1, run.status);
	EXPECT_NE(std::string::npos, run.errors.find("Usage: gvtool vulkan-compare <scene: showcase> <file.png>")) << run.errors;
}
