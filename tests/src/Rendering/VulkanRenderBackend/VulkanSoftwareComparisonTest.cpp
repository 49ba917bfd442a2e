#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../../../../tools/PaletteImageComparison.h"
#include "../../../../tools/ShaderShowcaseScene.h"
#include "../../../../tools/VulkanSceneCopy.h"
#include "LavapipeBackendFixture.h"

namespace
{
	constexpr int COMPARISON_WIDTH = 160;
	constexpr int COMPARISON_HEIGHT = 96;
	constexpr int COMPARISON_FRAME_COUNT = 100;

	std::string describeComparison(const PaletteImageComparison &comparison)
	{
		return std::to_string(comparison.getSamePercent()) + "% the same, " + std::to_string(comparison.explainedCount) + " explained, " +
		       std::to_string(comparison.unexplainedCount) + " unexplained";
	}

	// The software renderer and the Vulkan backend draw one scene at the internal size; the Vulkan frames repeat
	// so that the validation layer sees uploads, frees and multipass spans over many frames.
	class VulkanAgainstSoftwareOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		static void SetUpTestSuite() { startSuite(COMPARISON_WIDTH * 2, COMPARISON_HEIGHT * 2, COMPARISON_WIDTH, COMPARISON_HEIGHT); }

		// The light table's texels when lights may move a pixel by one row, else none.
		static std::vector<uint8_t> getLightRows(const SoftwareRenderer &renderer, const RenderFrameSettings &settings)
		{
			if (settings.visibleLightCount < 1)
			{
				return {};
			}

			const SoftwareObjectTexture &lightTable = renderer.objectTextures.get(settings.lightTableTextureID);
			return std::vector<uint8_t>(lightTable.texels8Bit, lightTable.texels8Bit + lightTable.texelCount);
		}
	};
} // namespace

TEST_F(VulkanAgainstSoftwareOnLavapipe, ShaderShowcase)
{
	struct Variant
	{
		RenderLightingType lightingType;
		DitheringMode ditheringMode;
		double minSamePercent;
	};

	const Variant variants[] = { { RenderLightingType::PerMesh, DitheringMode::None, PaletteImageComparison::MIN_SAME_PERCENT_AMBIENT },
		                         { RenderLightingType::PerPixel, DitheringMode::None, PaletteImageComparison::MIN_SAME_PERCENT_LIGHTS },
		                         { RenderLightingType::PerPixel, DitheringMode::Classic, PaletteImageComparison::MIN_SAME_PERCENT_LIGHTS },
		                         { RenderLightingType::PerPixel, DitheringMode::Modern, PaletteImageComparison::MIN_SAME_PERCENT_LIGHTS } };

	for (const Variant &variant : variants)
	{
		const std::string what = "lighting " + std::to_string(static_cast<int>(variant.lightingType)) + ", dithering " +
		                         std::to_string(static_cast<int>(variant.ditheringMode));
		ShaderShowcaseScene scene(COMPARISON_WIDTH, COMPARISON_HEIGHT, variant.lightingType);
		scene.draw(0, variant.ditheringMode);
		const Buffer2D<uint8_t> &softwareIndices = scene.renderer.paletteIndexBuffer;
		const std::vector<uint8_t> software(softwareIndices.begin(), softwareIndices.end());

		VulkanSceneCopy copy;
		ASSERT_TRUE(copy.tryCopy(scene.renderer, *backend, scene.drawCalls, scene.frameSettings)) << what;
		std::vector<uint8_t> vulkan;
		for (int frame = 0; frame < COMPARISON_FRAME_COUNT; frame++)
		{
			vulkan = copy.draw(*backend, scene.drawCalls, scene.camera, scene.frameSettings);
		}

		copy.free(*backend);
		ASSERT_EQ(vulkan.size(), software.size()) << what;
		const PaletteImageComparison comparison(software, vulkan, COMPARISON_WIDTH, COMPARISON_HEIGHT,
		                                        getLightRows(scene.renderer, scene.frameSettings));
		EXPECT_TRUE(comparison.isWithin(variant.minSamePercent)) << what << ": " << describeComparison(comparison);
	}
}
