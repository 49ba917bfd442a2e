#include "ExeDataWeather.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataWeather>, 2> WEATHER_FIELDS = {
		{ makeExeField<ExeReader::Int16Array, &ExeDataWeather::fogTxtSampleHelper>("FogTxtSampleHelper"),
		  makeExeField<ExeReader::Int8Array, &ExeDataWeather::thunderstormFlashColors>("ThunderstormFlashColors") }
	};
}

bool ExeDataWeather::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, WEATHER_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataWeather::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, WEATHER_FIELDS);
}

bool ExeDataWeather::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, WEATHER_FIELDS, key, outValue);
}
