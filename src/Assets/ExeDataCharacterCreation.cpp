#include "ExeDataCharacterCreation.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataCharacterCreation>, 22> CHARACTER_CREATION_FIELDS = {
		{ makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseClassCreation>("ChooseClassCreation"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseClassCreationGenerate>("ChooseClassCreationGenerate"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseClassCreationSelect>("ChooseClassCreationSelect"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::classQuestionsIntro>("ClassQuestionsIntro"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::suggestedClass>("SuggestedClass"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseClassList>("ChooseClassList"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseName>("ChooseName"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseGender>("ChooseGender"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseGenderMale>("ChooseGenderMale"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseGenderFemale>("ChooseGenderFemale"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseRace>("ChooseRace"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::confirmRace>("ConfirmRace"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::confirmedRace1>("ConfirmedRace1"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::confirmedRace2>("ConfirmedRace2"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::confirmedRace3>("ConfirmedRace3"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::confirmedRace4>("ConfirmedRace4"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::distributeClassPoints>("DistributeClassPoints"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseAttributes>("ChooseAttributes"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseAttributesSave>("ChooseAttributesSave"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseAttributesReroll>("ChooseAttributesReroll"),
		  makeExeField<ExeReader::String, &ExeDataCharacterCreation::chooseAttributesBonusPointsRemaining>(
		      "ChooseAttributesBonusPointsRemaining"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataCharacterCreation::chooseAppearance>("ChooseAppearance") }
	};
}

bool ExeDataCharacterCreation::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, CHARACTER_CREATION_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataCharacterCreation::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, CHARACTER_CREATION_FIELDS);
}

bool ExeDataCharacterCreation::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, CHARACTER_CREATION_FIELDS, key, outValue);
}
