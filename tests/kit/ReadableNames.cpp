#include <iterator>
#include <string>
#include <vector>

#include "CityGenerationNames.h"
#include "ReadableNames.h"
#include "WorldMapTravel.h"

namespace TestKit
{
	ExePlants ReadableNames::makeExePlants()
	{
		ExePlants plants = makeCityBuildingNamePlants();
		plants[{ "Locations", "StartDungeonName" }] = makeExeTextsPlant({ StartDungeonName });
		plants[{ "Locations", "CenterProvinceRulerName" }] = makeExeTextsPlant({ CenterProvinceRulerName });
		plants[{ "Locations", "LocationTypesLowercase" }] =
		    makeExeTextsPlant(std::vector<std::string>(std::begin(WorldMapTravel::LocationTypes), std::end(WorldMapTravel::LocationTypes)));
		plants[{ "CharacterClasses", "ClassNames" }] = makeExeTextsPlant(ClassNames);
		plants[{ "CharacterClasses", "PreferredAttributes" }] = makeExeTextsPlant(PreferredAttributes);
		plants[{ "Races", "SingularNames" }] = makeExeTextsPlant(RaceSingularNames);
		plants[{ "Races", "PluralNames" }] = makeExeTextsPlant(RacePluralNames);
		plants[{ "Entities", "CreatureNames" }] = makeExeTextsPlant(CreatureNames);
		plants[{ "Entities", "FinalBossName" }] = makeExeTextsPlant({ FinalBossName });
		plants[{ "Dialogue", "SubjectPronouns" }] = makeExeTextsPlant(SubjectPronouns);
		plants[{ "Dialogue", "ObjectPronouns" }] = makeExeTextsPlant(ObjectPronouns);
		plants[{ "Dialogue", "PossessivePronouns" }] = makeExeTextsPlant(PossessivePronouns);
		plants[{ "Dialogue", "CardinalDirections" }] = makeExeTextsPlant(CardinalDirections);
		plants[{ "Dialogue", "NeighborWarPeace" }] = makeExeTextsPlant(NeighborWarPeace);
		plants[{ "Equipment", "ItemConditionNames" }] = makeExeTextsPlant(ItemConditionNames);
		plants[{ "Equipment", "UnidentifiedPotionName" }] = makeExeTextsPlant({ UnidentifiedPotionName });
		plants[{ "Items", "GoldPiece" }] = makeExeTextsPlant({ GoldPiece });
		return plants;
	}
} // namespace TestKit
