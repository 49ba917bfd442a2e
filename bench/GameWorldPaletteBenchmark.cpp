#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/ColWriter.h"
#include "kit/GameFolder.h"
#include "kit/RawTileWriter.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Time/ClockLibrary.h"
#include "World/SceneManager.h"

// The scene rendering tick rewrites the game-world palette texture every frame: 256 colours, the sky
// gradient and the window colour, through the software backend's lock. Beside it, a plain copy of the
// texture's 1 KiB.
namespace
{
	constexpr char CLOCKS_TEXT[] = "[Clocks]\n"
	                               "AmbientBrighteningStart = 6,0,0\n"
	                               "AmbientBrighteningEnd = 6,15,0\n"
	                               "AmbientDimmingStart = 17,45,0\n"
	                               "AmbientDimmingEnd = 18,0,0\n";

	struct PaletteSetup
	{
		TestKit::GameFolder folder;
		Window window;
		Renderer renderer;
		TextureManager textureManager;
		ExeData exeData;
		ClockLibrary clockLibrary;
		SceneManager sceneManager;
		bool isReady = false;

		PaletteSetup()
		{
			const std::vector<uint8_t> colors(768, 0x40);
			for (const char *name : { "PAL.COL", "DAYTIME.COL", "DREARY.COL" })
			{
				this->folder.writeFile(name, TestKit::ColWriter::write(colors));
			}

			const std::vector<std::vector<uint8_t>> tables(13, std::vector<uint8_t>(256, 5));
			this->folder.writeFile("NORMAL.LGT", TestKit::RawTileWriter::writeLgt(tables));
			this->folder.writeFile("FOG.LGT", TestKit::RawTileWriter::writeLgt(tables));

			setenv("SDL_VIDEODRIVER", "dummy", 0);
			if (!this->clockLibrary.initFromText(CLOCKS_TEXT, "Clocks.txt") ||
			    !this->window.init(320, 200, 0, 0, false, RenderBackendType::Sdl2DSoft3D) ||
			    !this->renderer.init(
			        &this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"))
			{
				return;
			}

			this->sceneManager.init(this->textureManager, this->renderer);
			this->isReady = true;
		}
	};

	// Half-way through the morning twilight: the gradient and the window colour both take their full paths.
	void BM_UpdateGameWorldPalette(benchmark::State &state)
	{
		PaletteSetup setup;
		if (!setup.isReady)
		{
			state.SkipWithError("No window or renderer.");
			return;
		}

		const double daytimePercent = 22050.0 / 86400.0;
		for (auto _ : state)
		{
			setup.sceneManager.updateGameWorldPalette(false, WeatherType::Clear, false, daytimePercent, setup.textureManager, setup.exeData,
			                                          setup.clockLibrary);
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * SceneManager::PALETTE_TEXTURE_WIDTH * static_cast<int64_t>(sizeof(uint32_t)));
	}

	void BM_UpdateGameWorldPaletteCopyBaseline(benchmark::State &state)
	{
		const std::vector<uint32_t> source(SceneManager::PALETTE_TEXTURE_WIDTH, 0xFF204060u);
		std::vector<uint32_t> destination(SceneManager::PALETTE_TEXTURE_WIDTH);
		for (auto _ : state)
		{
			std::memcpy(destination.data(), source.data(), source.size() * sizeof(uint32_t));
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size() * sizeof(uint32_t)));
	}
} // namespace

BENCHMARK(BM_UpdateGameWorldPalette);
BENCHMARK(BM_UpdateGameWorldPaletteCopyBaseline);
