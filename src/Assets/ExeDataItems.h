#ifndef EXE_DATA_ITEMS_H
#define EXE_DATA_ITEMS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Items" section of the exe-strings file; each field is named after its key.
struct ExeDataItems
{
	static constexpr char SECTION_NAME[] = "Items";

	std::string goldPiece;
	std::string bagOfGoldPieces;
	std::array<uint8_t, 20> lootChances {};
	std::array<uint16_t, 3> palaceGoldValues {};

	// False (with a warning, nothing read) when the file has no "Items" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
