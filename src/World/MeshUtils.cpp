#include <string>

#include "MeshUtils.h"

#include "debug/Debug.h"

namespace
{
	// A shape hung from the ceiling keeps this much of a voxel below it.
	constexpr double HANGING_HEIGHT = 0.78125;
}

double MeshUtils::getScaledVertexY(double y, VoxelShapeScaleType scaleType, double ceilingScale)
{
	switch (scaleType)
	{
	case VoxelShapeScaleType::ScaledFromMin:
		return y * ceilingScale;
	case VoxelShapeScaleType::UnscaledFromMin:
		return y;
	case VoxelShapeScaleType::UnscaledFromMax:
		return (y * HANGING_HEIGHT) + (ceilingScale - HANGING_HEIGHT);
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(scaleType)));
	}
}
