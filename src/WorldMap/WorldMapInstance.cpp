#include "ProvinceLibrary.h"
#include "WorldMapInstance.h"

void WorldMapInstance::init(const ProvinceLibrary &provinceLibrary)
{
	const int provinceCount = provinceLibrary.getDefinitionCount();
	this->provinces.init(provinceCount);
	for (int i = 0; i < provinceCount; i++)
	{
		this->provinces.get(i).init(i, provinceLibrary.getDefinition(i));
	}
}

int WorldMapInstance::getProvinceCount() const
{
	return this->provinces.getCount();
}

ProvinceInstance &WorldMapInstance::getProvinceInstance(int index)
{
	return this->provinces.get(index);
}

const ProvinceInstance &WorldMapInstance::getProvinceInstance(int index) const
{
	return this->provinces.get(index);
}
