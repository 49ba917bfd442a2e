#include <cstdlib>

#include <gtest/gtest.h>

// Every test program runs headless by default, whether CTest, the CI script or a developer starts it: no window
// opens and no sound device is needed. A value already set (an X display for the Xvfb suites) is kept.
int main(int argc, char **argv)
{
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("ALSOFT_DRIVERS", "null", 0);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
