#include <algorithm>

#include "WorldMapUiMVC.h"

#include "debug/Debug.h"

int WorldMapUiModel::getClickedMaskIndex(const std::array<WorldMapMask, WorldMapMask::COUNT> &masks, const Int2 &point)
{
	auto isHit = [&masks, &point](int maskIndex)
	{
		const WorldMapMask &mask = masks[maskIndex];
		return mask.getRect().contains(point) && mask.get(point.x, point.y);
	};

	for (int i = 0; i < PROVINCE_MASK_COUNT; i++)
	{
		if (isHit(i))
		{
			return i;
		}
	}

	return isHit(EXIT_MASK_INDEX) ? EXIT_MASK_INDEX : -1;
}

double WorldMapUiModel::getAnimationSeconds(int travelDays)
{
	return std::max(static_cast<double>(travelDays) / DAYS_PER_ANIMATION_SECOND, MIN_ANIMATION_SECONDS);
}

void WorldMapUiModel::advanceAnimation(double dt, int frameCount, double *frameSeconds, int *frameIndex)
{
	DebugAssert(frameCount > 0);
	*frameSeconds += dt;
	while (*frameSeconds >= FRAME_SECONDS)
	{
		*frameSeconds -= FRAME_SECONDS;
		*frameIndex = (*frameIndex + 1) % frameCount;
	}
}
