#include "ExeDataCityGeneration.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataCityGeneration>, 14> CITY_GENERATION_FIELDS = {
		{ makeExeField<ExeReader::Int8Array, &ExeDataCityGeneration::coastalCityList>("CoastalCityList"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::cityTemplateFilenames>("CityTemplateFilenames"),
		  makeExeField<ExeReader::Int8PairArray, &ExeDataCityGeneration::startingPositions>("StartingPositions"),
		  makeExeField<ExeReader::TerminatedLists, &ExeDataCityGeneration::reservedBlockLists, 0>("ReservedBlockLists"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::tavernPrefixes>("TavernPrefixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::tavernMarineSuffixes>("TavernMarineSuffixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::tavernSuffixes>("TavernSuffixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::templePrefixes>("TemplePrefixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::temple1Suffixes>("Temple1Suffixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::temple2Suffixes>("Temple2Suffixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::temple3Suffixes>("Temple3Suffixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::equipmentPrefixes>("EquipmentPrefixes"),
		  makeExeField<ExeReader::StringArray, &ExeDataCityGeneration::equipmentSuffixes>("EquipmentSuffixes"),
		  makeExeField<ExeReader::String, &ExeDataCityGeneration::magesGuildMenuName>("MagesGuildMenuName") }
	};
}

bool ExeDataCityGeneration::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, CITY_GENERATION_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataCityGeneration::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, CITY_GENERATION_FIELDS);
}

bool ExeDataCityGeneration::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, CITY_GENERATION_FIELDS, key, outValue);
}
