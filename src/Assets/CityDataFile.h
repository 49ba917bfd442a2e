#ifndef CITY_DATA_FILE_H
#define CITY_DATA_FILE_H

#include <array>
#include <cstddef>

#include "DovraProvinceData.h"

#include "utilities/Span.h"

// The nine provinces of CITYDATA.65 with their 48 locations each.
class CityDataFile
{
public:
	static constexpr int PROVINCE_COUNT = 9;
	static constexpr int NAME_SIZE = 20;
	static constexpr int LOCATION_SIZE = 25;
	static constexpr int PROVINCE_SIZE = 28 + (DovraProvinceData::LOCATION_COUNT * LOCATION_SIZE); // 1228.
	static constexpr int FILE_SIZE = PROVINCE_COUNT * PROVINCE_SIZE; // 11052.
private:
	std::array<DovraProvinceData, PROVINCE_COUNT> provinces;
public:
	// Reads the file through the virtual file system. False with an error line naming the file when it
	// can't be read or is too short; the provinces are then left as they were.
	bool init(const char *filename);
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	// Province IDs 0 to 8; any other fails the index assertion.
	const DovraProvinceData &getProvinceData(int provinceID) const;
};

#endif
