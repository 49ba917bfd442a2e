#ifndef DOVRA_PORTRAIT_UTILS_H
#define DOVRA_PORTRAIT_UTILS_H

#include <string>

// File names of the game's character portraits.
namespace DovraPortraitUtils
{
	// The head image set (.CIF), e.g. "FACES13.CIF" (male, untrimmed, race 3) or "FACESF07.CIF".
	std::string getHeads(bool isMale, int raceID, bool trimmed);

	// The body picture (.IMG), e.g. "CHARBK03.IMG" (male) or "CHRBKF07.IMG" (female).
	std::string getBody(bool isMale, int raceID);
}

#endif
