#ifndef CHARACTER_RACE_DEFINITION_H
#define CHARACTER_RACE_DEFINITION_H

#include <string>

#include "Assets/TextureAsset.h"

// One of the game's eight races: its names, its swimming and climbing factors and its portrait files.
struct CharacterRaceDefinition
{
	int raceID;
	char singularName[32];
	char pluralName[32];
	double swimmingMoveSpeed;         // The player's top speed in water.
	double swimmingStaminaMultiplier; // Drain factor of the stamina rule while swimming.
	double jumpMultiplier;            // The larger of the class's and the race's gives the climbing speed.
	TextureAsset maleCharSheetBodyTextureAsset;
	std::string maleCharSheetHeadsFilename;
	std::string maleGameUiHeadsFilename;
	TextureAsset femaleCharSheetBodyTextureAsset;
	std::string femaleCharSheetHeadsFilename;
	std::string femaleGameUiHeadsFilename;

	CharacterRaceDefinition();
};

#endif
