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
	// Plays one sound of an installation through the audio manager, with the player's audio options, into a
	// wave file, and returns once it has played out.
	int runSound(const std::vector<std::string> &args)
	{
		if ((args.size() != 3) && (args.size() != 6))
		{
			std::fprintf(stderr, "Expected a game folder, a sound name, an output file and optionally a point x y z.\n");
			return 1;
		}

		Double3 position;
		const bool isPositional = args.size() == 6;
		if (isPositional)
		{
			try
			{
				position = Double3(std::stod(args[3]), std::stod(args[4]), std::stod(args[5]));
			}
			catch (const std::exception &)
			{
				std::fprintf(stderr, "The point \"%s %s %s\" is not three numbers.\n", args[3].c_str(), args[4].c_str(), args[5].c_str());
				return 1;
			}
		}

		if (!ToolGameFolder::mount(args[0]))
		{
			return 1;
		}

		const std::string &soundName = args[1];
		const std::string wavPath = std::filesystem::absolute(args[2]).string();
		const std::string configPath = wavPath + ".alsoft.conf";
		if (!AudioToolUtils::useWaveWriter(wavPath, configPath))
		{
			return 1;
		}

		const Options options = AudioToolUtils::loadOptions();
		const std::string basePath = Platform::getBasePath();
		const std::string midiConfigPath = AudioToolUtils::getMidiConfigPath(options);

		int status = 0;
		{
			AudioManager audioManager;
			audioManager.init(options.getAudio_MusicVolume(), options.getAudio_SoundVolume(), options.getAudio_SoundChannels(),
			                  options.getAudio_SoundResampling(), options.getAudio_Is3DAudio(), midiConfigPath, basePath + "data/audio/");

			if (isPositional)
			{
				audioManager.playSoundOneShot(soundName, position);
			}
			else
			{
				audioManager.playSoundOneShot(soundName);
			}

			if (!audioManager.anyPlayingSounds(soundName))
			{
				std::fprintf(stderr, "\"%s\" didn't play.\n", soundName.c_str());
				status = 1;
			}

			while (audioManager.getSoundInstanceCount() > 0)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
				audioManager.update();
			}
		}

		std::filesystem::remove(configPath);
		if (status == 0)
		{
			std::printf("%s -> %s\n", soundName.c_str(), wavPath.c_str());
		}

		return status;
	}

	const DevCommandRegistration registration({ "sound", "<game folder> <name> <out.wav> [x y z]",
	                                            "Plays a sound file into a wave file, with the audio options of the program; with a point, "
	                                            "there in the world (the listener is at the origin facing +x, +y up, so -z is left).",
	                                            runSound });
} // namespace
