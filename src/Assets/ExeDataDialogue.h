#ifndef EXE_DATA_DIALOGUE_H
#define EXE_DATA_DIALOGUE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Dialogue" section of the exe-strings file; each field is named after its key.
struct ExeDataDialogue
{
	static constexpr char SECTION_NAME[] = "Dialogue";

	std::array<std::string, 2> neighborWarPeace;
	std::array<std::string, 3> subjectPronouns;
	std::array<std::string, 3> objectPronouns;
	std::array<std::string, 3> possessivePronouns;
	std::array<std::string, 8> cardinalDirections;
	std::string directionIsCityOnly;

	// False (with a warning, nothing read) when the file has no "Dialogue" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
