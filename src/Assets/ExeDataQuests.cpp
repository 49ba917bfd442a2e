#include "ExeDataQuests.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataQuests>, 2> QUESTS_FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataQuests::mainQuestItemNames>("MainQuestItemNames"),
		  makeExeField<ExeReader::String, &ExeDataQuests::staffPieces>("StaffPieces") }
	};
}

bool ExeDataQuests::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, QUESTS_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataQuests::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, QUESTS_FIELDS);
}

bool ExeDataQuests::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, QUESTS_FIELDS, key, outValue);
}
