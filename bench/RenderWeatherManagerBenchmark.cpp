#include <memory>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Math/Random.h"
#include "Rendering/DovraRenderUtils.h"
#include "Rendering/FogState.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderWeatherManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"
#include "kit/GameFolder.h"
#include "kit/RawTileWriter.h"
#include "kit/RecordingRenderBackend.h"

// The weather render manager's frame in heavy fog beside the fog routine alone; the frame's target is under
// 0.1 ms. Opens a window: run with SDL_VIDEODRIVER=dummy where there is no display.
namespace
{
	struct RenderWeatherBenchScene
	{
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		TestKit::RecordingRenderBackend *backend = nullptr;
		TextureManager textureManager;
		std::unique_ptr<ExeData> exeData = std::make_unique<ExeData>();
		std::vector<uint16_t> fogTxt = std::vector<uint16_t>(DovraRenderUtils::FOG_TXT_SAMPLE_COUNT);
		Buffer<uint8_t> fogLgt = Buffer<uint8_t>(13 * 256);

		bool init()
		{
			for (size_t i = 0; i < this->fogTxt.size(); i++)
			{
				this->fogTxt[i] = static_cast<uint16_t>((i * 40503u) ^ (i >> 3));
			}

			for (int i = 0; i < this->fogLgt.getCount(); i++)
			{
				this->fogLgt[i] = static_cast<uint8_t>(i);
			}

			this->folder.writeFile("FOG.TXT", TestKit::RawTileWriter::writeTxt(this->fogTxt));
			this->folder.writeFile("FOG.LGT",
			                       TestKit::RawTileWriter::writeLgt(std::vector<std::vector<uint8_t>>(13, std::vector<uint8_t>(256, 7))));
			for (size_t i = 0; i < this->exeData->math.cosineTable.size(); i++)
			{
				this->exeData->math.cosineTable[i] = static_cast<int16_t>((i * 2654435761u) >> 16);
			}

			const int16_t corners[4][3] = { { -300, 200, 400 }, { 300, 180, 410 }, { -250, -60, 90 }, { 260, -40, 100 } };
			for (size_t i = 0; i < 4; i++)
			{
				for (size_t j = 0; j < 3; j++)
				{
					this->exeData->weather.fogTxtSampleHelper[(i * 6) + j] = corners[i][j];
				}
			}

			if (!this->window.init(320, 200, 0, 0, false, RenderBackendType::Sdl2DSoft3D))
			{
				return false;
			}

			this->renderer = std::make_unique<Renderer>(TestKit::makeRecordingBackendFactory(this->backend));
			return this->renderer->init(
			    &this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/");
		}
	};

	void RenderWeatherUpdateInHeavyFog(benchmark::State &state)
	{
		RenderWeatherBenchScene scene;
		RenderWeatherManager manager;
		if (!scene.init() || !manager.init(scene.textureManager, *scene.renderer))
		{
			state.SkipWithError("Couldn't build the scene.");
			return;
		}

		WeatherDefinition fog;
		fog.initOvercast(true);
		ClockLibrary clocks;
		Clock noon;
		noon.init(12, 0, 0);
		Random random(1);
		WeatherInstance weather;
		weather.init(fog, noon, *scene.exeData, clocks, random);
		RenderCamera camera;
		camera.init(Double3(10.25, 1.0, 20.5), 30.0, 0.0, 60.0, 1.6, 1.2);
		for (auto _ : state)
		{
			manager.update(weather, camera, 1.0 / 60.0, *scene.exeData, *scene.renderer);
			benchmark::DoNotOptimize(manager.getFogStep());
		}

		manager.shutdown(*scene.renderer);
	}

	BENCHMARK(RenderWeatherUpdateInHeavyFog)->Unit(benchmark::kMicrosecond);

	void RenderWeatherFogRoutineOnly(benchmark::State &state)
	{
		RenderWeatherBenchScene scene;
		std::vector<uint8_t> texels(static_cast<size_t>(DovraRenderUtils::FOG_WIDTH * DovraRenderUtils::FOG_HEIGHT));
		FogState fogState;
		fogState.fogX = 2624;
		fogState.fogZ = 1312;
		fogState.directionIndex = RenderWeatherManager::getFogDirectionIndex(30.0);
		for (auto _ : state)
		{
			fogState.phase = static_cast<uint16_t>(fogState.phase + 4);
			DovraRenderUtils::populateFogTexture(fogState, makeSpan(scene.fogTxt), scene.fogLgt, *scene.exeData,
			                                     Span2D<uint8_t>(texels.data(), DovraRenderUtils::FOG_WIDTH, DovraRenderUtils::FOG_HEIGHT));
			benchmark::DoNotOptimize(texels.data());
		}
	}

	BENCHMARK(RenderWeatherFogRoutineOnly)->Unit(benchmark::kMicrosecond);
} // namespace
