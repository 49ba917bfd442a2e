#ifndef DOVRA_LOCATION_DATA_H
#define DOVRA_LOCATION_DATA_H

#include <cstdint>
#include <string>

// One location record of CITYDATA.65. The point is inside its province; the province rectangle maps it
// to global coordinates.
struct DovraLocationData
{
	std::string name;
	uint16_t x = 0;
	uint16_t y = 0;
	uint8_t visibility = 0;
};

#endif
