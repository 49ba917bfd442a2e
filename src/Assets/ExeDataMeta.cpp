#include "ExeDataMeta.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataMeta>, 1> META_FIELDS = { { makeExeField<ExeReader::OffsetValue, &ExeDataMeta::dataSegmentOffset>(
		"DataSegmentOffset") } };
}

bool ExeDataMeta::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, META_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataMeta::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, META_FIELDS);
}

bool ExeDataMeta::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, META_FIELDS, key, outValue);
}
