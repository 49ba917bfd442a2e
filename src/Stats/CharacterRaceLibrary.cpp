#include <cstdio>

#include "CharacterRaceLibrary.h"

#include "Assets/DovraPortraitUtils.h"
#include "Assets/ExeData.h"
#include "debug/Debug.h"

namespace
{
	// The race that swims fast and the one that climbs fast.
	constexpr int SWIMMING_RACE_ID = 7;
	constexpr int CLIMBING_RACE_ID = 6;
} // namespace

void CharacterRaceLibrary::init(const ExeData &exeData)
{
	const ExeDataRaces &races = exeData.races;
	this->definitions.clear();
	for (int race = 0; race < RACE_COUNT; race++)
	{
		CharacterRaceDefinition def;
		def.raceID = race;
		std::snprintf(def.singularName, sizeof(def.singularName), "%s", races.singularNames[race].c_str());
		std::snprintf(def.pluralName, sizeof(def.pluralName), "%s", races.pluralNames[race].c_str());
		def.swimmingMoveSpeed = (race == SWIMMING_RACE_ID) ? 12.0 : 6.0;
		def.swimmingStaminaMultiplier = (race == SWIMMING_RACE_ID) ? 12.0 : 30.0;
		def.jumpMultiplier = (race == CLIMBING_RACE_ID) ? 4.0 : 1.0;
		def.maleCharSheetBodyTextureAsset = TextureAsset(DovraPortraitUtils::getBody(true, race));
		def.maleCharSheetHeadsFilename = DovraPortraitUtils::getHeads(true, race, false);
		def.maleGameUiHeadsFilename = DovraPortraitUtils::getHeads(true, race, true);
		def.femaleCharSheetBodyTextureAsset = TextureAsset(DovraPortraitUtils::getBody(false, race));
		def.femaleCharSheetHeadsFilename = DovraPortraitUtils::getHeads(false, race, false);
		def.femaleGameUiHeadsFilename = DovraPortraitUtils::getHeads(false, race, true);
		this->definitions.push_back(std::move(def));
	}
}

int CharacterRaceLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const CharacterRaceDefinition &CharacterRaceLibrary::getDefinition(int raceID) const
{
	DebugAssertIndex(raceID, this->getDefinitionCount());
	return this->definitions[raceID];
}
