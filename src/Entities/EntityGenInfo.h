#ifndef ENTITY_GEN_INFO_H
#define ENTITY_GEN_INFO_H

// What chunk population needs of the game state, made fresh each frame.
struct EntityGenInfo
{
	int playerLevel = 1;
	bool nightLightsAreActive = false;
	int cityType = 0;     // Of a city, else 0.
	int interiorType = 0; // Of an interior, else 0.
	int levelIndex = 0;
	int provinceID = 0;
};

#endif
