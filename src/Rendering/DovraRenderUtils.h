#ifndef DOVRA_RENDER_UTILS_H
#define DOVRA_RENDER_UTILS_H

// The original game's rules of light in the rendered world.
namespace DovraRenderUtils
{
	// Daylight level 0..1 at a time of day, all in seconds since midnight: full between the end of the
	// morning brightening and the start of the evening dimming, ramps across the two transitions, else 0.
	double getDaylightAmbientPercent(double timeSeconds, double brighteningStartSeconds, double brighteningEndSeconds,
		double dimmingStartSeconds, double dimmingEndSeconds);

	// The ambient light outside: 0 in interiors (map type 0) and in fog, else the daylight level. Map types
	// are 0 interior, 1 city, 2 wilderness; any other is fatal.
	double getAmbientPercent(double timeSeconds, int mapType, bool isFoggy, double brighteningStartSeconds, double brighteningEndSeconds,
		double dimmingStartSeconds, double dimmingEndSeconds);
}

#endif
