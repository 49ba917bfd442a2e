#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SDL_events.h"

#include "DevCommand.h"
#include "PngWriter.h"

#include "Game/Game.h"
#include "Game/Options.h"
#include "UI/Surface.h"
#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"

namespace
{
	constexpr char NAME[] = "boot";
	constexpr char USAGE[] = "<game folder> <frames> <file.png> [base folder]";
	constexpr int MAX_FRAMES = 100000;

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

		bool writeChanges(const std::string &gameFolder) const
		{
			const fs::path optionsFolder = fs::path(this->path) / "Greyvault" / "options";
			std::error_code code;
			fs::create_directories(optionsFolder, code);
			std::ofstream stream(optionsFolder / Options::CHANGES_FILENAME);
			stream << "[Misc]\nDovraPaths=" << gameFolder << "\n";
			return !code && static_cast<bool>(stream);
		}
	};

	std::optional<int> parseFrameCount(const std::string &text)
	{
		char *end = nullptr;
		const long value = std::strtol(text.c_str(), &end, 10);
		if (text.empty() || (*end != '\0') || (value < 1) || (value > MAX_FRAMES))
		{
			return std::nullopt;
		}

		return static_cast<int>(value);
	}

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

	// Starts the game from the given folders as the program does, runs the frames and writes the last one.
	int runBoot(const std::vector<std::string> &args)
	{
		const std::optional<int> frameCount = (args.size() >= 2) ? parseFrameCount(args[1]) : std::nullopt;
		if ((args.size() < 3) || (args.size() > 4) || !frameCount.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  <frames> is 1 to %d.\n", NAME, USAGE, MAX_FRAMES);
			return 2;
		}

		const std::string gameFolder = fs::absolute(args[0]).string();
		const std::string &pngPath = args[2];
		ConfigFolder configFolder;
		if (configFolder.getPath().empty() || !configFolder.writeChanges(gameFolder))
		{
			std::fprintf(stderr, "Couldn't make a temporary options folder.\n");
			return 1;
		}

		PlatformHost host = PlatformHost::makeSystem();
		if (args.size() == 4)
		{
			const std::string basePath = fs::absolute(args[3]).string() + "/";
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
				loopHost.onStageBegin = [&frame, frameCount](FrameStage stage)
				{
					frame += (stage == FrameStage::Input) ? 1 : 0;
					if ((stage == FrameStage::Input) && (frame == *frameCount))
					{
						SDL_Event event = { };
						event.type = SDL_QUIT;
						SDL_PushEvent(&event);
					}
				};

				game.loop(loopHost);

				const Surface screenshot = game.renderer.getScreenshot();
				if (!screenshot.isValid() || !writeScreenshot(screenshot, pngPath))
				{
					std::fprintf(stderr, "Couldn't write \"%s\".\n", pngPath.c_str());
					status = 1;
				}
				else
				{
					std::printf("%s: frame %d, %dx%d\n", pngPath.c_str(), frame, screenshot.getWidth(), screenshot.getHeight());
				}
			}
		}

		Platform::setHost(nullptr);
		return status;
	}

	const DevCommandRegistration registration({ NAME, USAGE,
		"Starts the game from the game folder (and the program's base folder, by default the tool's own) with options of its "
		"own, runs the frames and writes the last one as a PNG file.", runBoot });
}
