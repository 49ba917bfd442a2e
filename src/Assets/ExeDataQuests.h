#ifndef EXE_DATA_QUESTS_H
#define EXE_DATA_QUESTS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Quests" section of the exe-strings file; each field is named after its key.
struct ExeDataQuests
{
	static constexpr char SECTION_NAME[] = "Quests";

	std::array<std::string, 8> mainQuestItemNames;
	std::string staffPieces;

	// False (with a warning, nothing read) when the file has no "Quests" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
