#ifndef EXE_DATA_RACES_H
#define EXE_DATA_RACES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Races" section of the exe-strings file; each field is named after its key.
struct ExeDataRaces
{
	static constexpr char SECTION_NAME[] = "Races";

	std::array<std::string, 8> singularNames;
	std::array<std::string, 8> pluralNames;

	// False (with a warning, nothing read) when the file has no "Races" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
