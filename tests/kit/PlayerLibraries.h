#ifndef TESTKIT_PLAYER_LIBRARIES_H
#define TESTKIT_PLAYER_LIBRARIES_H

#include <string>

namespace TestKit
{
	// Fills the process-wide libraries a player reads: classes, races and items from the game tables (see
	// fillGameLibraries), and weapon animations from the kit's weapon files, leaving out the named weapon file
	// (so that the animations drawn from it have no states). The message box is switched off.
	void fillPlayerLibraries(const std::string &missingWeaponFile = {});
} // namespace TestKit

#endif
