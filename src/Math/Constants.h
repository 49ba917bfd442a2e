#ifndef CONSTANTS_H
#define CONSTANTS_H

// Numbers shared by the math types. The angle factors are the doubles nearest to pi/180 and 180/pi, written
// out so that every conversion rounds the same on every compiler.
namespace Constants
{
	constexpr double PI = 3.14159265358979323846;
	constexpr double HALF_PI = PI / 2.0;
	constexpr double TWO_PI = PI * 2.0;
	constexpr double DEG_TO_RAD = 0.017453292519943295;
	constexpr double RAD_TO_DEG = 57.29577951308232;

	// Tolerance of unit-length checks and of parallel-ray tests.
	constexpr double EPSILON = 1e-5;
}

#endif
