#ifndef DOVRA_LEVEL_UP_UTILS_H
#define DOVRA_LEVEL_UP_UTILS_H

#include <cstdint>
#include <optional>

class Random;

// The game's level rules: the experience each level needs and what a new level brings. Class values are outside
// data: one that would never let the level loop end is an error line and no level.
namespace DovraLevelUpUtils
{
	struct Gains
	{
		int attributePoints;
		int healthGain;
	};

	// The experience that reaches the level from the class's base experience: the base for level 1, then 1.875
	// times the previous level's up to level 8 and 1.5 times beyond, each floored; 0 below level 1. None, with
	// an error line, for a base below 2 (whose thresholds never rise) or a threshold beyond the int range.
	std::optional<int64_t> getExperienceThreshold(int level, int baseExperience);

	// The levels the experience reaches beyond the given one, each stored as it is reached. 0, with an error
	// line, when a threshold can't be worked out.
	int raiseLevels(int experience, int baseExperience, int *level);

	// The health bonus of an endurance: ((trunc(endurance * 256 / 100) - 116) / 25) * 100 / 256, the division
	// truncated and the result rounded half away from zero.
	int getEnduranceHealthBonus(int endurance);

	// Two draws per level: 4 to 6 attribute points, then the health die plus the endurance bonus plus 1. A die
	// below 1 counts as 1 (with an error line).
	Gains rollGains(int levelCount, int healthDie, int endurance, Random &random);
} // namespace DovraLevelUpUtils

#endif
