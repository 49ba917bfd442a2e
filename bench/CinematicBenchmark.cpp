#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/FLCFile.h"
#include "Interface/CinematicUiState.h"
#include "kit/BootedGame.h"
#include "kit/ByteFile.h"
#include "kit/FlcWriter.h"

namespace
{
	constexpr char ANIMATION_NAME[] = "BENCH.FLC";
	constexpr int FRAME_COUNT = 100;
	constexpr int WIDTH = 320;
	constexpr int HEIGHT = 200;

	// 100 full-screen frames of diagonal stripes that move by one pixel a frame, each stored whole.
	std::string writeAnimation()
	{
		std::vector<uint8_t> colors(768);
		for (int i = 0; i < 768; i++)
		{
			colors[i] = static_cast<uint8_t>(i);
		}

		TestKit::FlcWriter writer(WIDTH, HEIGHT, 70);
		std::vector<uint8_t> image(static_cast<size_t>(WIDTH) * HEIGHT);
		for (int frame = 0; frame <= FRAME_COUNT; frame++)
		{
			for (int y = 0; y < HEIGHT; y++)
			{
				for (int x = 0; x < WIDTH; x++)
				{
					image[(y * WIDTH) + x] = static_cast<uint8_t>((x + y + frame) / 4);
				}
			}

			writer.beginFrame();
			if (frame == 0)
			{
				writer.addColor256(colors);
			}

			writer.addByteRun(image);
			writer.endFrame();
		}

		return TestKit::asString(writer.finish());
	}

	bool bootWithAnimation(TestKit::BootedGame &booted)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		booted.folders.installation.files[ANIMATION_NAME] = writeAnimation();
		std::string error;
		return booted.boot(false, &error);
	}

	// Decoding alone: the file read and every frame decoded.
	void BM_CinematicAnimationDecode(benchmark::State &state)
	{
		TestKit::BootedGame booted;
		if (!bootWithAnimation(booted))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		for (auto _ : state)
		{
			FLCFile flc;
			benchmark::DoNotOptimize(flc.init(ANIMATION_NAME));
		}
	}

	BENCHMARK(BM_CinematicAnimationDecode)->Unit(benchmark::kMillisecond);

	// The screen's create as the context switch runs it (with the previous instance's destroy): one UI
	// texture per frame from the texture manager's decoded frames (decoded in the first iteration) and the
	// palette. The target is under twice the decode above.
	void BM_CinematicCreate(benchmark::State &state)
	{
		TestKit::BootedGame booted;
		if (!bootWithAnimation(booted))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		Game &game = *booted.game;
		CinematicUiInitInfo::init(ANIMATION_NAME, ANIMATION_NAME, 0.07, []() { });
		for (auto _ : state)
		{
			game.setNextContext(CinematicUI::ContextName);
			game.handleContextChanges();
		}

		CinematicUI::destroy();
	}

	BENCHMARK(BM_CinematicCreate)->Unit(benchmark::kMillisecond);
}
