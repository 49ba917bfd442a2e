#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AudioToolUtils.h"
#include "DevCommand.h"
#include "ToolGameFolder.h"

#include "Audio/AudioManager.h"
#include "Game/Options.h"
#include "Utilities/Platform.h"

namespace
{
	// Plays one music file of an installation once through the audio manager's stream, with the player's
	// audio options, into a wave file for the given number of seconds.
	int runMusic(const std::vector<std::string> &args)
	{
		if (args.size() != 4)
		{
			std::fprintf(stderr, "Expected a game folder, a music file name, a number of seconds and an output file.\n");
			return 1;
		}

		double seconds = 0.0;
		try
		{
			seconds = std::stod(args[2]);
		}
		catch (const std::exception &)
		{
			seconds = -1.0;
		}

		if (!(seconds > 0.0) || (seconds > 3600.0))
		{
			std::fprintf(stderr, "The length \"%s\" is not a number of seconds above 0 and at most 3600.\n", args[2].c_str());
			return 1;
		}

		if (!ToolGameFolder::mount(args[0]))
		{
			return 1;
		}

		const std::string &musicName = args[1];
		const std::string wavPath = std::filesystem::absolute(args[3]).string();
		const std::string configPath = wavPath + ".alsoft.conf";
		if (!AudioToolUtils::useWaveWriter(wavPath, configPath))
		{
			return 1;
		}

		const Options options = AudioToolUtils::loadOptions();
		int status = 0;
		{
			AudioManager audioManager;
			audioManager.init(options.getAudio_MusicVolume(), options.getAudio_SoundVolume(), options.getAudio_SoundChannels(),
			                  options.getAudio_SoundResampling(), options.getAudio_Is3DAudio(), AudioToolUtils::getMidiConfigPath(options),
			                  Platform::getBasePath() + "data/audio/");

			audioManager.playMusic(musicName, false);
			const OpenALStream *stream = audioManager.tryGetMusicStream();
			if ((stream == nullptr) || !stream->hasThread())
			{
				std::fprintf(stderr, "\"%s\" didn't play.\n", musicName.c_str());
				status = 1;
			}
			else
			{
				// The device writes in real time.
				const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
				while (std::chrono::steady_clock::now() < end)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(10));
					audioManager.update();
				}
			}
		}

		std::filesystem::remove(configPath);
		if (status == 0)
		{
			std::printf("%s -> %s\n", musicName.c_str(), wavPath.c_str());
		}

		return status;
	}

	const DevCommandRegistration registration({ "music", "<game folder> <file> <seconds> <out.wav>",
	                                            "Plays a music file once through the music stream into a wave file of the given length, "
	                                            "with the audio options of the program.",
	                                            runMusic });
} // namespace
