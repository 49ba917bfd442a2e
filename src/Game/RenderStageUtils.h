#ifndef RENDER_STAGE_UTILS_H
#define RENDER_STAGE_UTILS_H

#include "Math/Vector3f.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderFrameSettings.h"
#include "Weather/WeatherType.h"
#include "World/MapType.h"

class Options;
class SceneManager;
class Window;

struct Clock;

// The per-frame values the render stage hands to the renderer with each frame.
namespace RenderStageUtils
{
	// A frame without the scene (every screen but the game world): black, no textures, no lights, and -1
	// for the thread and dithering modes.
	RenderFrameSettings makeDefaultFrameSettings();

	// Inside, the fog of the active level's sky; outside, daytime fog in overcast or snowy weather.
	bool isFoggy(bool isInterior, bool hasInteriorFog, WeatherType weatherType, const Clock &clock);

	// The sky's own light: the ambient light of a clear exterior at the time, at least 0.1.
	double getSkyAmbientPercent(const Clock &clock);

	// The fog table in fog, else the night table inside and outside from 18:00 to 06:00 (both exclusive),
	// else the day table.
	int getLightTableTextureID(const SceneManager &sceneManager, bool isFoggy, bool isInterior, const Clock &clock);

	// The phase of screen-space texture animation: twice the chasm animation's seconds, below 1.
	double getScreenSpaceAnimPercent(double chasmAnimSeconds);

	// The dither texture of DitheringMode 1 or 2; any other mode uses the first.
	int getDitherTextureID(const SceneManager &sceneManager, int ditheringMode);

	// The scene's camera at the eye: the option VerticalFOV, the window's width over the 3D view's height, and
	// the tall-pixel ratio with TallPixelCorrection, else 1.
	RenderCamera makeSceneCamera(const Double3 &eye, double yaw, double pitch, const Options &options, const Window &window);

	// A frame that shows the scene of an active map (hasInteriorFog: that of the active level's sky), with
	// the light manager's visible lights and the sky manager's background.
	RenderFrameSettings makeSceneFrameSettings(MapType mapType, bool hasInteriorFog, WeatherType weatherType, const Clock &clock,
		double chasmAnimSeconds, const SceneManager &sceneManager, const Options &options);
}

#endif
