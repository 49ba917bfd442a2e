#ifndef PLAYER_TEST_UTILS_H
#define PLAYER_TEST_UTILS_H

#include <memory>
#include <string>

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Physics/PhysicsSystem.h"
#include "Player/Player.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Stats/PrimaryAttributes.h"
#include "debug/Debug.h"
#include "kit/EntitySprites.h"
#include "kit/GameFolder.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

// The libraries a player reads: classes, races and items from the kit's game tables, and weapon animations
// from the kit's weapon files (without the weapon file the test names, so that its animation has no states).
namespace PlayerTestUtils
{
	inline void fillPlayerLibraries(const std::string &missingWeaponFile = {})
	{
		Debug::setMessageBoxEnabled(false);
		TestKit::fillGameLibraries();
		TestKit::GameFolder folder;
		TestKit::writeEntitySpriteFiles(folder);
		if (!missingWeaponFile.empty())
		{
			std::remove((folder.getPath() + missingWeaponFile).c_str());
		}

		const std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
		TextureManager textureManager;
		TestKit::captureStderr([&]() { WeaponAnimationLibrary::getInstance().init(*exeData, textureManager); });
	}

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
