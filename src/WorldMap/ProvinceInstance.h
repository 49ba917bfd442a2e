#ifndef PROVINCE_INSTANCE_H
#define PROVINCE_INSTANCE_H

#include <vector>

#include "LocationInstance.h"

class ProvinceDefinition;

// One province's locations as a game has changed them, in the definition's order.
class ProvinceInstance
{
private:
	std::vector<LocationInstance> locationInstances;
	int provinceDefIndex;
public:
	ProvinceInstance();

	void init(int provinceDefIndex, const ProvinceDefinition &provinceDef);

	int getProvinceDefIndex() const;
	int getLocationCount() const;

	// An index outside the list is fatal.
	LocationInstance &getLocationInstance(int index);
	const LocationInstance &getLocationInstance(int index) const;
};

#endif
