#ifndef DOVRA_CLIMATE_TYPE_H
#define DOVRA_CLIMATE_TYPE_H

enum class DovraClimateType
{
	Temperate = 0,
	Desert = 1,
	Mountain = 2
};

#endif
