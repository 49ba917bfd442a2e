#include "ExeDataTravel.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataTravel>, 19> TRAVEL_FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataTravel::locationFormatTexts>("LocationFormatTexts"),
		  makeExeField<ExeReader::StringArray, &ExeDataTravel::dayPrediction>("DayPrediction"),
		  makeExeField<ExeReader::String, &ExeDataTravel::distancePrediction>("DistancePrediction"),
		  makeExeField<ExeReader::String, &ExeDataTravel::arrivalDatePrediction>("ArrivalDatePrediction"),
		  makeExeField<ExeReader::String, &ExeDataTravel::alreadyAtDestination>("AlreadyAtDestination"),
		  makeExeField<ExeReader::String, &ExeDataTravel::noDestination>("NoDestination"),
		  makeExeField<ExeReader::String, &ExeDataTravel::diseaseRiskOfDeath>("DiseaseRiskOfDeath"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataTravel::diseaseRiskOfDeathYes>("DiseaseRiskOfDeathYes"),
		  makeExeField<ExeReader::StringFixedLength, &ExeDataTravel::diseaseRiskOfDeathNo>("DiseaseRiskOfDeathNo"),
		  makeExeField<ExeReader::String, &ExeDataTravel::arrivalPopUpLocation>("ArrivalPopUpLocation"),
		  makeExeField<ExeReader::String, &ExeDataTravel::arrivalPopUpDate>("ArrivalPopUpDate"),
		  makeExeField<ExeReader::String, &ExeDataTravel::arrivalPopUpDays>("ArrivalPopUpDays"),
		  makeExeField<ExeReader::String, &ExeDataTravel::arrivalCenterProvinceLocation>("ArrivalCenterProvinceLocation"),
		  makeExeField<ExeReader::String, &ExeDataTravel::searchTitleText>("SearchTitleText"),
		  makeExeField<ExeReader::StringArray, &ExeDataTravel::staffDungeonSplashes>("StaffDungeonSplashes"),
		  makeExeField<ExeReader::Int8Array, &ExeDataTravel::staffDungeonSplashIndices>("StaffDungeonSplashIndices"),
		  makeExeField<ExeReader::String, &ExeDataTravel::notAllowedToTravel>("NotAllowedToTravel"),
		  makeExeField<ExeReader::String, &ExeDataTravel::notAllowedToTravelInBoat>("NotAllowedToTravelInBoat"),
		  makeExeField<ExeReader::String, &ExeDataTravel::notSafeToTravel>("NotSafeToTravel") }
	};
}

bool ExeDataTravel::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, TRAVEL_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataTravel::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, TRAVEL_FIELDS);
}

bool ExeDataTravel::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, TRAVEL_FIELDS, key, outValue);
}
