#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Audio/DovraSoundName.h"
#include "Audio/SoundLibrary.h"

// Every built-in sound but the lock, sorted by byte value.
TEST(SoundLibraryTest, HoldsTheBuiltInSoundsSorted)
{
	SoundLibrary &library = SoundLibrary::getInstance();
	library.init();
	const std::vector<std::string> expected = { "ARROWFR.VOC",  "ARROWHT.VOC", "BASH.VOC",  "BODYFALL.VOC", "BURST5.VOC",   "CLANK.VOC",
		                                        "DIRTL.VOC",    "DIRTR.VOC",   "EHIT.VOC",  "EXPLODE.VOC",  "FANFARE1.VOC", "FANFARE2.VOC",
		                                        "FDIE.VOC",     "HALT.VOC",    "MDIE.VOC",  "MUDSTE.VOC",   "MUDSTEP.VOC",  "NHIT.VOC",
		                                        "SLOWBALL.VOC", "SNOWL.VOC",   "SNOWR.VOC", "SPLASH.VOC",   "STPTHIEF.VOC", "SWIMMING.VOC",
		                                        "SWISH.VOC",    "THUNDER.VOC", "UHIT.VOC" };
	EXPECT_EQ(expected, library.getFilenames());
	EXPECT_EQ(library.getFilenames().end(), std::find(library.getFilenames().begin(), library.getFilenames().end(), DovraSoundName::Lock));

	// Filled once: a second init doesn't add to it.
	library.init();
	EXPECT_EQ(27u, library.getFilenames().size());
}
