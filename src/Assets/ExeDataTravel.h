#ifndef EXE_DATA_TRAVEL_H
#define EXE_DATA_TRAVEL_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Travel" section of the exe-strings file; each field is named after its key.
struct ExeDataTravel
{
	static constexpr char SECTION_NAME[] = "Travel";

	std::array<std::string, 3> locationFormatTexts;
	std::array<std::string, 2> dayPrediction;
	std::string distancePrediction;
	std::string arrivalDatePrediction;
	std::string alreadyAtDestination;
	std::string noDestination;
	std::string diseaseRiskOfDeath;
	std::string diseaseRiskOfDeathYes;
	std::string diseaseRiskOfDeathNo;
	std::string arrivalPopUpLocation;
	std::string arrivalPopUpDate;
	std::string arrivalPopUpDays;
	std::string arrivalCenterProvinceLocation;
	std::string searchTitleText;
	std::array<std::string, 8> staffDungeonSplashes;
	std::array<uint8_t, 8> staffDungeonSplashIndices {};
	std::string notAllowedToTravel;
	std::string notAllowedToTravelInBoat;
	std::string notSafeToTravel;

	// False (with a warning, nothing read) when the file has no "Travel" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
