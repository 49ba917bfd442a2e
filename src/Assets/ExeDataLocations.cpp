#include "ExeDataLocations.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataLocations>, 23> LOCATIONS_FIELDS = {
		{ makeExeField<ExeReader::StridedStrings, &ExeDataLocations::provinceNames, 98>("ProvinceNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::charCreationProvinceNames>("CharCreationProvinceNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::provinceImgFilenames>("ProvinceImgFilenames"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::locationTypes>("LocationTypes"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::locationTypesLowercase>("LocationTypesLowercase"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::menuMifPrefixes>("MenuMifPrefixes"),
		  makeExeField<ExeReader::String, &ExeDataLocations::centerProvinceCityMifName>("CenterProvinceCityMifName"),
		  makeExeField<ExeReader::String, &ExeDataLocations::startDungeonName>("StartDungeonName"),
		  makeExeField<ExeReader::String, &ExeDataLocations::startDungeonMifName>("StartDungeonMifName"),
		  makeExeField<ExeReader::String, &ExeDataLocations::finalDungeonMifName>("FinalDungeonMifName"),
		  makeExeField<ExeReader::Int8Array, &ExeDataLocations::staffProvinces>("StaffProvinces"),
		  makeExeField<ExeReader::Int8Array, &ExeDataLocations::climates>("Climates"),
		  makeExeField<ExeReader::Int8Array, &ExeDataLocations::weatherTable>("WeatherTable"),
		  makeExeField<ExeReader::Int8Array, &ExeDataLocations::climateSpeedTables>("ClimateSpeedTables"),
		  makeExeField<ExeReader::Int8Array, &ExeDataLocations::weatherSpeedTables>("WeatherSpeedTables"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::rulerTitles>("RulerTitles"),
		  makeExeField<ExeReader::String, &ExeDataLocations::centerProvinceRulerName>("CenterProvinceRulerName"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::distantMountainFilenames>("DistantMountainFilenames"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::animDistantMountainFilenames>("AnimDistantMountainFilenames"),
		  makeExeField<ExeReader::String, &ExeDataLocations::cloudFilename>("CloudFilename"),
		  makeExeField<ExeReader::String, &ExeDataLocations::sunFilename>("SunFilename"),
		  makeExeField<ExeReader::StringArray, &ExeDataLocations::moonFilenames>("MoonFilenames"),
		  makeExeField<ExeReader::String, &ExeDataLocations::starFilename>("StarFilename") }
	};
}

bool ExeDataLocations::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, LOCATIONS_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataLocations::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, LOCATIONS_FIELDS);
}

bool ExeDataLocations::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, LOCATIONS_FIELDS, key, outValue);
}
