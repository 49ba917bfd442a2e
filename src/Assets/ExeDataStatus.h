#ifndef EXE_DATA_STATUS_H
#define EXE_DATA_STATUS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Status" section of the exe-strings file; each field is named after its key.
struct ExeDataStatus
{
	static constexpr char SECTION_NAME[] = "Status";

	std::string popUp;
	std::string date;
	std::string fortify;
	std::string disease;
	std::array<std::string, 17> diseaseNames;
	std::string effect;
	std::array<std::string, 23> effectsList;
	std::array<std::string, 8> effectNames;
	std::array<std::string, 12> keyNames;
	std::string keyPickedUp;
	std::string doorUnlockedWithKey;
	std::array<std::string, 14> lockDifficultyMessages;
	std::string staminaExhaustedRecover;
	std::string staminaExhaustedDeath;
	std::string staminaDrowning;
	std::string staminaDrowningParalyzed;
	std::string enemyCorpseEmptyInventory;
	std::string enemyCorpseGold;
	std::string citizenCorpseGold;
	std::string readyToLevelUp;

	// False (with a warning, nothing read) when the file has no "Status" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
