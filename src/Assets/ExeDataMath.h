#ifndef EXE_DATA_MATH_H
#define EXE_DATA_MATH_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Math" section of the exe-strings file; each field is named after its key.
struct ExeDataMath
{
	static constexpr char SECTION_NAME[] = "Math";

	std::array<int16_t, 641> cosineTable {};

	// False (with a warning, nothing read) when the file has no "Math" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
