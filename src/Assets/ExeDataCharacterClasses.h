#ifndef EXE_DATA_CHARACTER_CLASSES_H
#define EXE_DATA_CHARACTER_CLASSES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "CharacterClasses" section of the exe-strings file; each field is named after its key.
struct ExeDataCharacterClasses
{
	static constexpr char SECTION_NAME[] = "CharacterClasses";

	std::array<uint8_t, 18> allowedArmors {};
	std::array<uint16_t, 18> allowedShields {};
	std::array<std::vector<uint8_t>, 5> allowedShieldsLists;
	std::array<int, 18> allowedShieldsIndices {}; // Per class, its list in allowedShieldsLists, or -1 for none.
	std::array<uint16_t, 18> allowedWeapons {};
	std::array<std::vector<uint8_t>, 7> allowedWeaponsLists;
	std::array<int, 18> allowedWeaponsIndices {}; // Per class, its list in allowedWeaponsLists, or -1 for none.
	std::array<std::string, 18> classNames;
	std::array<uint8_t, 18> classNumbersToIDs {};
	std::array<uint8_t, 18> healthDice {};
	std::array<uint16_t, 18> initialExperienceCaps {};
	std::array<uint8_t, 18> thievingDivisors {};
	std::array<std::string, 18> preferredAttributes;
	std::array<uint8_t, 7> magicClassIntelligenceMultipliers {};

	// False (with a warning, nothing read) when the file has no "CharacterClasses" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
