#ifndef SKY_UTILS_H
#define SKY_UTILS_H

#include <string>

#include "Math/Vector3f.h"

class SkyDefinition;
class SkyInfoDefinition;

namespace SkyUtils
{
	// Star density option (0 to 2) to star count; another value is fatal.
	int getStarCountFromDensity(int density);

	// The angles that turn a sky object's quad toward its direction: pitch above the horizon (-pi/2 to
	// pi/2) and yaw around it (pi to 3 pi, as the quads are drawn). Straight up or down, and the zero
	// direction of an idle lightning bolt, have no horizontal part; their yaw is pi, never NaN.
	void getSkyObjectAngles(const Double3 &direction, double *outYaw, double *outPitch);

	// Every definition and placement of a sky as lines of text, in list order, for inspecting and comparing
	// generated skies. Angles are printed in radians with six decimals.
	std::string toText(const SkyDefinition &skyDef, const SkyInfoDefinition &skyInfoDef);
} // namespace SkyUtils

#endif
