#ifndef EXE_DATA_CALENDAR_H
#define EXE_DATA_CALENDAR_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Calendar" section of the exe-strings file; each field is named after its key.
struct ExeDataCalendar
{
	static constexpr char SECTION_NAME[] = "Calendar";

	std::array<std::string, 12> monthNames;
	std::array<std::string, 7> timesOfDay;
	std::array<std::string, 7> weekdayNames;
	std::array<std::string, 15> holidayNames;
	std::array<uint16_t, 15> holidayDates {};

	// False (with a warning, nothing read) when the file has no "Calendar" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
