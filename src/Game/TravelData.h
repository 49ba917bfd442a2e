#ifndef TRAVEL_DATA_H
#define TRAVEL_DATA_H

// The destination picked on the province map, kept until fast travel arrives.
struct TravelData
{
	int locationID;
	int provinceID;
	int travelDays;
};

#endif
