#ifndef AUDIO_TOOL_UTILS_H
#define AUDIO_TOOL_UTILS_H

#include <string>

class Options;

// What the tool's audio commands share: OpenAL's wave-file device and the player's audio options.
namespace AudioToolUtils
{
	// OpenAL's wave-file device, 16-bit stereo at 44100 Hz without HRTF, writing to the given file. The
	// environment must be set before the first OpenAL call.
	bool useWaveWriter(const std::string &wavPath, const std::string &configPath);

	// The player's options: the defaults beside the tool, then the player's changes file when there is one
	// (never created here).
	Options loadOptions();

	// The option MidiConfig, taken from the tool's folder when it is relative.
	std::string getMidiConfigPath(const Options &options);
} // namespace AudioToolUtils

#endif
