#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SDL_surface.h"

#include "PngWriter.h"
#include "ToolGameRun.h"

#include "Game/Game.h"
#include "Game/Options.h"
#include "UI/Surface.h"
#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"

namespace
{
	namespace fs = std::filesystem;

	// A configuration folder of the command's own, so the player's options are neither read nor written,
	// whose options name the game folder; removed with everything in it on destruction.
	class ConfigFolder
	{
	private:
		std::string path;
	public:
		ConfigFolder()
		{
			std::string pattern = (fs::temp_directory_path() / "gvtool-boot-XXXXXX").string();
			if (mkdtemp(pattern.data()) != nullptr)
			{
				this->path = pattern;
			}
		}

		ConfigFolder(const ConfigFolder&) = delete;

		~ConfigFolder()
		{
			if (!this->path.empty())
			{
				std::error_code code;
				fs::remove_all(this->path, code);
			}
		}

		ConfigFolder &operator=(const ConfigFolder&) = delete;

		const std::string &getPath() const
		{
			return this->path;
		}

		bool writeChanges(const std::string &gameFolder, const std::string &extraMiscOptions) const
		{
			const fs::path optionsFolder = fs::path(this->path) / "Greyvault" / "options";
			std::error_code code;
			fs::create_directories(optionsFolder, code);
			std::ofstream stream(optionsFolder / Options::CHANGES_FILENAME);
			stream << "[Misc]\nDovraPaths=" << gameFolder << "\n" << extraMiscOptions;
			return !code && static_cast<bool>(stream);
		}
	};

	bool writeScreenshot(const Surface &surface, const std::string &path)
	{
		// ABGR8888 holds red in the lowest byte, as the PNG writer takes it.
		const int width = surface.getWidth();
		const int height = surface.getHeight();
		std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
		const SDL_Surface *sdlSurface = surface.getSurface();
		for (int y = 0; y < height; y++)
		{
			const auto *row = static_cast<const uint8_t*>(sdlSurface->pixels) + (static_cast<size_t>(y) * sdlSurface->pitch);
			std::memcpy(pixels.data() + (static_cast<size_t>(y) * width), row, static_cast<size_t>(width) * sizeof(uint32_t));
		}

		return PngWriter::write(path, pixels.data(), width, height);
	}
}

std::optional<int> ToolGameRun::parseFrameCount(const std::string &text)
{
	char *end = nullptr;
	const long value = std::strtol(text.c_str(), &end, 10);
	if (text.empty() || (*end != '\0') || (value < 1) || (value > MAX_FRAMES))
	{
		return std::nullopt;
	}

	return static_cast<int>(value);
}

int ToolGameRun::run(const Settings &settings)
{
	const std::string gameFolder = fs::absolute(settings.gameFolder).string();
	ConfigFolder configFolder;
	if (configFolder.getPath().empty() || !configFolder.writeChanges(gameFolder, settings.extraMiscOptions))
	{
		std::fprintf(stderr, "Couldn't make a temporary options folder.\n");
		return 1;
	}

	PlatformHost host = PlatformHost::makeSystem();
	if (settings.baseFolder.has_value())
	{
		const std::string basePath = fs::absolute(*settings.baseFolder).string() + "/";
		host.getBasePath = [basePath]() -> std::optional<std::string> { return basePath; };
	}

	const PlatformHost systemHost = PlatformHost::makeSystem();
	const std::string configPath = configFolder.getPath();
	host.getEnv = [systemHost, configPath](const char *name) -> std::optional<std::string>
	{
		// No Steam library of the player's home is searched either.
		if ((std::strcmp(name, "XDG_CONFIG_HOME") == 0) || (std::strcmp(name, "HOME") == 0))
		{
			return configPath;
		}

		return systemHost.getEnv(name);
	};

	Platform::setHost(&host);
	int status = 0;
	{
		Game game;
		if (!game.init())
		{
			std::fprintf(stderr, "Start-up failed: the last error above says why.\n");
			status = 1;
		}
		else
		{
			int frame = 0;
			FrameLoopHost loopHost = FrameLoopHost::makeSystem();
			loopHost.onStageBegin = [&game, &frame, &settings](FrameStage stage)
			{
				if (stage != FrameStage::Input)
				{
					return;
				}

				frame++;
				if (settings.onInputStage)
				{
					settings.onInputStage(game, frame);
				}

				// The loop ends with this frame. A quit event would wait a frame behind a scene change queued in it.
				if (frame == settings.frameCount)
				{
					game.running = false;
				}
			};

			game.loop(loopHost);

			if (settings.writeOutput)
			{
				status = settings.writeOutput(game) ? 0 : 1;
			}
			else
			{
				const Surface screenshot = game.renderer.getScreenshot();
				if (!screenshot.isValid() || !writeScreenshot(screenshot, settings.pngPath))
				{
					std::fprintf(stderr, "Couldn't write \"%s\".\n", settings.pngPath.c_str());
					status = 1;
				}
				else
				{
					std::printf("%s: frame %d, %dx%d\n", settings.pngPath.c_str(), frame, screenshot.getWidth(), screenshot.getHeight());
				}
			}
		}
	}

	Platform::setHost(nullptr);
	return status;
}
