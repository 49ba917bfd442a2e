#ifndef DATE_H
#define DATE_H

// A calendar date of the game: twelve months of thirty days.
struct Date
{
	static constexpr int MONTHS_PER_YEAR = 12;
	static constexpr int DAYS_PER_MONTH = 30;

	int year;
	int month; // 0 to 11.
	int day; // Day of the month counted from 0.

	Date();
	Date(int year, int month, int day);

	// Day 29 rolls into the next month and month 11 into the next year.
	void incrementDay();
};

#endif
