#ifndef DOVRA_CITY_TYPE_H
#define DOVRA_CITY_TYPE_H

enum class DovraCityType
{
	CityState = 0,
	Town = 1,
	Village = 2
};

#endif
