#ifndef EXE_DATA_CHARACTER_CREATION_H
#define EXE_DATA_CHARACTER_CREATION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "CharacterCreation" section of the exe-strings file; each field is named after its key.
struct ExeDataCharacterCreation
{
	static constexpr char SECTION_NAME[] = "CharacterCreation";

	std::string chooseClassCreation;
	std::string chooseClassCreationGenerate;
	std::string chooseClassCreationSelect;
	std::string classQuestionsIntro;
	std::string suggestedClass;
	std::string chooseClassList;
	std::string chooseName;
	std::string chooseGender;
	std::string chooseGenderMale;
	std::string chooseGenderFemale;
	std::string chooseRace;
	std::string confirmRace;
	std::string confirmedRace1;
	std::string confirmedRace2;
	std::string confirmedRace3;
	std::string confirmedRace4;
	std::string distributeClassPoints;
	std::string chooseAttributes;
	std::string chooseAttributesSave;
	std::string chooseAttributesReroll;
	std::string chooseAttributesBonusPointsRemaining;
	std::string chooseAppearance;

	// False (with a warning, nothing read) when the file has no "CharacterCreation" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
