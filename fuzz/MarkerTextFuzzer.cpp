#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/FuzzSupport.h"
#include "utilities/String.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The marker filling every screen uses for the original game's texts, over any text: a selector byte picks
// the marker ("%s", "%u" or "%d"), then the text, a NUL and the value. Only the marker's first occurrence
// becomes the value, byte for byte; a text without the marker stays as it is. Nothing in the text or the
// value is interpreted, so printf directives in either are plain bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0)
	{
		return 0;
	}

	static const std::string markers[] = { "%s", "%u", "%d" };
	const std::string &marker = markers[data[0] % 3];
	const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
	const size_t separator = input.find('\0');
	const std::string text = input.substr(0, separator);
	const std::string value = (separator == std::string::npos) ? std::string() : input.substr(separator + 1);

	std::string filled = text;
	String::replaceFirst(filled, marker, value);

	const size_t position = text.find(marker);
	const std::string expected =
	    (position == std::string::npos) ? text : (text.substr(0, position) + value + text.substr(position + marker.size()));
	if (filled != expected)
	{
		std::abort();
	}

	return 0;
}
