#ifndef EXE_DATA_CAMPING_H
#define EXE_DATA_CAMPING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Camping" section of the exe-strings file; each field is named after its key.
struct ExeDataCamping
{
	static constexpr char SECTION_NAME[] = "Camping";

	std::string singularHourPassed;
	std::string pluralHoursPassed;
	std::string singularHourRemaining;
	std::string pluralHoursRemaining;
	std::string modalTitle;
	std::string modalRestManualHours;
	std::string modalRestUntilHealed;
	std::string hoursToRest;
	std::string doneRestingHealed;
	std::string doneRestingWakeUp;
	std::string doneRestingTimesUp;
	std::string enemiesNearbyBeforeResting;
	std::string enemiesNearbyAfterResting;
	std::string alreadyFullyRested;
	std::string campingNotAllowed;
	std::string tavernBedNotRented;

	// False (with a warning, nothing read) when the file has no "Camping" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
