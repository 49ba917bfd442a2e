#include "ExeDataQuests.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataQuests>, 2> FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataQuests::mainQuestItemNames>("MainQuestItemNames"),
		  makeExeField<ExeReader::String, &ExeDataQuests::staffPieces>("StaffPieces") }
	};
}

bool ExeDataQuests::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataQuests::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, FIELDS);
}

bool ExeDataQuests::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, FIELDS, key, outValue);
}
