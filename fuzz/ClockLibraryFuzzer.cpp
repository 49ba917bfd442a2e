#include <cstddef>
#include <cstdint>
#include <string>

#include "Time/ClockLibrary.h"
#include "kit/FuzzSupport.h"
#include "utilities/KeyValueFile.h"
#include "utilities/KeyValueFileSection.h"

// The input is the text of "Clocks.txt". A file without sections stops the program on purpose (the file
// ships with the engine), so such inputs are skipped. Otherwise there is one clock per key of the first
// section, and every key, loaded or not, can be looked up.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	KeyValueFile file;
	if (!file.initFromText(text, "Clocks.txt") || (file.getSectionCount() == 0))
	{
		return 0;
	}

	ClockLibrary library;
	const KeyValueFileSection &section = file.getSection(0);
	if (!library.initFromText(text, "Clocks.txt") || (library.getClockCount() != section.getPairCount()))
	{
		__builtin_trap();
	}

	for (int i = 0; i < section.getPairCount(); i++)
	{
		const double seconds = library.getClock(section.getPair(i).first).getTotalSeconds();
		if ((seconds < 0.0) || (seconds >= (24.0 * 60.0 * 60.0)))
		{
			__builtin_trap();
		}
	}

	return 0;
}
