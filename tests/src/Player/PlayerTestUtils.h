#ifndef PLAYER_TEST_UTILS_H
#define PLAYER_TEST_UTILS_H

#include "Physics/PhysicsSystem.h"
#include "Player/Player.h"
#include "Stats/PrimaryAttributes.h"

namespace PlayerTestUtils
{
	// Speed and Strength as given, every other attribute 40.
	inline PrimaryAttributes makeAttributes(int speed, int strength)
	{
		PrimaryAttributes attributes;
		for (int i = 0; i < PrimaryAttributes::COUNT; i++)
		{
			attributes.get(i).maxValue = 40;
		}

		attributes.get(PrimaryAttributes::SPEED).maxValue = speed;
		attributes.get(PrimaryAttributes::STRENGTH).maxValue = strength;
		return attributes;
	}

	// A race 0, class 0 player with Speed 50 and Strength 40.
	inline void initPlayer(Player &player, Physics::PhysicsSystem &physicsSystem, bool isGhostModeEnabled = false, int raceID = 0)
	{
		player.init("Ria Venn", true, raceID, 0, 3, makeAttributes(50, 40), 30.0, 40.0, 10.0, 100, isGhostModeEnabled, physicsSystem);
	}
} // namespace PlayerTestUtils

#endif
