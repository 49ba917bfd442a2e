#include "ExeDataCalendar.h"
#include "ExeField.h"

namespace
{
	const std::array<ExeField<ExeDataCalendar>, 5> CALENDAR_FIELDS = {
		{ makeExeField<ExeReader::StringArray, &ExeDataCalendar::monthNames>("MonthNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataCalendar::timesOfDay>("TimesOfDay"),
		  makeExeField<ExeReader::StringArray, &ExeDataCalendar::weekdayNames>("WeekdayNames"),
		  makeExeField<ExeReader::StringArray, &ExeDataCalendar::holidayNames>("HolidayNames"),
		  makeExeField<ExeReader::Int16Array, &ExeDataCalendar::holidayDates>("HolidayDates") }
	};
}

bool ExeDataCalendar::init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile)
{
	return ExeSection::init(*this, SECTION_NAME, CALENDAR_FIELDS, exeBytes, keyValueFile);
}

ExeSectionInfo ExeDataCalendar::getInfo()
{
	return ExeSection::getInfo(SECTION_NAME, CALENDAR_FIELDS);
}

bool ExeDataCalendar::tryDescribe(const std::string &key, ExeFieldValue *outValue) const
{
	return ExeSection::tryDescribe(*this, CALENDAR_FIELDS, key, outValue);
}
