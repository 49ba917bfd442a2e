#include "CityGenerationNames.h"

namespace TestKit
{
	void plantMenuMifPrefixes(ExeDataLocations &locations)
	{
		locations.menuMifPrefixes = { "pal", "house", "mage", "tav", "temple", "eqp", "guild", "wild", "town", "vil", "keep" };
	}

	void plantSkyFilenames(ExeDataLocations &locations)
	{
		locations.distantMountainFilenames = { "height00.img", "desert0.img", "land00.img" };
		locations.animDistantMountainFilenames = { "fire1.cfa", "fire2.cfa", "fire3.cfa" };
		locations.cloudFilename = "cloud00.img";
		locations.sunFilename = "sun.img";
		locations.moonFilenames = { "moona.cfa", "moonb.cfa" };
		locations.starFilename = "star1.img";
	}
} // namespace TestKit
