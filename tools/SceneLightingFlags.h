#ifndef SCENE_LIGHTING_FLAGS_H
#define SCENE_LIGHTING_FLAGS_H

#include <string>
#include <vector>

#include "Rendering/DitheringMode.h"

// The lighting flags of the scene commands: "--per-pixel" lights the scene per pixel, and "--dither 0|1|2",
// only beside it, picks the dithering mode (None without it).
namespace SceneLightingFlags
{
	// The arguments other than the flags go to outArgs in their order. False after a usage line on stderr
	// when --dither has no mode from 0 to 2 after it or comes without --per-pixel.
	bool tryParse(const std::vector<std::string> &args, const char *commandName, const char *usage, std::vector<std::string> *outArgs,
		bool *outIsPerPixel, DitheringMode *outDitheringMode);
}

#endif
