#include "DovraProvinceData.h"

#include "debug/Debug.h"

namespace
{
	// Shared by the const and the mutable lookup.
	template<typename ProvinceType>
	auto &getLocation(ProvinceType &province, int locationID)
	{
		if (locationID >= DovraProvinceData::LOCATION_COUNT)
		{
			DebugLogErrorFormat("Bad location ID %d.", locationID);
			return province.cityStates[0];
		}

		DebugAssertIndex(locationID, DovraProvinceData::LOCATION_COUNT);
		if (locationID < 8)
		{
			return province.cityStates[locationID];
		}
		else if (locationID < 16)
		{
			return province.towns[locationID - 8];
		}
		else if (locationID < 32)
		{
			return province.villages[locationID - 16];
		}
		else if (locationID < 34)
		{
			return province.mainQuestDungeons[locationID - 32];
		}

		return province.dungeons[locationID - 34];
	}
} // namespace

const DovraLocationData &DovraProvinceData::getLocationData(int locationID) const
{
	return getLocation(*this, locationID);
}

DovraLocationData &DovraProvinceData::getLocationData(int locationID)
{
	return getLocation(*this, locationID);
}
