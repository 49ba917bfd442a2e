#include "ExeDataCamping.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataCamping>, 16> CAMPING_FIELDS = {
		{ makeExeField<ExeReader::String, &ExeDataCamping::singularHourPassed>("SingularHourPassed"),
		  makeExeField<ExeReader::String, &ExeDataCamping::pluralHoursPassed>("PluralHoursPassed"),
		  makeExeField<ExeReader::String, &ExeDataCamping::singularHourRemaining>("SingularHourRemaining"),
		  makeExeField<ExeReader::String, &ExeDataCamping::pluralHoursRemaining>("PluralHoursRemaining"),
		  makeExeField<ExeReader::String, &ExeDataCamping::modalTitle>("ModalTitle"),
		  makeExeField<ExeReader::String, &ExeDataCamping::modalRestManualHours>("ModalRestManualHours"),
		  makeExeField<ExeReader::String, &ExeDataCamping::modalRestUntilHealed>("ModalRestUntilHealed"),
		  makeExeField<ExeReader::String, &ExeDataCamping::hoursToRest>("HoursToRest"),
		  makeExeField<ExeReader::String, &ExeDataCamping::doneRestingHealed>("DoneRestingHealed"),
		  makeExeField<ExeReader::String, &ExeDataCamping::doneRestingWakeUp>("DoneRestingWakeUp"),
		  makeExeField<ExeReader::String, &ExeDataCamping::doneRestingTimesUp>("DoneRestingTimesUp"),
		  makeExeField<ExeReader::String, &ExeDataCamping::enemiesNearbyBeforeResting>("EnemiesNearbyBeforeResting"),
		  makeExeField<ExeReader::String, &ExeDataCamping::enemiesNearbyAfterResting>("EnemiesNearbyAfterResting"),
		  makeExeField<ExeReader::String, &ExeDataCamping::alreadyFullyRested>("AlreadyFullyRested"),
		  makeExeField<ExeReader::String, &ExeDataCamping::campingNotAllowed>("CampingNotAllowed"),
		  makeExeField<ExeReader::String, &ExeDataCamping::tavernBedNotRented>("TavernBedNotRented") }
	};
}

bool ExeDataCamping::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, CAMPING_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataCamping::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, CAMPING_FIELDS);
}

bool ExeDataCamping::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, CAMPING_FIELDS, key, outValue);
}
