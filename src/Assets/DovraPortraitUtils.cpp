#include "DovraPortraitUtils.h"

#include "utilities/String.h"

std::string DovraPortraitUtils::getHeads(bool isMale, int raceID, bool trimmed)
{
	return String::format("FACES%s%d%d.CIF", isMale ? "" : "F", trimmed ? 0 : 1, raceID);
}

std::string DovraPortraitUtils::getBody(bool isMale, int raceID)
{
	// The "0" is a fixed character, not padding: race 12 gives "CHARBK012.IMG".
	return String::format("%s0%d.IMG", isMale ? "CHARBK" : "CHRBKF", raceID);
}
