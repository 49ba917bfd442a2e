#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DevCommand.h"

#include "Audio/AudioManager.h"
#include "Game/Options.h"
#include "Utilities/Platform.h"
#include "utilities/File.h"
#include "utilities/Path.h"
#include "vfs/Manager.h"

namespace
{
	// OpenAL's wave-file device, 16-bit stereo at 44100 Hz without HRTF, writing to the given file. The
	// environment must be set before the first OpenAL call.
	bool useWaveWriter(const std::string &wavPath, const std::string &configPath)
	{
		std::ofstream config(configPath, std::ios::trunc);
		config << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\nhrtf = false\n[wave]\nfile = " << wavPath << "\n";
		config.close();
		if (!config)
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", configPath.c_str());
			return false;
		}

		setenv("ALSOFT_DRIVERS", "wave", 1);
		setenv("ALSOFT_CONF", configPath.c_str(), 1);
		return true;
	}

	// The player's audio options: the defaults beside the tool, then the player's changes file when there is
	// one (never created here).
	Options loadOptions()
	{
		Options options;
		options.loadDefaults(Platform::getBasePath() + "options/" + Options::DEFAULT_FILENAME);
		const std::string changesPath = Platform::getOptionsPath() + Options::CHANGES_FILENAME;
		if (File::exists(changesPath.c_str()))
		{
			options.loadChanges(changesPath);
		}

		return options;
	}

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

		try
		{
			std::string folder = args[0];
			VFS::Manager::get().initialize(std::move(folder));
		}
		catch (const std::exception &e)
		{
			std::fprintf(stderr, "%s\n", e.what());
			return 1;
		}

		const std::string &soundName = args[1];
		const std::string wavPath = std::filesystem::absolute(args[2]).string();
		const std::string configPath = wavPath + ".alsoft.conf";
		if (!useWaveWriter(wavPath, configPath))
		{
			return 1;
		}

		const Options options = loadOptions();
		const std::string basePath = Platform::getBasePath();
		std::string midiConfigPath = options.getAudio_MidiConfig();
		if (Path::isRelative(midiConfigPath.c_str()))
		{
			midiConfigPath = basePath + midiConfigPath;
		}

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
