#ifndef DOVRA_RENDER_UTILS_H
#define DOVRA_RENDER_UTILS_H

#include <cstdint>

#include "utilities/Buffer.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

#include "World/MapType.h"

class ClockLibrary;
class ExeData;

struct Clock;
struct FogState;

// The original game's rules of light in the rendered world.
namespace DovraRenderUtils
{
	// The fog layer's texture: one 8-bit light level per texel.
	constexpr uint8_t PALETTE_INDEX_SKY_COLOR_FOG = 100; // The palette entry the fog colour is drawn with.
	constexpr int FOG_WIDTH = 320;
	constexpr int FOG_HEIGHT = 146;

	// A raindrop, 3 x 8 palette indices (0 is transparent), row by row.
	constexpr int RAINDROP_TEXTURE_WIDTH = 3;
	constexpr int RAINDROP_TEXTURE_HEIGHT = 8;
	constexpr uint8_t RAINDROP_TEXELS[RAINDROP_TEXTURE_WIDTH * RAINDROP_TEXTURE_HEIGHT] = {
		0, 0, 103, 0, 0, 103, 0, 103, 0, 0, 103, 0, 0, 103, 0, 103, 0, 0, 103, 0, 0, 103, 0, 0 };

	// The fast, medium and slow snowflakes' square sizes in texels.
	constexpr int SNOWFLAKE_TEXTURE_HEIGHTS[] = { 2, 2, 1 };

	// The fog samples: a 128 x 128 grid.
	constexpr int FOG_TXT_GRID_SIZE = 128;
	constexpr int FOG_TXT_SAMPLE_COUNT = FOG_TXT_GRID_SIZE * FOG_TXT_GRID_SIZE;

	// Projects the view onto the ground along the executable's four view-corner directions, samples the fog
	// table scrolled by the fog state and interpolates the samples to light levels, in the original game's
	// integer arithmetic. The light table must be loaded; the output must be a whole FOG_WIDTH x FOG_HEIGHT
	// array.
	void populateFogTexture(const FogState &fogState, Span<const uint16_t> fogTxt, const Buffer<uint8_t> &fogLgt, const ExeData &exeData,
		Span2D<uint8_t> outPixels);

	// Daylight level 0..1 at a time of day, all in seconds since midnight: full between the end of the
	// morning brightening and the start of the evening dimming, ramps across the two transitions, else 0.
	double getDaylightAmbientPercent(double timeSeconds, double brighteningStartSeconds, double brighteningEndSeconds,
		double dimmingStartSeconds, double dimmingEndSeconds);

	// The ambient light outside: 0 in interiors (map type 0) and in fog, else the daylight level. Map types
	// are 0 interior, 1 city, 2 wilderness; any other is fatal.
	double getAmbientPercent(double timeSeconds, int mapType, bool isFoggy, double brighteningStartSeconds, double brighteningEndSeconds,
		double dimmingStartSeconds, double dimmingEndSeconds);

	// The same at the clock's time of day, with the ramps of the clock library's "AmbientBrightening..." and
	// "AmbientDimming..." clocks (the process-wide library when none is given).
	double getAmbientPercent(const Clock &clock, MapType mapType, bool isFoggy, const ClockLibrary &clockLibrary);
	double getAmbientPercent(const Clock &clock, MapType mapType, bool isFoggy);
}

#endif
