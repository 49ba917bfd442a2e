#include "ExeDataLight.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataLight>, 2> LIGHT_FIELDS = {
		{ makeExeField<ExeReader::Int8Array, &ExeDataLight::windowTwilightColors>("WindowTwilightColors"),
		  makeExeField<ExeReader::Int16Array, &ExeDataLight::waterTwilightLightLevels>("WaterTwilightLightLevels") }
	};
}

bool ExeDataLight::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, LIGHT_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataLight::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, LIGHT_FIELDS);
}

bool ExeDataLight::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, LIGHT_FIELDS, key, outValue);
}
