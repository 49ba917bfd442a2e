#ifndef EXE_DATA_LOCATIONS_H
#define EXE_DATA_LOCATIONS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Locations" section of the exe-strings file; each field is named after its key.
struct ExeDataLocations
{
	static constexpr char SECTION_NAME[] = "Locations";

	std::array<std::string, 9> provinceNames;
	std::array<std::string, 8> charCreationProvinceNames;
	std::array<std::string, 9> provinceImgFilenames;
	std::array<std::string, 5> locationTypes;
	std::array<std::string, 5> locationTypesLowercase;
	std::array<std::string, 11> menuMifPrefixes;
	std::string centerProvinceCityMifName;
	std::string startDungeonName;
	std::string startDungeonMifName;
	std::string finalDungeonMifName;
	std::array<uint8_t, 8> staffProvinces {};
	std::array<uint8_t, 36> climates {};
	std::array<uint8_t, 140> weatherTable {};
	std::array<uint8_t, 84> climateSpeedTables {};
	std::array<uint8_t, 56> weatherSpeedTables {};
	std::array<std::string, 14> rulerTitles;
	std::string centerProvinceRulerName;
	std::array<std::string, 3> distantMountainFilenames;
	std::array<std::string, 3> animDistantMountainFilenames;
	std::string cloudFilename;
	std::string sunFilename;
	std::array<std::string, 2> moonFilenames;
	std::string starFilename;

	// False (with a warning, nothing read) when the file has no "Locations" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
