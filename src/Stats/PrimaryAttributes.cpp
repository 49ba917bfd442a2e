#include <cmath>
#include <cstdio>

#include "PrimaryAttributes.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"

PrimaryAttributes::PrimaryAttributes()
{
	for (PrimaryAttribute &attribute : this->attributes)
	{
		attribute.name[0] = '\0';
		attribute.maxValue = 0;
	}
}

void PrimaryAttributes::init(int raceID, bool isMale, const ExeData &exeData)
{
	const ExeDataEntities &entities = exeData.entities;
	const int row = (raceID * 2) + (isMale ? 0 : 1);
	DebugAssertIndex(row, static_cast<int>(entities.raceAttributes.size()));
	for (int i = 0; i < COUNT; i++)
	{
		PrimaryAttribute &attribute = this->attributes[i];
		std::snprintf(attribute.name, sizeof(attribute.name), "%s", entities.attributeNames[i].c_str());
		attribute.maxValue = static_cast<int>(std::lround(entities.raceAttributes[row][i] / 2.55));
	}
}

const PrimaryAttribute &PrimaryAttributes::get(int index) const
{
	DebugAssertIndex(index, COUNT);
	return this->attributes[index];
}

PrimaryAttribute &PrimaryAttributes::get(int index)
{
	DebugAssertIndex(index, COUNT);
	return this->attributes[index];
}
