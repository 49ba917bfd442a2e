#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "ToolGameFolder.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Rendering/LockedTexture.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Time/ClockLibrary.h"
#include "Utilities/Platform.h"
#include "World/SceneManager.h"


namespace
{
	constexpr char USAGE[] = "<game folder> <file.png>";
	constexpr int MINUTES_PER_ROW = 10;
	constexpr int ROW_COUNT = (24 * 60) / MINUTES_PER_ROW;
	constexpr int PANEL_GAP = 4;
	constexpr uint32_t GAP_COLOR = 0xFF404040;

	struct Panel
	{
		const char *name;
		bool isInterior;
		WeatherType weatherType;
		bool isFoggy;
	};

	constexpr Panel PANELS[] = { { "clear", false, WeatherType::Clear, false },
		                         { "rain", false, WeatherType::Rain, false },
		                         { "fog", false, WeatherType::Overcast, true },
		                         { "interior", true, WeatherType::Clear, false } };

	constexpr int PANEL_COUNT = static_cast<int>(std::size(PANELS));

	// Draws the game-world palette texture as the scene rendering tick leaves it every ten minutes of a day
	// (one row each, midnight at the top) for clear weather, rain, fog and an interior, side by side, to look
	// at the sky gradient in texels 1 to 8 and the window colour in texel 113.
	int runGamePalette(const std::vector<std::string> &args)
	{
		if (args.size() != 2)
		{
			std::fprintf(stderr, "Usage: gvtool game-palette %s\n", USAGE);
			return 2;
		}

		const std::string &gameFolder = args[0];
		ExeData exeData;
		if (!ToolGameFolder::mountWithExeData(gameFolder, exeData))
		{
			return 1;
		}

		ClockLibrary clockLibrary;
		const std::string clocksPath = Platform::getBasePath() + "data/Clocks.txt";
		if (!clockLibrary.init(clocksPath.c_str()))
		{
			return 1;
		}

		// Never a window on screen: the test video driver answers the size questions.
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		Window window;
		if (!window.init(320, 200, 0, 0, false, RenderBackendType::Sdl2DSoft3D))
		{
			return 1;
		}

		Renderer renderer;
		if (!renderer.init(
		        &window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"))
		{
			return 1;
		}

		TextureManager textureManager;
		SceneManager sceneManager;
		sceneManager.init(textureManager, renderer);

		constexpr int panelWidth = SceneManager::PALETTE_TEXTURE_WIDTH;
		constexpr int imageWidth = (PANEL_COUNT * panelWidth) + ((PANEL_COUNT - 1) * PANEL_GAP);
		std::vector<uint32_t> image(static_cast<size_t>(imageWidth) * ROW_COUNT, GAP_COLOR);
		const int paletteTextureID = sceneManager.gameWorldPaletteTextureRef.getID();
		for (int panelIndex = 0; panelIndex < PANEL_COUNT; panelIndex++)
		{
			const Panel &panel = PANELS[panelIndex];
			for (int row = 0; row < ROW_COUNT; row++)
			{
				const double daytimePercent = static_cast<double>(row * MINUTES_PER_ROW * 60) / 86400.0;
				sceneManager.updateGameWorldPalette(panel.isInterior, panel.weatherType, panel.isFoggy, daytimePercent, textureManager,
				                                    exeData, clockLibrary);

				const LockedTexture lockedTexture = renderer.lockObjectTexture(paletteTextureID);
				if (!lockedTexture.isValid())
				{
					std::fprintf(stderr, "Couldn't read the palette texture back.\n");
					return 1;
				}

				uint32_t *destination = image.data() + (static_cast<size_t>(row) * imageWidth) + (panelIndex * (panelWidth + PANEL_GAP));
				std::memcpy(destination, lockedTexture.getTexels32().begin(), panelWidth * sizeof(uint32_t));
				renderer.unlockObjectTexture(paletteTextureID);
			}
		}

		if (!PngWriter::write(args[1], image.data(), imageWidth, ROW_COUNT))
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[1].c_str());
			return 1;
		}

		std::printf("%s: %d x %d, panels clear, rain, fog, interior of 256 texels; one row per %d minutes from 00:00\n", args[1].c_str(),
		            imageWidth, ROW_COUNT, MINUTES_PER_ROW);
		return 0;
	}

	const DevCommandRegistration registration(
	    { "game-palette", USAGE,
	      "Draws the game-world palette texture every 10 minutes of a day for clear weather, rain, fog and an interior.", runGamePalette });
} // namespace
