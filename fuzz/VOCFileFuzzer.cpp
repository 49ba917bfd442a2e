#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Audio/SoundFileUtils.h"
#include "Audio/VOCFile.h"
#include "kit/FuzzSupport.h"
#include "utilities/TextLinesFile.h"

// Layout: u16 length of a repair list, the list, then the file, read as "FUZZ.VOC" and repaired by the
// list's lines for that name, as start-up does before upload.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const std::vector<uint8_t> listBytes = input.readBytes(input.readU16());
	TextLinesFile lines;
	lines.initFromText(std::string(listBytes.begin(), listBytes.end()));
	const std::vector<VocRepairEntry> repairs = SoundFileUtils::parseVocRepairs(lines);

	VOCFile voc;
	const Span<const std::byte> file(reinterpret_cast<const std::byte *>(input.getCurrent()), static_cast<int>(input.getRemaining()));
	if (!voc.initFromBytes("FUZZ.VOC", file))
	{
		return 0;
	}

	const Span<uint8_t> samples = voc.getAudioData();
	const int rate = voc.getSampleRate();
	if ((samples.getCount() <= 0) || (samples.getCount() > VOCFile::MAX_AUDIO_BYTES) || (rate < (1000000 / 256)) || (rate > 1000000))
	{
		__builtin_trap();
	}

	SoundFileUtils::applyVocRepairs(repairs, "FUZZ.VOC", samples);
	volatile unsigned int sum = 0;
	for (const uint8_t sample : samples)
	{
		sum = sum + sample;
	}

	return 0;
}
