#ifndef SKY_UTILS_H
#define SKY_UTILS_H

#include <string>

class SkyDefinition;
class SkyInfoDefinition;

namespace SkyUtils
{
	// Star density option (0 to 2) to star count; another value is fatal.
	int getStarCountFromDensity(int density);

	// Every definition and placement of a sky as lines of text, in list order, for inspecting and comparing
	// generated skies. Angles are printed in radians with six decimals.
	std::string toText(const SkyDefinition &skyDef, const SkyInfoDefinition &skyInfoDef);
} // namespace SkyUtils

#endif
