#ifndef DOVRA_LEVEL_UTILS_H
#define DOVRA_LEVEL_UTILS_H

#include <string>

#include "Weather/WeatherType.h"
#include "WorldMap/DovraClimateType.h"

class Renderer;
class TextureManager;

namespace DovraLevelUtils
{
	// An object texture holding the first image of a light-table file, or -1 (logged) when the file gives no
	// image or the texture can't be created or filled; a texture that can't be filled is freed.
	int allocLightTableTexture(const char *filename, TextureManager &textureManager, Renderer &renderer);

	// The .INF name of a city or wilderness template: climate letter, map letter, weather letter. Rain has its
	// own letter per map kind; deserts have no snow templates and take the clear one.
	std::string makeExteriorInfName(DovraClimateType climateType, WeatherType weatherType, char mapLetter,
		char rainLetter);
} // namespace DovraLevelUtils

#endif
