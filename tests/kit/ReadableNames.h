#ifndef TESTKIT_READABLE_NAMES_H
#define TESTKIT_READABLE_NAMES_H

#include <array>
#include <vector>

#include "ExeImageBuilder.h"
#include "TextAssetWriter.h"

namespace TestKit
{
	// The executable's names and the words its texts are filled with that a player of the complete installation reads,
	// each a word or a few: the start dungeon's, the classes' with the attributes each prefers, the races', the creatures',
	// the centre province's ruler's, the pronouns and directions of the dialogue, the items', an item's condition and the
	// gold's and an unknown potion's names, the diseases' and the player's states, the drinks, the where-is options; the
	// city buildings' (CityBuildingNames); and the people's, put together from the name chunks.
	namespace ReadableNames
	{
		constexpr const char *StartDungeonName = "Greyhold Cells";
		constexpr const char *CenterProvinceRulerName = "Corvan Aster";
		constexpr const char *FinalBossName = "Hollow King";

		// The first six cast magic.
		constexpr std::array<const char *, 18> ClassNames = { "Arcanist", "Runeblade", "Warcaster", "Hexer",     "Mender",   "Duskblade",
			                                                  "Minstrel", "Prowler",   "Vagabond",  "Tumbler",   "Cutpurse", "Cutthroat",
			                                                  "Ascetic",  "Bowman",    "Warden",    "Berserker", "Soldier",  "Templar" };

		// Shown as "<attributes>\rserve the <class>."
		constexpr std::array<const char *, 18> PreferredAttributes = {
			"Intelligence and Willpower", "Strength and Intelligence", "Willpower and Endurance",
			"Intelligence and Luck",      "Willpower and Personality", "Agility and Intelligence",
			"Personality and Luck",       "Agility and Speed",         "Speed and Luck",
			"Agility and Endurance",      "Agility and Luck",          "Speed and Strength",
			"Willpower and Agility",      "Agility and Strength",      "Endurance and Speed",
			"Strength and Endurance",     "Strength and Agility",      "Strength and Personality"
		};

		constexpr std::array<const char *, 8> RaceSingularNames = { "Vaelish",   "Orrun",   "Skarn",  "Tessari",
			                                                        "Mirrenite", "Dunfolk", "Ashkin", "Lowlander" };
		constexpr std::array<const char *, 8> RacePluralNames = { "Vaelish",    "Orrun",   "Skarns", "Tessari",
			                                                      "Mirrenites", "Dunfolk", "Ashkin", "Lowlanders" };

		constexpr std::array<const char *, 23> CreatureNames = {
			"Cellar Rat",   "Grey Bat",    "Tunnel Spider", "Goblin",     "Bog Crawler", "Stone Imp",    "Hill Wolf",   "Bone Walker",
			"Marsh Orc",    "Ghoul",       "Fen Lizard",    "Ash Wraith", "Gloom Shade", "Iron Golem",   "Fire Spirit", "Frost Spirit",
			"Storm Spirit", "Barrow Lord", "Night Hag",     "Wyrmling",   "Cave Ogre",   "Horned Brute", "Elder Lich"
		};

		// By gender: a man, a woman, then neither.
		constexpr std::array<const char *, 3> SubjectPronouns = { "he", "she", "they" };
		constexpr std::array<const char *, 3> ObjectPronouns = { "him", "her", "them" };
		constexpr std::array<const char *, 3> PossessivePronouns = { "his", "her", "their" };

		// North, then clockwise.
		constexpr std::array<const char *, 8> CardinalDirections = { "north", "northeast", "east", "southeast",
			                                                         "south", "southwest", "west", "northwest" };

		// A neighbour at war, then at peace.
		constexpr std::array<const char *, 2> NeighborWarPeace = { "war", "peace" };

		// From the worst to the best; every item reads as the last.
		constexpr std::array<const char *, 8> ItemConditionNames = { "Broken",  "Cracked", "Battered", "Worn",
			                                                         "Scuffed", "Used",    "Fine",     "New" };

		constexpr const char *UnidentifiedPotionName = "Unknown Potion";
		constexpr const char *GoldPiece = "gold piece";

		// The items' names. An accessory is "<material> <kind>" (materials 3 to 7) or "<kind> <attribute's name>", a
		// spellcasting item "<kind> <spell's name>"; an armour piece of each material is named for where it is worn, by
		// the body parts' order, the first beginning with its material as the class list shows it; the shields are the
		// armour names from the eighth.
		constexpr std::array<const char *, 8> MaterialNames = { "Iron", "Steel",      "Bronze",    "Silver",
			                                                    "Gold", "Moonsilver", "Starmetal", "Obsidian" };
		constexpr std::array<const char *, 4> EnhancementItemNames = { "Ring", "Amulet", "Bracer", "Torc" };
		constexpr std::array<const char *, 8> EnhancementItemAttributeNames = { "of Might",     "of Insight", "of Resolve", "of Grace",
			                                                                    "of Swiftness", "of Vigour",  "of Charm",   "of Fortune" };
		constexpr std::array<const char *, 4> SpellcastingItemNames = { "Wand", "Staff", "Rod", "Sceptre" };
		constexpr std::array<const char *, 15> SpellcastingItemAttackSpellNames = {
			"of Fire",   "of Frost", "of Lightning", "of Venom",  "of Shards", "of Thunder", "of Acid",   "of Withering",
			"of Embers", "of Hail",  "of Sparks",    "of Blight", "of Storms", "of Ruin",    "of Searing"
		};
		constexpr std::array<const char *, 9> SpellcastingItemDefensiveSpellNames = { "of Warding",   "of Shielding",  "of Mending",
			                                                                          "of Healing",   "of Resistance", "of Sanctuary",
			                                                                          "of Stoneskin", "of Purity",     "of Cleansing" };
		constexpr std::array<const char *, 8> SpellcastingItemMiscSpellNames = { "of Light",   "of Levitation", "of Detection",
			                                                                     "of Opening", "of Silence",    "of Waterwalking",
			                                                                     "of Stealth", "of Recall" };
		constexpr std::array<const char *, 11> ArmorNames = { "Helm",         "Right Pauldron", "Left Pauldron", "Cuirass",
			                                                  "Gauntlets",    "Greaves",        "Boots",         "Buckler",
			                                                  "Round Shield", "Kite Shield",    "Tower Shield" };
		constexpr std::array<const char *, 11> PlateArmorNames = { "Plate Helm",        "Plate Right Pauldron", "Plate Left Pauldron",
			                                                       "Plate Cuirass",     "Plate Gauntlets",      "Plate Greaves",
			                                                       "Plate Sabatons",    "Plate Buckler",        "Plate Round Shield",
			                                                       "Plate Kite Shield", "Plate Tower Shield" };
		constexpr std::array<const char *, 11> ChainArmorNames = { "Chain Coif",        "Chain Right Pauldron", "Chain Left Pauldron",
			                                                       "Chain Hauberk",     "Chain Gauntlets",      "Chain Leggings",
			                                                       "Chain Boots",       "Chain Buckler",        "Chain Round Shield",
			                                                       "Chain Kite Shield", "Chain Tower Shield" };
		constexpr std::array<const char *, 11> LeatherArmorNames = {
			"Leather Cap",          "Leather Right Pauldron", "Leather Left Pauldron", "Leather Jerkin",
			"Leather Gloves",       "Leather Leggings",       "Leather Boots",         "Leather Buckler",
			"Leather Round Shield", "Leather Kite Shield",    "Leather Tower Shield"
		};
		// Sixteen for the hand, then two bows.
		constexpr std::array<const char *, 18> WeaponNames = { "Dagger",       "Short Sword",  "Broadsword", "Sabre",        "Long Sword",
			                                                   "Greatsword",   "Curved Sword", "Hand Axe",   "War Axe",      "Battle Axe",
			                                                   "Mace",         "Flail",        "War Hammer", "Morning Star", "Spear",
			                                                   "Quarterstaff", "Short Bow",    "Long Bow" };
		constexpr std::array<const char *, 15> PotionNames = { "Potion of Healing",      "Potion of Stamina",      "Potion of Strength",
			                                                   "Potion of Cure Disease", "Potion of Antidote",     "Potion of Free Action",
			                                                   "Potion of Levitation",   "Potion of Invisibility", "Potion of Fire Ward",
			                                                   "Potion of Frost Ward",   "Potion of Breathing",    "Potion of Swiftness",
			                                                   "Potion of Clarity",      "Potion of Restoration",  "Potion of Heroism" };
		constexpr std::array<const char *, 8> MainQuestItemNames = { "Ember Stone", "Sunken Crown", "Ashen Chalice", "Binding Rune",
			                                                         "Silver Horn", "Obsidian Eye", "Veiled Mirror", "Iron Sigil" };

		// A disease's name by its ID from 10 on, shown as the player's sickness.
		constexpr std::array<const char *, 17> DiseaseNames = { "Red Fever",         "Marsh Ague",    "Bone Rot",       "Grey Cough",
			                                                    "Sweating Sickness", "Blood Flux",    "Shaking Palsy",  "Black Boils",
			                                                    "Swamp Rot",         "Witch Pox",     "Creeping Chill", "Brain Fever",
			                                                    "Wasting Sickness",  "Leper's Touch", "Dread Plague",   "Moon Madness",
			                                                    "Stone Lung" };

		// What the player is, as "You're <name>" shows it: well, diseased, poisoned, badly hurt, drunk, then other states.
		constexpr std::array<const char *, 23> EffectsList = { "well",       "diseased", "poisoned", "badly hurt", "drunk",   "cursed",
			                                                   "blessed",    "weakened", "slowed",   "silenced",   "charmed", "frightened",
			                                                   "levitating", "unseen",   "shielded", "mending",    "burning", "frozen",
			                                                   "shocked",    "blinded",  "dazed",    "exhausted",  "starving" };

		// The effects' names, the first a paralysis's and the sixth a drunk player's.
		constexpr std::array<const char *, 8> EffectNames = { "paralyzed", "silenced", "cursed", "blessed",
			                                                  "charmed",   "drunk",    "unseen", "levitating" };

		// The tavern's drinks, each short enough for the drinks list's column.
		constexpr std::array<const char *, 21> TavernDrinks = { "Ale",         "Dark Ale",    "Mead",        "Cider",        "Red Wine",
			                                                    "White Wine",  "Stout",       "Brandy",      "Rum",          "Honey Wine",
			                                                    "Spiced Wine", "Barley Beer", "Pear Brandy", "Plum Spirit",  "Black Rum",
			                                                    "Small Beer",  "Mulled Wine", "Berry Wine",  "Apple Brandy", "Juniper Gin",
			                                                    "Whisky" };

		// The where-is options of a city and of the wilderness: the taverns, temples and equipment stores (each a list
		// of its own), the mages guild, the palace, the city gates (the wilderness's the nearest town), then the nearest
		// tavern, temple and equipment store (the wilderness's the nearest dungeon).
		constexpr std::array<const char *, 9> CitizenWhereIsOptionsCity = { "Taverns",         "Temples",        "Equipment stores",
			                                                                "The mages guild", "The palace",     "The city gates",
			                                                                "Nearest tavern",  "Nearest temple", "Nearest store" };
		constexpr std::array<const char *, 9> CitizenWhereIsOptionsWilderness = { "Taverns",         "Temples",        "Equipment stores",
			                                                                      "The mages guild", "The palace",     "The nearest town",
			                                                                      "Nearest tavern",  "Nearest temple", "Nearest dungeon" };

		// The names above, the city buildings' and the cities' kinds as a text names them (WorldMapTravel::LocationTypes,
		// lowercase already) as plants for the kit's executable.
		ExePlants makeExePlants();

		// The lists of NAMECHNK.DAT that the name recipes of each race put together into names: syllables that make
		// words, each recipe's first ones beginning with a capital, so that a citizen, a ruler or a keeper is called
		// "Aldric Thornwood" or "Halvor Steinarsen". Lists past those the recipes use hold syllables as well.
		std::vector<TextAssetWriter::NameChunk> makeNameChunks();
	} // namespace ReadableNames
} // namespace TestKit

#endif
