#include <iterator>
#include <string>
#include <utility>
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
		plants[{ "Equipment", "MaterialNames" }] = makeExeTextsPlant(MaterialNames);
		plants[{ "Equipment", "EnhancementItemNames" }] = makeExeTextsPlant(EnhancementItemNames);
		plants[{ "Equipment", "EnhancementItemAttributeNames" }] = makeExeTextsPlant(EnhancementItemAttributeNames);
		plants[{ "Equipment", "SpellcastingItemNames" }] = makeExeTextsPlant(SpellcastingItemNames);
		plants[{ "Equipment", "SpellcastingItemAttackSpellNames" }] = makeExeTextsPlant(SpellcastingItemAttackSpellNames);
		plants[{ "Equipment", "SpellcastingItemDefensiveSpellNames" }] = makeExeTextsPlant(SpellcastingItemDefensiveSpellNames);
		plants[{ "Equipment", "SpellcastingItemMiscSpellNames" }] = makeExeTextsPlant(SpellcastingItemMiscSpellNames);
		plants[{ "Equipment", "ArmorNames" }] = makeExeTextsPlant(ArmorNames);
		plants[{ "Equipment", "PlateArmorNames" }] = makeExeTextsPlant(PlateArmorNames);
		plants[{ "Equipment", "ChainArmorNames" }] = makeExeTextsPlant(ChainArmorNames);
		plants[{ "Equipment", "LeatherArmorNames" }] = makeExeTextsPlant(LeatherArmorNames);
		plants[{ "Equipment", "WeaponNames" }] = makeExeTextsPlant(WeaponNames);
		plants[{ "Equipment", "PotionNames" }] = makeExeTextsPlant(PotionNames);
		plants[{ "Quests", "MainQuestItemNames" }] = makeExeTextsPlant(MainQuestItemNames);
		plants[{ "Status", "DiseaseNames" }] = makeExeTextsPlant(DiseaseNames);
		plants[{ "Status", "EffectsList" }] = makeExeTextsPlant(EffectsList);
		plants[{ "Status", "EffectNames" }] = makeExeTextsPlant(EffectNames);
		plants[{ "Services", "TavernDrinks" }] = makeExeTextsPlant(TavernDrinks);
		plants[{ "Services", "CitizenWhereIsOptionsCity" }] = makeExeTextsPlant(CitizenWhereIsOptionsCity);
		plants[{ "Services", "CitizenWhereIsOptionsWilderness" }] = makeExeTextsPlant(CitizenWhereIsOptionsWilderness);
		return plants;
	}

	std::vector<TextAssetWriter::NameChunk> ReadableNames::makeNameChunks()
	{
		// By list: the recipes of races 0 and 2 to 7 are a man's first name (two lists), a woman's (two more) and a
		// family name (two more, race 2's then "sen"); race 1's one name of four lists, a woman's with a fifth; the
		// other races' of lists 47 to 57.
		const std::vector<std::vector<std::string>> lists = {
			{ "Al", "Bren", "Cor", "Dar", "Ed", "Gar" }, // 0: race 0, a man's.
			{ "ric", "win", "mund", "ald", "wen" },
			{ "El", "Mar", "Ros", "Ad", "Ise" }, // 2: race 0, a woman's.
			{ "wen", "ine", "ella", "a", "lyn" },
			{ "Thorn", "Ash", "Black", "Green", "Hale", "Marsh" }, // 4: race 0, the family's.
			{ "wood", "ford", "ley", "by", "well" },
			{ "Gra", "Mo", "Ur", "Dru", "Ka" }, // 6: race 1.
			{ "g", "r", "sh", "k", "z" },
			{ "ash", "ok", "ul", "ag" },
			{ "ar", "um", "ik" },
			{ "a", "ia", "ra" },
			{ "Bjor", "Hal", "Sig", "Tor", "Ulf" }, // 11: race 2, a man's.
			{ "n", "ar", "geir", "mund", "var" },
			{ "Ast", "Gud", "Hel", "Ing", "Sig" }, // 13: race 2, a woman's.
			{ "rid", "run", "ga", "dis", "ny" },
			{ "Hal", "Bran", "Ey", "Ro", "Stein" }, // 15: race 2, the family's.
			{ "vor", "d", "ulf", "ar", "gar" },
			{ "Cas", "Lu", "Mar", "Tib", "Val" }, // 17: race 3, a man's.
			{ "sius", "cian", "cus", "erio", "ens" },
			{ "Aur", "Cel", "Liv", "Ser", "Vib" }, // 19: race 3, a woman's.
			{ "elia", "ia", "ina", "ena", "illa" },
			{ "Ver", "Oc", "Sal", "Aem", "Cor" }, // 21: race 3, the family's.
			{ "anus", "tavian", "onius", "ilius", "ello" },
			{ "Ae", "Cae", "Fa", "Il", "Tha" }, // 23: race 4, a man's.
			{ "lor", "rin", "ndir", "thas", "lion" },
			{ "Ae", "Ela", "Lia", "Ny", "Sy" }, // 25: race 4, a woman's.
			{ "wyn", "ria", "ndra", "lis", "mira" },
			{ "Silver", "Star", "Moon", "Dawn", "Leaf" }, // 27: race 4, the family's.
			{ "shade", "song", "brook", "glade", "whisper" },
			{ "Bor", "Dur", "Gim", "Thor", "Bal" }, // 29: race 5, a man's.
			{ "in", "ak", "rim", "grum", "dur" },
			{ "Dis", "Hel", "Mor", "Thra", "Bri" }, // 31: race 5, a woman's.
			{ "a", "dis", "wyn", "ra", "git" },
			{ "Iron", "Stone", "Deep", "Copper", "Hammer" }, // 33: race 5, the family's.
			{ "fist", "beard", "delve", "helm", "forge" },
			{ "Ra", "Za", "Ka", "Ha", "Ja" }, // 35: race 6, a man's.
			{ "shid", "kir", "mal", "zim", "rek" },
			{ "Na", "Sa", "Ya", "Ami", "Le" }, // 37: race 6, a woman's.
			{ "dira", "hra", "ima", "sha", "ra" },
			{ "Dar", "Kha", "Sul", "Mer", "Ash" }, // 39: race 6, the family's.
			{ "hani", "zir", "tan", "ek", "ari" },
			{ "Ja", "Wil", "Tom", "Ro", "Ed" }, // 41: race 7, a man's.
			{ "cob", "lem", "as", "bert", "mund" },
			{ "Ma", "Ann", "Bet", "Lu", "Ju" }, // 43: race 7, a woman's.
			{ "ry", "a", "ha", "cy", "lia" },
			{ "Mill", "Cart", "Fletch", "Thatch", "Tann" }, // 45: race 7, the family's.
			{ "er", "wright", "man", "son", "ard" },
			{ "Var", "Mal", "Zor", "Quel", "Tyr" }, // 47: races 8 to 16.
			{ "a", "e", "o", "i" },
			{ "th", "nor", "vex", "dar", "mon" },
			{ "Gor", "Skal", "Vrak", "Krel", "Thun" }, // 50: races 17 to 21.
			{ "u", "a", "i" },
			{ "g", "th", "k", "rn", "sh" },
			{ "ar", "ul", "ok", "ash" },
			{ "Old", "Young", "Great", "Little" }, // 54: races 22 and 23.
			{ "Mor", "Dre", "Hal", "Wyn" },
			{ "ga", "ma", "ri", "da" },
			{ "th", "n", "l", "s" },
			{ "Ab", "Ul", "Em" }, // 58: no recipe's.
			{ "bar", "mar", "der" },
		};

		std::vector<TextAssetWriter::NameChunk> chunks;
		for (size_t n = 0; n < lists.size(); n++)
		{
			TextAssetWriter::NameChunk chunk;
			chunk.names = lists[n];
			chunk.gap = ((n % 10) == 9) ? 3 : 0; // As the kit's default lists: a chunk's length may cover bytes past its names.
			chunks.push_back(std::move(chunk));
		}

		return chunks;
	}
} // namespace TestKit
