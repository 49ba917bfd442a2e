#ifndef EXE_DATA_WILDERNESS_H
#define EXE_DATA_WILDERNESS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"

class KeyValueFile;

// The "Wilderness" section of the exe-strings file; each field is named after its key.
struct ExeDataWilderness
{
	static constexpr char SECTION_NAME[] = "Wilderness";

	Buffer<uint8_t> normalBlocks;
	Buffer<uint8_t> villageBlocks;
	Buffer<uint8_t> dungeonBlocks;
	Buffer<uint8_t> tavernBlocks;
	Buffer<uint8_t> templeBlocks;

	// False (with a warning, nothing read) when the file has no "Wilderness" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
