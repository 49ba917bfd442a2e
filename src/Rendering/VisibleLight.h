#ifndef VISIBLE_LIGHT_H
#define VISIBLE_LIGHT_H

#include "Math/Vector3f.h"

// One of the frame's lights in the camera's chunk-relative space, with what per-pixel lighting needs ready.
struct VisibleLight
{
	Double3 position;
	double startRadius, startRadiusSqr;
	double endRadius, endRadiusSqr;
	double startEndRadiusDiffRecip; // 1 / (endRadius - startRadius).

	VisibleLight()
	{
		this->startRadius = 0.0;
		this->startRadiusSqr = 0.0;
		this->endRadius = 0.0;
		this->endRadiusSqr = 0.0;
		this->startEndRadiusDiffRecip = 0.0;
	}

	void init(const Double3 &position, double startRadius, double endRadius)
	{
		this->position = position;
		this->startRadius = startRadius;
		this->startRadiusSqr = startRadius * startRadius;
		this->endRadius = endRadius;
		this->endRadiusSqr = endRadius * endRadius;
		this->startEndRadiusDiffRecip = 1.0 / (endRadius - startRadius);
	}
};

#endif
