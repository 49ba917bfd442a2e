#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interface/LoadSaveUiMVC.h"
#include "kit/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// Any bytes are read as ten slot names without a crash. Each name is the bytes of its own 48-byte record up to
// the first NUL or the record's end, so no name is longer than 48 and none reaches into the next record; bytes
// past the ten records are never read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const int count = static_cast<int>(size);
	const std::vector<LoadSaveUiEntry> entries =
	    LoadSaveUiModel::parseNames(Span<const std::byte>(reinterpret_cast<const std::byte *>(data), count));
	if (entries.size() != LoadSaveUiModel::SLOT_COUNT)
	{
		std::abort();
	}

	for (int slot = 0; slot < LoadSaveUiModel::SLOT_COUNT; slot++)
	{
		const std::string &name = entries[slot].displayText;
		const int begin = slot * LoadSaveUiModel::NAME_RECORD_SIZE;
		if (name.size() > static_cast<size_t>(LoadSaveUiModel::NAME_RECORD_SIZE))
		{
			std::abort();
		}

		for (size_t i = 0; i < name.size(); i++)
		{
			if ((name[i] == '\0') || (static_cast<uint8_t>(name[i]) != data[begin + i]))
			{
				std::abort();
			}
		}

		// The name stops at a NUL, at its record's end or at the end of the data.
		const int end = begin + static_cast<int>(name.size());
		const bool atRecordEnd = name.size() == static_cast<size_t>(LoadSaveUiModel::NAME_RECORD_SIZE);
		if (!atRecordEnd && (end < count) && (data[end] != 0))
		{
			std::abort();
		}
	}

	return 0;
}
