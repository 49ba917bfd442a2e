#include <cmath>
#include <limits>

#include "DovraLevelUpUtils.h"

#include "Math/Random.h"

#include "debug/Debug.h"

namespace
{
	constexpr int LAST_FAST_LEVEL = 8; // Levels up to it need 1.875 times the previous threshold.
	constexpr double FAST_LEVEL_FACTOR = 1.875;
	constexpr double SLOW_LEVEL_FACTOR = 1.5;
	constexpr int MIN_BASE_EXPERIENCE = 2;
} // namespace

std::optional<int64_t> DovraLevelUpUtils::getExperienceThreshold(int level, int baseExperience)
{
	if (level < 1)
	{
		return 0;
	}

	// A base of 1 floors back to 1 at every level, so no experience would ever end the level loop.
	if (baseExperience < MIN_BASE_EXPERIENCE)
	{
		DebugLogErrorFormat("Base experience %d of the player's class gives no level threshold.", baseExperience);
		return std::nullopt;
	}

	constexpr int64_t INT_LIMIT = std::numeric_limits<int>::max();
	int64_t threshold = baseExperience;
	for (int i = 2; i <= level; i++)
	{
		const double factor = (i <= LAST_FAST_LEVEL) ? FAST_LEVEL_FACTOR : SLOW_LEVEL_FACTOR;
		threshold = static_cast<int64_t>(std::floor(static_cast<double>(threshold) * factor));
		if (threshold > INT_LIMIT)
		{
			DebugLogErrorFormat("The experience of level %d lies beyond the int range; no further level.", i);
			return std::nullopt;
		}
	}

	return threshold;
}

int DovraLevelUpUtils::raiseLevels(int experience, int baseExperience, int *level)
{
	int gained = 0;
	while (true)
	{
		const std::optional<int64_t> threshold = getExperienceThreshold(*level, baseExperience);
		if (!threshold.has_value() || (experience < *threshold))
		{
			return gained;
		}

		(*level)++;
		gained++;
	}
}

int DovraLevelUpUtils::getEnduranceHealthBonus(int endurance)
{
	const int scaled = (endurance * 256) / 100;
	const int steps = (scaled - 116) / 25;
	return static_cast<int>(std::lround(static_cast<double>(steps * 100) / 256.0));
}

DovraLevelUpUtils::Gains DovraLevelUpUtils::rollGains(int levelCount, int healthDie, int endurance, Random &random)
{
	if (healthDie < 1)
	{
		DebugLogErrorFormat("Health die %d of the player's class counts as 1.", healthDie);
		healthDie = 1;
	}

	const int healthBonus = getEnduranceHealthBonus(endurance);
	Gains gains = { 0, 0 };
	for (int i = 0; i < levelCount; i++)
	{
		gains.attributePoints += (random.next() % 3) + 4;
		gains.healthGain += (random.next() % healthDie) + healthBonus + 1;
	}

	return gains;
}
