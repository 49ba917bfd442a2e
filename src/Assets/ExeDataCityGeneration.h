#ifndef EXE_DATA_CITY_GENERATION_H
#define EXE_DATA_CITY_GENERATION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "CityGeneration" section of the exe-strings file; each field is named after its key.
struct ExeDataCityGeneration
{
	static constexpr char SECTION_NAME[] = "CityGeneration";

	std::array<uint8_t, 58> coastalCityList {};
	std::array<std::string, 6> cityTemplateFilenames;
	std::array<std::pair<uint8_t, uint8_t>, 22> startingPositions {};
	std::array<std::vector<uint8_t>, 8> reservedBlockLists;
	std::array<std::string, 23> tavernPrefixes;
	std::array<std::string, 23> tavernMarineSuffixes;
	std::array<std::string, 23> tavernSuffixes;
	std::array<std::string, 3> templePrefixes;
	std::array<std::string, 5> temple1Suffixes;
	std::array<std::string, 9> temple2Suffixes;
	std::array<std::string, 10> temple3Suffixes;
	std::array<std::string, 20> equipmentPrefixes;
	std::array<std::string, 10> equipmentSuffixes;
	std::string magesGuildMenuName;

	// False (with a warning, nothing read) when the file has no "CityGeneration" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
