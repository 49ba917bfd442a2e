#ifndef EXE_DATA_THIEVING_H
#define EXE_DATA_THIEVING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Thieving" section of the exe-strings file; each field is named after its key.
struct ExeDataThieving
{
	static constexpr char SECTION_NAME[] = "Thieving";

	std::string thievingInteractionType;
	std::string thievingSuccess;
	std::string thievingSuccessChest;
	std::string thievingFailure;
	std::string thievingFailureChest;
	uint8_t thievingEntranceNoGuardsChance {};
	uint16_t thievingPickpocketJunkThreshold {};
	uint8_t thievingPickpocketMaxGold {};
	uint8_t thievingMagicallyHeldLockDifficultyThreshold {};
	uint8_t thievingChestMaxLockLevel {};

	// False (with a warning, nothing read) when the file has no "Thieving" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
