#include "ExeDataRaces.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataRaces>, 2> RACES_FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataRaces::singularNames>("SingularNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataRaces::pluralNames>("PluralNames") }
	};
}

bool ExeDataRaces::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, RACES_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataRaces::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, RACES_FIELDS);
}

bool ExeDataRaces::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, RACES_FIELDS, key, outValue);
}
