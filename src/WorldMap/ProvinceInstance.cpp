#include "ProvinceDefinition.h"
#include "ProvinceInstance.h"

#include "debug/Debug.h"

ProvinceInstance::ProvinceInstance()
{
	this->provinceDefIndex = -1;
}

void ProvinceInstance::init(int provinceDefIndex, const ProvinceDefinition &provinceDef)
{
	this->provinceDefIndex = provinceDefIndex;
	this->locationInstances.clear();
	this->locationInstances.resize(provinceDef.getLocationCount());
	for (int i = 0; i < provinceDef.getLocationCount(); i++)
	{
		this->locationInstances[i].init(i, provinceDef.getLocationDef(i));
	}
}

int ProvinceInstance::getProvinceDefIndex() const
{
	return this->provinceDefIndex;
}

int ProvinceInstance::getLocationCount() const
{
	return static_cast<int>(this->locationInstances.size());
}

LocationInstance &ProvinceInstance::getLocationInstance(int index)
{
	DebugAssertIndex(index, this->getLocationCount());
	return this->locationInstances[index];
}

const LocationInstance &ProvinceInstance::getLocationInstance(int index) const
{
	DebugAssertIndex(index, this->getLocationCount());
	return this->locationInstances[index];
}
