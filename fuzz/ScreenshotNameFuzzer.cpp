#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Game/ScreenshotUtils.h"
#include "kit/FuzzSupport.h"

// Any file name is read without a crash. A name that carries a number has 4 to 18 digits between its first
// ten characters and its first ".bmp" after them, and they spell that number. Every name the numbering
// writes carries its own number, and so does the name after it: the next screenshot always sees the last.
namespace
{
	constexpr size_t PREFIX_LENGTH = sizeof(ScreenshotUtils::FILENAME_PREFIX) - 1;

	void checkWrittenName(int64_t number)
	{
		const std::string filename = ScreenshotUtils::makeFilename(number);
		if ((filename.compare(0, PREFIX_LENGTH, ScreenshotUtils::FILENAME_PREFIX) != 0) ||
			(ScreenshotUtils::tryGetNumber(filename) != number))
		{
			std::abort();
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string_view filename(reinterpret_cast<const char*>(data), size);
	const std::optional<int64_t> number = ScreenshotUtils::tryGetNumber(filename);
	if (number.has_value())
	{
		if ((*number < 0) || (*number > ScreenshotUtils::MAX_NUMBER))
		{
			std::abort();
		}

		const size_t extensionIndex = filename.find(ScreenshotUtils::FILENAME_EXTENSION, PREFIX_LENGTH);
		if ((filename.size() < PREFIX_LENGTH) || (extensionIndex == std::string_view::npos))
		{
			std::abort();
		}

		const std::string digits(filename.substr(PREFIX_LENGTH, extensionIndex - PREFIX_LENGTH));
		if ((digits.size() < ScreenshotUtils::MIN_NUMBER_DIGITS) || (digits.size() > ScreenshotUtils::MAX_NUMBER_DIGITS) ||
			(digits.find_first_not_of("0123456789") != std::string::npos) || (std::stoll(digits) != *number))
		{
			std::abort();
		}

		checkWrittenName(*number);
		if (*number < ScreenshotUtils::MAX_NUMBER)
		{
			checkWrittenName(*number + 1);
		}
	}

	// The input's first bytes as a number the numbering could reach.
	uint64_t bits = 0;
	std::memcpy(&bits, data, std::min(size, sizeof(bits)));
	checkWrittenName(static_cast<int64_t>(bits % (static_cast<uint64_t>(ScreenshotUtils::MAX_NUMBER) + 1)));
	return 0;
}
