#include "ExeDataMath.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataMath>, 1> MATH_FIELDS = { { makeExeField<ExeReader::Int16Array, &ExeDataMath::cosineTable>(
		"CosineTable") } };
}

bool ExeDataMath::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, MATH_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataMath::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, MATH_FIELDS);
}

bool ExeDataMath::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, MATH_FIELDS, key, outValue);
}
