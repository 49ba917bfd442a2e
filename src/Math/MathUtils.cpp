#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Constants.h"
#include "MathUtils.h"

namespace
{
	// Keeps the even bits of a value, packed together (bit 2k becomes bit k).
	uint32_t compactEvenBits(uint32_t value)
	{
		value &= 0x55555555u;
		value = (value | (value >> 1)) & 0x33333333u;
		value = (value | (value >> 2)) & 0x0F0F0F0Fu;
		value = (value | (value >> 4)) & 0x00FF00FFu;
		value = (value | (value >> 8)) & 0x0000FFFFu;
		return value;
	}
}

void MathUtils::populateCoordinateFrameFromAngles(double horizontalDegrees, double verticalDegrees, Double3 *outForward, Double3 *outRight,
	Double3 *outUp)
{
	const double horizontalRadians = horizontalDegrees * Constants::DEG_TO_RAD;
	const double verticalRadians = verticalDegrees * Constants::DEG_TO_RAD;
	const double sinX = std::sin(horizontalRadians);
	const double cosX = std::cos(horizontalRadians);
	const double sinY = std::sin(verticalRadians);
	const double cosY = std::cos(verticalRadians);

	const Double3 forward = Double3(sinX * cosY, sinY, cosX * cosY).normalized();
	const Double3 right = Double3(-cosX, 0.0, sinX).normalized();
	const Double3 up = right.cross(forward).normalized();
	*outForward = forward;
	*outRight = right;
	*outUp = up;
}

bool MathUtils::rayPlaneIntersection(const Double3 &rayStart, const Double3 &rayDirection, const Double3 &planePoint,
	const Double3 &planeNormal, double *outDistance)
{
	DebugAssert(rayDirection.isNormalized());
	DebugAssert(planeNormal.isNormalized());

	const double denominator = rayDirection.dot(planeNormal);
	if (std::abs(denominator) <= Constants::EPSILON)
	{
		return false;
	}

	const double t = (planePoint - rayStart).dot(planeNormal) / denominator;
	if (!(t >= 0.0))
	{
		return false;
	}

	*outDistance = t;
	return true;
}

bool MathUtils::rayQuadIntersection(const Double3 &rayStart, const Double3 &rayDirection, const Double3 &v0, const Double3 &v1,
	const Double3 &v2, double *outDistance)
{
	const Double3 v3 = (v0 + v2) - v1;
	const Double3 planeNormal = (v2 - v0).cross(v1 - v0).normalized();

	double t;
	if (!MathUtils::rayPlaneIntersection(rayStart, rayDirection, v0, planeNormal, &t))
	{
		return false;
	}

	const Double3 hit = rayStart + (rayDirection * t);
	const Double3 edgeA = (v1 - v0).cross(hit - v0);
	const Double3 edgeB = (v2 - v1).cross(hit - v1);
	const Double3 edgeC = (v3 - v2).cross(hit - v2);
	const Double3 edgeD = (v0 - v3).cross(hit - v3);

	// Between the opposite edge pairs AB/CD and BC/DA; zero (on an edge) counts as inside.
	const double betweenFirst = edgeA.dot(edgeB) * edgeB.dot(edgeC);
	const double betweenSecond = edgeB.dot(edgeC) * edgeD.dot(edgeC);
	if ((betweenFirst >= 0.0) && (betweenSecond >= 0.0))
	{
		*outDistance = t;
		return true;
	}

	return false;
}

bool MathUtils::rayBoxIntersection(const Double3 &rayStart, const Double3 &rayDirection, const Double3 &boxCenter, double width, double height,
	double depth, double rotationRadians, double *outDistance)
{
	const double halfWidth = width / 2.0;
	const double halfHeight = height / 2.0;
	const double halfDepth = depth / 2.0;
	const double cosAngle = std::cos(rotationRadians);
	const double sinAngle = std::sin(rotationRadians);

	auto toWorld = [&](double x, double y, double z)
	{
		return boxCenter + Double3((x * cosAngle) + (z * sinAngle), y, (-x * sinAngle) + (z * cosAngle));
	};

	// Each face as three corners, the middle one adjacent to the other two.
	const double w = halfWidth;
	const double h = halfHeight;
	const double d = halfDepth;
	const Double3 faces[6][3] =
	{
		{ toWorld(-w, h, d), toWorld(-w, -h, d), toWorld(-w, -h, -d) }, // x = -w
		{ toWorld(w, h, -d), toWorld(w, -h, -d), toWorld(w, -h, d) }, // x = +w
		{ toWorld(-w, -h, -d), toWorld(-w, -h, d), toWorld(w, -h, d) }, // y = -h
		{ toWorld(-w, h, d), toWorld(-w, h, -d), toWorld(w, h, -d) }, // y = +h
		{ toWorld(-w, h, -d), toWorld(-w, -h, -d), toWorld(w, -h, -d) }, // z = -d
		{ toWorld(w, h, d), toWorld(w, -h, d), toWorld(-w, -h, d) }, // z = +d
	};

	// A face of zero area has no unit normal; it can't be hit, and the opposite face in the same place
	// answers for it.
	const bool faceHasArea[6] =
	{
		(h != 0.0) && (d != 0.0), (h != 0.0) && (d != 0.0),
		(w != 0.0) && (d != 0.0), (w != 0.0) && (d != 0.0),
		(w != 0.0) && (h != 0.0), (w != 0.0) && (h != 0.0),
	};

	bool anyHit = false;
	double nearest = 0.0;
	for (int i = 0; i < 6; i++)
	{
		const Double3 (&face)[3] = faces[i];
		double t;
		if (faceHasArea[i] && MathUtils::rayQuadIntersection(rayStart, rayDirection, face[0], face[1], face[2], &t))
		{
			if (!anyHit || (t < nearest))
			{
				nearest = t;
			}

			anyHit = true;
		}
	}

	if (anyHit)
	{
		*outDistance = nearest;
	}

	return anyHit;
}

Int2 MathUtils::getZOrderCurvePoint(int index)
{
	DebugAssert(index >= 0);
	const uint32_t bits = static_cast<uint32_t>(index);
	return Int2(static_cast<int>(compactEvenBits(bits)), static_cast<int>(compactEvenBits(bits >> 1)));
}

int MathUtils::percentToIndex(double percent, int bufferSize)
{
	DebugAssert(bufferSize > 0);
	const double maxPosition = std::max(static_cast<double>(bufferSize) - Constants::EPSILON, 0.0);
	double position = percent * static_cast<double>(bufferSize);

	// Written so that a NaN lands on 0 rather than reaching the integer conversion.
	if (!(position >= 0.0))
	{
		position = 0.0;
	}
	else if (position > maxPosition)
	{
		position = maxPosition;
	}

	const int index = static_cast<int>(position);
	return std::clamp(index, 0, bufferSize - 1);
}

int MathUtils::wrapIndex(int index, int bufferSize)
{
	DebugAssert(bufferSize > 0);
	const int remainder = index % bufferSize;
	return (remainder < 0) ? (remainder + bufferSize) : remainder;
}

double MathUtils::verticalFovToHorizontalFov(double fovY, double aspectRatio)
{
	DebugAssert(fovY > 0.0);
	DebugAssert(fovY < 180.0);
	DebugAssert(aspectRatio > 0.0);
	const double halfHeight = std::tan((fovY * Constants::DEG_TO_RAD) / 2.0);
	return (2.0 * std::atan(halfHeight * aspectRatio)) * Constants::RAD_TO_DEG;
}
