#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "AudioToolUtils.h"

#include "Game/Options.h"
#include "Utilities/Platform.h"
#include "utilities/File.h"
#include "utilities/Path.h"

bool AudioToolUtils::useWaveWriter(const std::string &wavPath, const std::string &configPath)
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

Options AudioToolUtils::loadOptions()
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

std::string AudioToolUtils::getMidiConfigPath(const Options &options)
{
	std::string midiConfigPath = options.getAudio_MidiConfig();
	if (Path::isRelative(midiConfigPath.c_str()))
	{
		midiConfigPath = Platform::getBasePath() + midiConfigPath;
	}

	return midiConfigPath;
}
