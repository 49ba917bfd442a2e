#include "Date.h"

Date::Date()
	: Date(0, 0, 0) { }

Date::Date(int year, int month, int day)
{
	this->year = year;
	this->month = month;
	this->day = day;
}

void Date::incrementDay()
{
	this->day++;
	if (this->day >= Date::DAYS_PER_MONTH)
	{
		this->day = 0;
		this->month++;
		if (this->month >= Date::MONTHS_PER_YEAR)
		{
			this->month = 0;
			this->year++;
		}
	}
}
