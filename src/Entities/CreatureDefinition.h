#ifndef CREATURE_DEFINITION_H
#define CREATURE_DEFINITION_H

#include <array>

// One of the game's 24 creatures as the executable's tables give it. The creature index (0 to 23) is its
// position in the creature library; sprite files and messages use the index plus 1.
struct CreatureDefinition
{
	static constexpr int ATTRIBUTE_COUNT = 8;

	char name[64];
	int level;
	std::array<int, 2> hitPoints; // Minimum and maximum.
	int baseExp;
	int expMultiplier;
	int sound;
	char soundName[32];
	std::array<int, 2> damage; // Minimum and maximum.
	int magicEffects;
	int scale; // 0 means 256.
	int yOffset;
	bool hasCorpse;
	int blood;
	int diseaseChances;
	std::array<int, ATTRIBUTE_COUNT> attributes;
	int lootChance; // Bytes 1 to 3 are the loot rules' chances; 0 for the final boss.
	bool ghost;

	CreatureDefinition();
};

#endif
