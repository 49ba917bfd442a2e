// The exe-strings value parsers must read a number exactly as a stream extraction would (leading blanks,
// sign, optional "0x" in base 16, digits up to the first other character, clamping on overflow). The
// standard stream is the oracle; any difference stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Assets/ExeDataReaders.h"

namespace
{
	int extract(const std::string &text, bool hex)
	{
		std::istringstream stream(text);
		int value = 0;
		if (hex)
		{
			stream >> std::hex;
		}

		stream >> value;
		return value;
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	if ((ExeDataReaders::parseHex(text) != extract(text, true)) || (ExeDataReaders::parseDecimal(text) != extract(text, false)))
	{
		std::abort();
	}

	return 0;
}
