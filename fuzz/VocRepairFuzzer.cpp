#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Audio/SoundFileUtils.h"
#include "kit/FuzzSupport.h"
#include "utilities/TextLinesFile.h"

// The input is the text of "VocRepair.txt". Each name has one entry with at least one span, there are no more
// spans than lines, and every entry's spans stay inside a small sample buffer however they point.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TextLinesFile lines;
	lines.initFromText(std::string(reinterpret_cast<const char *>(data), size));
	const std::vector<VocRepairEntry> repairs = SoundFileUtils::parseVocRepairs(lines);

	std::set<std::string> names;
	size_t spanCount = 0;
	for (const VocRepairEntry &entry : repairs)
	{
		if (!names.insert(entry.filename).second || entry.spans.empty())
		{
			__builtin_trap();
		}

		spanCount += entry.spans.size();
	}

	if (spanCount > static_cast<size_t>(lines.getLineCount()))
	{
		__builtin_trap();
	}

	for (const VocRepairEntry &entry : repairs)
	{
		std::vector<uint8_t> samples(64, 0);
		SoundFileUtils::applyVocRepairs(repairs, entry.filename, Span<uint8_t>(samples.data(), static_cast<int>(samples.size())));
	}

	return 0;
}
