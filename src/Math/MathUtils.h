#ifndef MATH_UTILS_H
#define MATH_UTILS_H

#include <concepts>
#include <type_traits>

#include "Vector2i.h"
#include "Vector3f.h"

#include "debug/Debug.h"

// Geometry and index helpers. Angles at this interface are degrees unless a parameter says radians.
namespace MathUtils
{
	// Unit forward, right and up vectors of a view turned by a horizontal angle (0 looks along +Z, positive
	// turns towards +X) and tilted by a vertical angle (positive looks up). Right stays horizontal.
	void populateCoordinateFrameFromAngles(double horizontalDegrees, double verticalDegrees, Double3 *outForward, Double3 *outRight,
		Double3 *outUp);

	// Both faces of the plane count. On a miss the distance is left untouched.
	bool rayPlaneIntersection(const Double3 &rayStart, const Double3 &rayDirection, const Double3 &planePoint, const Double3 &planeNormal,
		double *outDistance);

	// The parallelogram spanned by corners A, B, C, where B is next to both others; edges and corners count as inside.
	bool rayQuadIntersection(const Double3 &rayStart, const Double3 &rayDirection, const Double3 &v0, const Double3 &v1, const Double3 &v2,
		double *outDistance);

	// A box centred on a point and turned about +Y. From inside, the distance is to where the ray leaves it.
	bool rayBoxIntersection(const Double3 &rayStart, const Double3 &rayDirection, const Double3 &boxCenter, double width, double height,
		double depth, double rotationRadians, double *outDistance);

	// The point with the given Morton index: even bits give x, odd bits give y.
	Int2 getZOrderCurvePoint(int index);

	template<std::integral T>
	bool isMultipleOf(T value, T multiple)
	{
		DebugAssert(multiple != 0);
		if constexpr (std::is_signed_v<T>)
		{
			// The one remainder that would overflow (minimum % -1) is zero anyway.
			if (multiple == -1)
			{
				return true;
			}
		}

		return (value % multiple) == 0;
	}

	// The buffer index a fraction of the way along it; 1.0 and beyond give the last index.
	int percentToIndex(double percent, int bufferSize);

	// The index taken periodically into [0, bufferSize - 1], also for negative indices.
	int wrapIndex(int index, int bufferSize);

	double verticalFovToHorizontalFov(double fovY, double aspectRatio);
}

#endif
