#include "ExeDataDialogue.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataDialogue>, 6> DIALOGUE_FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataDialogue::neighborWarPeace>("NeighborWarPeace"),
		  makeExeField<ExeReader::StringArray, &ExeDataDialogue::subjectPronouns>("SubjectPronouns"),
		  makeExeField<ExeReader::StringArray, &ExeDataDialogue::objectPronouns>("ObjectPronouns"),
		  makeExeField<ExeReader::StringArray, &ExeDataDialogue::possessivePronouns>("PossessivePronouns"),
		  makeExeField<ExeReader::StringArray, &ExeDataDialogue::cardinalDirections>("CardinalDirections"),
		  makeExeField<ExeReader::String, &ExeDataDialogue::directionIsCityOnly>("DirectionIsCityOnly") }
	};
}

bool ExeDataDialogue::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, DIALOGUE_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataDialogue::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, DIALOGUE_FIELDS);
}

bool ExeDataDialogue::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, DIALOGUE_FIELDS, key, outValue);
}
