#ifndef DOVRA_DATE_UTILS_H
#define DOVRA_DATE_UTILS_H

#include <string>

class ExeData;

struct Date;

namespace DovraDateUtils
{
	// "st", "nd", "rd" or "th" for a day number counted from 1.
	const char *getOrdinalSuffix(int number);

	// The executable's date sentence: weekday, day with its suffix, month and year.
	std::string makeDateString(const Date &date, const ExeData &exeData);
}

#endif
