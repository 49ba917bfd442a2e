#include "PhysicsUtils.h"

int PhysicsUtils::getJobThreadCount(int platformThreadCount)
{
	if (platformThreadCount < 2)
	{
		return 1;
	}
	else if (platformThreadCount < 6)
	{
		return platformThreadCount / 2;
	}
	else
	{
		return 3;
	}
}
