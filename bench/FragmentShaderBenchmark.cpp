#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/RasterizerScene.h"

#include "Rendering/LightBin.h"
#include "Rendering/RenderLightingType.h"
#include "Rendering/RenderShaderUtils.h"

namespace
{
	constexpr int WIDTH = 1280;
	constexpr int HEIGHT = 720;

	constexpr int PER_PIXEL_LIGHTS_PER_TILE = 4;

	// One full-screen quad of each fragment shader kind over an opaque background, with depth read and write,
	// so that the kinds' costs per pixel can be set beside the opaque fill, lit per mesh or per pixel (4 lights
	// in every light tile, undithered; each light's falloff band holds the whole quad, so every light costs
	// its square root). A texture of mixed transparent, light-level and mirror texels keeps every kind's
	// branches busy. Reported per pixel.
	void RasterizerFragmentShaderFill(benchmark::State &state)
	{
		const FragmentShaderType kind = static_cast<FragmentShaderType>(state.range(0));
		const bool isPerPixel = state.range(1) != 0;
		TestKit::RasterizerScene scene(WIDTH, HEIGHT);
		SoftwareObjectTexture &lightTable = scene.textures.get(scene.lightTableTextureID);
		lightTable.init(256, 13, 1);
		for (int i = 0; i < (256 * 13); i++)
		{
			lightTable.texels8Bit[i] = static_cast<uint8_t>(i);
		}

		std::vector<uint8_t> texels(64 * 300);
		for (int i = 0; i < static_cast<int>(texels.size()); i++)
		{
			const int pattern = (i * 37) % 11;
			texels[i] = static_cast<uint8_t>((pattern == 0) ? 0 : ((pattern == 1) ? 30 : ((pattern == 2) ? 5 : (64 + (i % 100)))));
		}

		std::vector<uint8_t> lookup(256);
		for (int i = 0; i < 256; i++)
		{
			lookup[i] = static_cast<uint8_t>(255 - i);
		}

		const int backgroundID = scene.addTexture(16, 16, std::vector<uint8_t>(256, 20));
		const int textureID = scene.addTexture(64, 300, texels);
		const int lookupID = scene.addTexture(256, 1, lookup);
		const int skyID = scene.addTexture(1, 1, { 9 });
		const std::vector<double> quadNear = { -1.0, 1.0, 0.5, 1.0, 1.0, 0.5, 1.0, -1.0, 0.5, -1.0, -1.0, 0.5 };
		const std::vector<double> quadFar = { -1.0, 1.0, 0.8, 1.0, 1.0, 0.8, 1.0, -1.0, 0.8, -1.0, -1.0, 0.8 };
		const std::vector<double> uvs = { 0.0, 0.0, 4.0, 0.0, 4.0, 4.0, 0.0, 4.0 };
		TestKit::SceneDrawSettings background;
		background.textureID = backgroundID;
		scene.addDrawCall(quadFar, uvs, { 0, 2, 1, 0, 3, 2 }, background);
		TestKit::SceneDrawSettings settings;
		settings.fragmentShaderType = kind;
		settings.textureID = textureID;
		settings.secondTextureID = (kind == FragmentShaderType::AlphaTestedWithPaletteIndexLookup) ? lookupID : textureID;
		settings.texCoordAnimPercent = 0.25;
		settings.meshLightPercent = 0.7;
		settings.lightingType = isPerPixel ? RenderLightingType::PerPixel : RenderLightingType::PerMesh;
		scene.addDrawCall(quadNear, uvs, { 0, 2, 1, 0, 3, 2 }, settings);
		scene.skyTextureID = skyID;
		scene.frame.horizonScreenSpaceY = HEIGHT * 0.4;
		scene.frame.screenSpaceAnimPercent = 0.5;

		// The quad's points are (x, y, 0.5) with x and y in -1..1, from 10 to 10.1 away from each light.
		RasterizerFrame &frame = scene.frame;
		frame.ambientPercent = 0.05;
		frame.visibleLightCount = PER_PIXEL_LIGHTS_PER_TILE;
		for (int i = 0; i < frame.visibleLightCount; i++)
		{
			frame.visibleLights[i].init(Double3(0.0, 0.0, 10.5), 0.0, 10.3);
		}

		for (LightBin &lightBin : frame.lightBins)
		{
			lightBin.lightIndexCount = PER_PIXEL_LIGHTS_PER_TILE;
			for (int i = 0; i < lightBin.lightIndexCount; i++)
			{
				lightBin.lightIndices[i] = i;
			}
		}

		for (auto _ : state)
		{
			scene.clear();
			scene.draw(Matrix4d::identity());
			benchmark::DoNotOptimize(scene.colors.data());
		}

		state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
		state.SetLabel(std::string(RenderShaderUtils::getFragmentShaderName(kind)) + (isPerPixel ? ", per pixel" : ", per mesh"));
	}
}

BENCHMARK(RasterizerFragmentShaderFill)->ArgsProduct({ benchmark::CreateDenseRange(0,
	static_cast<int>(FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass), 1), { 0, 1 } })->Unit(benchmark::kMicrosecond);
