#ifndef EXE_DATA_RAISED_PLATFORMS_H
#define EXE_DATA_RAISED_PLATFORMS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "RaisedPlatforms" section of the exe-strings file; each field is named after its key.
struct ExeDataRaisedPlatforms
{
	static constexpr char SECTION_NAME[] = "RaisedPlatforms";

	ExeDataRaisedPlatforms() = default;
	// The views point into this record's own arrays.
	ExeDataRaisedPlatforms(const ExeDataRaisedPlatforms &) = delete;
	ExeDataRaisedPlatforms(ExeDataRaisedPlatforms &&) = delete;
	ExeDataRaisedPlatforms &operator=(const ExeDataRaisedPlatforms &) = delete;
	ExeDataRaisedPlatforms &operator=(ExeDataRaisedPlatforms &&) = delete;

	std::array<uint16_t, 56> boxArrays {};
	std::array<uint16_t, 56> boxArraysCopy {};
	std::array<uint16_t, 8> box3A {};
	std::array<uint16_t, 8> box3B {};
	std::array<uint16_t, 8> box4 {};
	std::array<Span<const uint16_t>, 9> boxViews; // Views into the arrays above, set once they are read.

	// False (with a warning, nothing read) when the file has no "RaisedPlatforms" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
