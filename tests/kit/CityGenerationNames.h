#ifndef TESTKIT_CITY_GENERATION_NAMES_H
#define TESTKIT_CITY_GENERATION_NAMES_H

#include "Assets/ExeDataLocations.h"

namespace TestKit
{
	// The executable's menu .MIF prefixes ("pal", "house", ... "keep", by menu type), which name the interiors a
	// generated city or dungeon enters.
	void plantMenuMifPrefixes(ExeDataLocations &locations);

	// The executable's sky file names a generated exterior loads: distant mountains, animated ones, cloud, sun, moons
	// and star.
	void plantSkyFilenames(ExeDataLocations &locations);
} // namespace TestKit

#endif
