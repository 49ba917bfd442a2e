#include "Date.h"
#include "DovraDateUtils.h"

#include "Assets/ExeData.h"

#include "debug/Debug.h"
#include "utilities/String.h"

const char *DovraDateUtils::getOrdinalSuffix(int number)
{
	if ((number == 11) || (number == 12) || (number == 13))
	{
		return "th";
	}

	switch (number % 10)
	{
	case 1:
		return "st";
	case 2:
		return "nd";
	case 3:
		return "rd";
	default:
		return "th";
	}
}

std::string DovraDateUtils::makeDateString(const Date &date, const ExeData &exeData)
{
	const auto &weekdayNames = exeData.calendar.weekdayNames;
	const auto &monthNames = exeData.calendar.monthNames;
	const int weekdayIndex = date.day % static_cast<int>(weekdayNames.size());
	DebugAssertIndex(weekdayIndex, static_cast<int>(weekdayNames.size()));
	DebugAssertIndex(date.month, static_cast<int>(monthNames.size()));

	const int dayNumber = date.day + 1;
	std::string text = exeData.status.date;
	String::replaceFirst(text, "%s", weekdayNames[weekdayIndex]);
	String::replaceFirst(text, "%u%s", std::to_string(dayNumber) + DovraDateUtils::getOrdinalSuffix(dayNumber));
	String::replaceFirst(text, "%s", monthNames[date.month]);
	String::replaceFirst(text, "%d", std::to_string(date.year));
	return text;
}
