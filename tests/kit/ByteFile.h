#ifndef BYTE_FILE_H
#define BYTE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "utilities/Span.h"

namespace TestKit
{
	// The written bytes of a file as the readers take them.
	inline Span<const std::byte> asByteSpan(const std::vector<uint8_t> &bytes)
	{
		return Span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()));
	}

	// The written bytes in the form TempDirectory::writeFile takes.
	inline std::string asString(const std::vector<uint8_t> &bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}
}

#endif
