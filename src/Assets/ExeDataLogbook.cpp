#include "ExeDataLogbook.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataLogbook>, 1> LOGBOOK_FIELDS = { { makeExeField<ExeReader::String, &ExeDataLogbook::isEmpty>("IsEmpty") } };
}

bool ExeDataLogbook::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, LOGBOOK_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataLogbook::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, LOGBOOK_FIELDS);
}

bool ExeDataLogbook::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, LOGBOOK_FIELDS, key, outValue);
}
