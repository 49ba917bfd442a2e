#ifndef WORLD_MAP_UI_MVC_H
#define WORLD_MAP_UI_MVC_H

#include <array>

#include "Assets/WorldMapMask.h"
#include "Math/Vector2i.h"

// The world map's rules: which region a click hits and how the journey's animation runs.
namespace WorldMapUiModel
{
	constexpr int PROVINCE_MASK_COUNT = 9;
	constexpr int EXIT_MASK_INDEX = 9;
	constexpr double FRAMES_PER_SECOND = 24.0;
	constexpr double FRAME_SECONDS = 1.0 / FRAMES_PER_SECOND;
	constexpr double DAYS_PER_ANIMATION_SECOND = 24.0;
	constexpr double MIN_ANIMATION_SECONDS = 1.0;

	// The first province mask (0 to 8) whose rectangle holds the point of the 320 x 200 screen and whose bit there is
	// set, else the exit mask (9) on the same terms, else -1.
	int getClickedMaskIndex(const std::array<WorldMapMask, WorldMapMask::COUNT> &masks, const Int2 &point);

	// How long the journey's animation plays: a day per 24th of a second, at least a second.
	double getAnimationSeconds(int travelDays);

	// Adds dt to the frame timer and steps the frame index once per whole frame time in it, wrapping at the frame
	// count (which must be positive).
	void advanceAnimation(double dt, int frameCount, double *frameSeconds, int *frameIndex);
} // namespace WorldMapUiModel

#endif
