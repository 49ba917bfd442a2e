#include "ByteReader.h"
#include "CityDataFile.h"

#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

// File layout: 9 province blocks of 1228 bytes, province i at 1228 * i (little-endian):
//    0  char[20] province name, NUL-terminated unless it fills the field
//   20  u16 global x    22  u16 global y    24  u16 global width    26  u16 global height
//   28  48 location records of 25 bytes, in location-ID order:
//         0  char[20] name    20  u16 x    22  u16 y    24  u8 visibility

bool CityDataFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool CityDataFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	if (bytes.getCount() < CityDataFile::FILE_SIZE)
	{
		DebugLogErrorFormat("\"%s\" is too short (%d bytes of %d).", filename, bytes.getCount(), CityDataFile::FILE_SIZE);
		return false;
	}

	ByteReader reader(bytes);
	std::array<DovraProvinceData, PROVINCE_COUNT> decoded;
	for (DovraProvinceData &province : decoded)
	{
		province.name = reader.readFixedString(CityDataFile::NAME_SIZE);
		province.globalX = reader.readU16();
		province.globalY = reader.readU16();
		province.globalW = reader.readU16();
		province.globalH = reader.readU16();

		for (int locationID = 0; locationID < DovraProvinceData::LOCATION_COUNT; locationID++)
		{
			DovraLocationData &location = province.getLocationData(locationID);
			location.name = reader.readFixedString(CityDataFile::NAME_SIZE);
			location.x = reader.readU16();
			location.y = reader.readU16();
			location.visibility = reader.readU8();
		}
	}

	// The size was checked up front; this guards the layout constants.
	DebugAssert(!reader.hasFailed() && (reader.getOffset() == CityDataFile::FILE_SIZE));
	this->provinces = std::move(decoded);
	return true;
}

const DovraProvinceData &CityDataFile::getProvinceData(int provinceID) const
{
	DebugAssertIndex(provinceID, CityDataFile::PROVINCE_COUNT);
	return this->provinces[provinceID];
}
