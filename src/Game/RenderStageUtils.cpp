#include <algorithm>
#include <cstdint>

#include "Options.h"
#include "RenderStageUtils.h"

#include "Rendering/DitheringMode.h"
#include "Rendering/DovraRenderUtils.h"
#include "Rendering/Window.h"
#include "Time/Clock.h"
#include "Time/DovraClockUtils.h"
#include "World/SceneManager.h"

namespace
{
	constexpr uint32_t CLEAR_COLOR = 0xFF000000;
	constexpr double SECONDS_PER_DAY = 86400.0;
	constexpr double MORNING_DAY_PERCENT = 0.25;
	constexpr double EVENING_DAY_PERCENT = 0.75;
	constexpr double MAX_SCREEN_SPACE_ANIM_PERCENT = 0.99999;
	constexpr double MIN_SKY_AMBIENT_PERCENT = 0.1;
}

RenderFrameSettings RenderStageUtils::makeDefaultFrameSettings()
{
	RenderFrameSettings settings;
	settings.init(Color::fromBits(CLEAR_COLOR), 0.0, -1, 0, 0.0, -1, -1, -1, -1, -1, static_cast<DitheringMode>(-1));
	return settings;
}

bool RenderStageUtils::isFoggy(bool isInterior, bool hasInteriorFog, WeatherType weatherType, const Clock &clock)
{
	if (isInterior)
	{
		return hasInteriorFog;
	}

	return ((weatherType == WeatherType::Overcast) || (weatherType == WeatherType::Snow)) && DovraClockUtils::isDaytimeFogActive(clock);
}

double RenderStageUtils::getSkyAmbientPercent(const Clock &clock)
{
	return std::clamp(DovraRenderUtils::getAmbientPercent(clock, MapType::City, false), MIN_SKY_AMBIENT_PERCENT, 1.0);
}

int RenderStageUtils::getLightTableTextureID(const SceneManager &sceneManager, bool isFoggy, bool isInterior, const Clock &clock)
{
	if (isFoggy)
	{
		return sceneManager.fogLightTableTextureRef.getID();
	}

	const double dayPercent = clock.getTotalSeconds() / SECONDS_PER_DAY;
	if (isInterior || (dayPercent < MORNING_DAY_PERCENT) || (dayPercent > EVENING_DAY_PERCENT))
	{
		return sceneManager.normalLightTableNightTextureRef.getID();
	}

	return sceneManager.normalLightTableDaytimeTextureRef.getID();
}

double RenderStageUtils::getScreenSpaceAnimPercent(double chasmAnimSeconds)
{
	return std::clamp(chasmAnimSeconds * 2.0, 0.0, MAX_SCREEN_SPACE_ANIM_PERCENT);
}

int RenderStageUtils::getDitherTextureID(const SceneManager &sceneManager, int ditheringMode)
{
	const DitheringMode mode = static_cast<DitheringMode>(ditheringMode);
	if (mode == DitheringMode::Modern)
	{
		return sceneManager.ditherTextureRefs[2].getID();
	}
	else if (mode == DitheringMode::Classic)
	{
		return sceneManager.ditherTextureRefs[1].getID();
	}

	return sceneManager.ditherTextureRefs[0].getID();
}

RenderCamera RenderStageUtils::makeSceneCamera(const Double3 &eye, double yaw, double pitch, const Options &options, const Window &window)
{
	const Int2 windowDims = window.getPixelDimensions();
	const Int2 sceneViewDims = window.getSceneViewDimensions();
	const double aspectRatio = static_cast<double>(windowDims.x) / static_cast<double>(sceneViewDims.y);
	const double tallPixelRatio = options.getGraphics_TallPixelCorrection() ? RenderCamera::TALL_PIXEL_RATIO : 1.0;
	RenderCamera camera;
	camera.init(eye, yaw, pitch, options.getGraphics_VerticalFOV(), aspectRatio, tallPixelRatio);
	return camera;
}

RenderFrameSettings RenderStageUtils::makeSceneFrameSettings(MapType mapType, bool hasInteriorFog, WeatherType weatherType,
	const Clock &clock, double chasmAnimSeconds, const SceneManager &sceneManager, const Options &options)
{
	const bool isInterior = mapType == MapType::Interior;
	const bool foggy = RenderStageUtils::isFoggy(isInterior, hasInteriorFog, weatherType, clock);
	const int ditheringMode = options.getGraphics_DitheringMode();

	RenderFrameSettings settings = RenderStageUtils::makeDefaultFrameSettings();
	settings.ambientPercent = DovraRenderUtils::getAmbientPercent(clock, mapType, foggy);
	settings.screenSpaceAnimPercent = RenderStageUtils::getScreenSpaceAnimPercent(chasmAnimSeconds);
	settings.visibleLightsBufferID = sceneManager.renderLightManager.getVisibleLightsBufferID();
	settings.visibleLightCount = sceneManager.renderLightManager.getVisibleLightCount();
	settings.paletteTextureID = sceneManager.gameWorldPaletteTextureRef.getID();
	settings.skyBgTextureID = sceneManager.renderSkyManager.getBackgroundTextureID();
	settings.lightTableTextureID = RenderStageUtils::getLightTableTextureID(sceneManager, foggy, isInterior, clock);
	settings.ditherTextureID = RenderStageUtils::getDitherTextureID(sceneManager, ditheringMode);
	settings.renderThreadsMode = options.getGraphics_RenderThreadsMode();
	settings.ditheringMode = static_cast<DitheringMode>(ditheringMode);
	return settings;
}
