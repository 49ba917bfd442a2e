#ifndef SOUND_FILE_UTILS_H
#define SOUND_FILE_UTILS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VocRepairEntry.h"

#include "utilities/Span.h"

class TextLinesFile;

enum class SoundFileType
{
	VOC,
	WAV
};

// The sound files of the virtual file system and the engine's lists that steer them.
namespace SoundFileUtils
{
	// Every .VOC and .WAV name the virtual file system lists, sorted by byte value, each once.
	std::vector<std::string> listSoundFiles();

	// By the three characters after the name's last '.', in any case; none for other names.
	std::optional<SoundFileType> tryGetFileType(const std::string &filename);

	// One repair per line: "name,startIndex,count,replacementByte". Lines that don't parse are logged and
	// skipped; the spans of one name form one entry, in line order, entries in order of first appearance.
	std::vector<VocRepairEntry> parseVocRepairs(const TextLinesFile &lines);

	// Overwrites the spans of the first entry for the name. Spans are clipped to the samples; one wholly
	// outside them is a warning.
	void applyVocRepairs(const std::vector<VocRepairEntry> &repairs, const std::string &filename, Span<uint8_t> samples);
} // namespace SoundFileUtils

#endif
