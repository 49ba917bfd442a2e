#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit/CfaWriter.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Audio/AudioManager.h"
#include "Math/Random.h"
#include "Rendering/RenderCamera.h"
#include "Sky/SkyDefinition.h"
#include "Sky/SkyGeneration.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyInfoDefinition.h"
#include "Sky/SkyInstance.h"
#include "Sky/SkyVisibilityManager.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"

// Generation of a clear sky by star count (once per location visit), and the per-frame sky work: the
// instance's update (animations and the turning of moons, sun and stars) and the visibility set, beside a
// plain loop that only tests the same dot products into a flag array.
namespace
{
	std::vector<uint8_t> makeImage(int width, int height)
	{
		TestKit::ImgWriter::Image image;
		image.width = width;
		image.height = height;
		image.pixels.assign(static_cast<size_t>(width * height), 1);
		return TestKit::ImgWriter::write(image);
	}

	std::vector<uint8_t> makeAnimation(int frameCount, int width, int height)
	{
		TestKit::CfaWriter::Animation animation;
		animation.width = width;
		animation.height = height;
		animation.bitsPerPixel = 2;
		animation.lookup = { 1, 2, 3, 4 };
		animation.frames.assign(frameCount, std::vector<uint8_t>(static_cast<size_t>(width * height), 1));
		return TestKit::CfaWriter::write(animation);
	}

	// Every image a clear temperate sky can name, so that nothing is logged while measuring.
	struct SkyScene
	{
		TestKit::GameFolder folder;
		ExeData exeData;
		TextureManager textureManager;

		SkyScene()
		{
			ExeDataLocations &locations = this->exeData.locations;
			locations.distantMountainFilenames = { "HEIGHT00.IMG", "DESERT0.IMG", "LAND00.IMG" };
			locations.animDistantMountainFilenames = { "FIRE1.CFA", "FIRE2.CFA", "FIRE3.CFA" };
			locations.cloudFilename = "CLOUD00.IMG";
			locations.sunFilename = "SUN.IMG";
			locations.moonFilenames = { "MOONA.CFA", "MOONB.CFA" };
			locations.starFilename = "STAR1.IMG";

			for (int i = 1; i <= 17; i++)
			{
				const std::string number = (i < 10) ? ("0" + std::to_string(i)) : std::to_string(i);
				this->folder.writeFile("CLOUD" + number + ".IMG", makeImage(16, 8));
				this->folder.writeFile("LAND" + number + ".IMG", makeImage(32, 8));
			}

			for (int i = 1; i <= 8; i++)
			{
				this->folder.writeFile("STAR" + std::to_string(i) + ".IMG", makeImage(2, 2));
			}

			this->folder.writeFile("SUN.IMG", makeImage(8, 8));
			this->folder.writeFile("MOONA.CFA", makeAnimation(32, 4, 4));
			this->folder.writeFile("MOONB.CFA", makeAnimation(32, 4, 4));
		}

		void generate(int starCount, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef)
		{
			SkyGenerationExteriorInfo info;
			info.init(0, WeatherType::Clear, false, 7, starCount, 0, 0xBEEF, false);
			SkyGeneration::generateExteriorSky(info, this->exeData, this->textureManager, outSkyDef, outSkyInfoDef);
		}
	};

	SkyScene &getScene()
	{
		static SkyScene scene;
		return scene;
	}

	void BM_GenerateExteriorSky(benchmark::State &state)
	{
		SkyScene &scene = getScene();
		for (auto _ : state)
		{
			SkyDefinition skyDef;
			SkyInfoDefinition skyInfoDef;
			scene.generate(static_cast<int>(state.range(0)), &skyDef, &skyInfoDef);
			benchmark::DoNotOptimize(skyDef.getStarPlacementDefs().data());
		}
	}

	BENCHMARK(BM_GenerateExteriorSky)->Arg(40)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

	struct ActiveSky
	{
		SkyInstance skyInst;
		WeatherInstance weatherInst;
		Random random;
		RenderCamera camera;

		explicit ActiveSky(int starCount) : random(1)
		{
			SkyScene &scene = getScene();
			SkyDefinition skyDef;
			SkyInfoDefinition skyInfoDef;
			scene.generate(starCount, &skyDef, &skyInfoDef);
			this->skyInst.init(skyDef, skyInfoDef, 7, scene.textureManager);
			this->camera.forward = Double3(0.6, 0.0, -0.8);
		}
	};

	void BM_SkyInstanceUpdate(benchmark::State &state)
	{
		ActiveSky sky(static_cast<int>(state.range(0)));
		Clock clock;
		clock.init(21, 30, 0);
		for (auto _ : state)
		{
			clock.currentSecond += 0.016;
			sky.skyInst.update(0.016, 0.4, clock, sky.weatherInst, sky.random);
			benchmark::ClobberMemory();
		}

		state.SetItemsProcessed(state.iterations() * sky.skyInst.getObjectCount());
	}

	BENCHMARK(BM_SkyInstanceUpdate)->Arg(40)->Arg(3000);

	void BM_SkyVisibilityUpdate(benchmark::State &state)
	{
		ActiveSky sky(static_cast<int>(state.range(0)));
		Clock clock;
		clock.init(21, 30, 0);
		sky.skyInst.update(0.0, 0.4, clock, sky.weatherInst, sky.random);
		SkyVisibilityManager visibility;
		for (auto _ : state)
		{
			visibility.update(sky.camera, sky.skyInst);
			benchmark::DoNotOptimize(visibility.getVisibleCount());
		}

		state.SetItemsProcessed(state.iterations() * sky.skyInst.getObjectCount());
	}

	BENCHMARK(BM_SkyVisibilityUpdate)->Arg(40)->Arg(3000);

	// Baseline: the same tests into a flag per object, without the ranges.
	void BM_SkyVisibilityFlagsBaseline(benchmark::State &state)
	{
		ActiveSky sky(static_cast<int>(state.range(0)));
		Clock clock;
		clock.init(21, 30, 0);
		sky.skyInst.update(0.0, 0.4, clock, sky.weatherInst, sky.random);
		std::vector<uint8_t> flags(sky.skyInst.getObjectCount());
		for (auto _ : state)
		{
			for (int i = 0; i < sky.skyInst.getObjectCount(); i++)
			{
				const bool celestial = (i >= sky.skyInst.getMoonStart()) && (i < sky.skyInst.getStarEnd());
				flags[i] = !celestial || (sky.skyInst.getObject(i).transformedDirection.dot(sky.camera.forward) >= -0.1);
			}

			benchmark::DoNotOptimize(flags.data());
		}

		state.SetItemsProcessed(state.iterations() * sky.skyInst.getObjectCount());
	}

	BENCHMARK(BM_SkyVisibilityFlagsBaseline)->Arg(40)->Arg(3000);

	void BM_WeatherUpdate(benchmark::State &state)
	{
		WeatherDefinition weatherDef;
		if (state.range(0) == 0)
		{
			weatherDef.initRain(false);
		}
		else
		{
			weatherDef.initSnow(false, false);
		}

		Clock clock;
		clock.init(12, 0, 0);
		Random random(3);
		ExeData exeData;
		ClockLibrary clocks;
		clocks.initFromText("[Clocks]\nThunderstormStart = 20,0,0\nThunderstormEnd = 4,0,0\n", "Clocks.txt");
		WeatherInstance weatherInst;
		weatherInst.init(weatherDef, clock, exeData, clocks, random);
		AudioManager audioManager; // Silent: noon has no thunder to play.
		for (auto _ : state)
		{
			weatherInst.update(0.016, clock, 1.6, random, clocks, audioManager);
			benchmark::ClobberMemory();
		}
	}

	BENCHMARK(BM_WeatherUpdate)->Arg(0)->Arg(1)->ArgName("snow");
} // namespace
