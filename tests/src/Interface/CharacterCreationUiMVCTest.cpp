#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/CharacterCreationUiMVC.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

namespace
{
	// Weapon names out of alphabetical order, three of them sharing a start.
	ExeDataEquipment makeEquipment()
	{
		ExeDataEquipment equipment;
		for (int i = 0; i < 11; i++)
		{
			equipment.armorNames[i] = "Armor" + std::to_string(i);
		}

		equipment.plateArmorNames[0] = "Plate Cuirass";
		equipment.chainArmorNames[0] = "Chain";
		equipment.leatherArmorNames[0] = "Leather Cuirass";
		const char *weapons[] = { "Staff",    "Dagger",     "Shortsword", "Broadsword", "Saber",      "Longsword",
			                      "Claymore", "Tanto",      "Wakizashi",  "Katana",     "Dai-Katana", "Mace",
			                      "Flail",    "War Hammer", "War Axe",    "Battle Axe", "Short Bow",  "Long Bow" };
		for (int i = 0; i < 18; i++)
		{
			equipment.weaponNames[i] = weapons[i];
		}

		return equipment;
	}

	CharacterClassDefinition makeClass(const char *name)
	{
		CharacterClassDefinition charClass;
		std::snprintf(charClass.name, sizeof(charClass.name), "%s", name);
		std::snprintf(charClass.categoryName, sizeof(charClass.categoryName), "%s", "Warrior");
		charClass.healthDie = 15;
		return charClass;
	}
} // namespace

TEST(CharacterCreationUiModelTest, NamesSortByBytesThenTheShorterFirst)
{
	using CharacterCreationUiModel::isNameBefore;
	EXPECT_TRUE(isNameBefore("Knight", "Mage"));
	EXPECT_TRUE(isNameBefore("War", "War Axe"));
	EXPECT_FALSE(isNameBefore("War Axe", "War"));
	EXPECT_TRUE(isNameBefore("Zebra", "ant"));  // Bytes, not letters: capitals come first.
	EXPECT_TRUE(isNameBefore("abc", "ab\xE9")); // A byte above 127 sorts after every ASCII byte.
	EXPECT_FALSE(isNameBefore("Mage", "Mage"));
}

TEST(CharacterCreationUiModelTest, ExeTextsTurnCarriageReturnsAndFillTheMarkersTheyHave)
{
	using CharacterCreationUiModel::fillExeText;
	EXPECT_EQ(fillExeText("%s of %s\r%s.", { "a", "b", "c" }), "a of b\nc.");
	EXPECT_EQ(fillExeText("%s of %s.", { "a%s", "b" }), "ab of %s.");           // Each search starts over, values included.
	EXPECT_EQ(fillExeText("Only %s.", { "one", "two", "three" }), "Only one."); // Values without a marker are dropped.
	EXPECT_EQ(fillExeText("%s and %s", { "one" }), "one and %s");
	EXPECT_EQ(fillExeText("No marker\r\r", {}), "No marker\n\n");
}

TEST(ChooseClassUiModelTest, ListsBreakAfterTheItemThatPassesFortyCharactersButNeverAfterTheLast)
{
	using ChooseClassUiModel::joinListItems;
	EXPECT_EQ(joinListItems({}), "None.");
	EXPECT_EQ(joinListItems({ "One" }), "One.");

	// 20 + 20 is not past 40; the third item passes it and the break follows its comma.
	const std::string twenty(20, 'a');
	EXPECT_EQ(joinListItems({ twenty, twenty, "b", "c" }), twenty + ", " + twenty + ", b, \n   c.");

	// The sum starts again after a break.
	const std::string fortyOne(41, 'x');
	EXPECT_EQ(joinListItems({ fortyOne, fortyOne, fortyOne }), fortyOne + ", \n   " + fortyOne + ", \n   " + fortyOne + ".");

	// Passing 40 with the last item adds no break.
	EXPECT_EQ(joinListItems({ twenty, fortyOne }), twenty + ", " + fortyOne + ".");
}

TEST(ChooseClassUiModelTest, TheDescriptionNamesTheClassMagicDieAndListsInTheirOwnOrders)
{
	const ExeDataEquipment equipment = makeEquipment();
	ExeData exeData;
	exeData.equipment = equipment;

	CharacterClassDefinition charClass = makeClass("Spellsword");
	charClass.castsMagic = true;
	charClass.regainsSpellPointsOnRest = false;
	charClass.allowedArmors = { 2, 0, 1 }; // The class's order, not sorted.
	charClass.allowedShields = { 10, 7 };
	charClass.allowedWeapons = { 14, 3, 13, 1, 4 };
	EXPECT_EQ(ChooseClassUiModel::getFullTooltipText(charClass, exeData),
	          "Spellsword (Warrior class)\n\nCan cast magic, cannot recover spell points\nHealth die: d15\n"
	          "Armors: Leather, Plate, Chain.\nShields: Armor7, Armor10.\nWeapons: Broadsword, Dagger, Saber, War Axe, War Hammer.");

	charClass.regainsSpellPointsOnRest = true;
	EXPECT_NE(ChooseClassUiModel::getFullTooltipText(charClass, exeData).find("Can cast magic, can recover spell points\n"),
	          std::string::npos);

	// Without magic or shields; every weapon wraps twice.
	CharacterClassDefinition warrior = makeClass("Barbarian");
	warrior.allowedArmors = { 2 };
	for (int16_t w = 0; w < 18; w++)
	{
		warrior.allowedWeapons.push_back(w);
	}

	const std::string text = ChooseClassUiModel::getFullTooltipText(warrior, exeData);
	EXPECT_EQ(text.substr(0, text.find("Weapons: ")),
	          "Barbarian (Warrior class)\n\nCannot cast magic\nHealth die: d15\nArmors: Leather.\nShields: None.\n");
	EXPECT_EQ(ChooseClassUiModel::getWeaponTooltipText(warrior, equipment),
	          "Battle Axe, Broadsword, Claymore, Dagger, Dai-Katana, \n   Flail, Katana, Long Bow, Longsword, Mace, Saber, Short Bow, "
	          "\n   Shortsword, Staff, Tanto, Wakizashi, War Axe, War Hammer.");
}

TEST(ChooseClassUiModelTest, ArmourNamesAreCutAndBadIndicesAreFatal)
{
	ExeDataEquipment equipment = makeEquipment();
	equipment.leatherArmorNames[0] = "Hide"; // Shorter than its cut: taken whole.
	CharacterClassDefinition charClass = makeClass("Knight");
	charClass.allowedArmors = { 0, 1, 2 };
	EXPECT_EQ(ChooseClassUiModel::getArmorTooltipText(charClass, equipment), "Plate, Chain, Hide.");

	charClass.allowedArmors = { 3 };
	EXPECT_EXIT(ChooseClassUiModel::getArmorTooltipText(charClass, equipment), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '3' out of bounds."));
	charClass.allowedShields = { 11 };
	EXPECT_EXIT(ChooseClassUiModel::getShieldTooltipText(charClass, equipment), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '11' out of bounds."));
	charClass.allowedWeapons = { -1 };
	EXPECT_EXIT(ChooseClassUiModel::getWeaponTooltipText(charClass, equipment), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '-1' out of bounds."));
}

TEST(ChooseNameUiModelTest, OnlySpacesAndLettersAreTakenUpToTwentyFiveCharacters)
{
	struct NameCase
	{
		const char *before;
		const char *input;
		const char *after;
		bool appended;
	};

	const NameCase cases[] = { { "", "A3b c!", "Ab c", true },
		                       { "", "\xC3\xA9", "", false }, // Both bytes of a two-byte character.
		                       { "", "123 ", " ", true },
		                       { "Ab", "", "Ab", false },
		                       { "", "abcdefghijklmnopqrstuvwxyzABCD", "abcdefghijklmnopqrstuvwxy", true },
		                       { "abcdefghijklmnopqrstuvwx", "!!Zq", "abcdefghijklmnopqrstuvwxZ", true },
		                       { "abcdefghijklmnopqrstuvwxy", "z", "abcdefghijklmnopqrstuvwxy", false },
		                       { "", "@[`{", "", false } }; // The neighbours of the letters' ranges.

	for (const NameCase &nameCase : cases)
	{
		SCOPED_TRACE(nameCase.input);
		std::string name = nameCase.before;
		EXPECT_EQ(ChooseNameUiModel::appendText(name, nameCase.input), nameCase.appended);
		EXPECT_EQ(name, nameCase.after);
	}

	EXPECT_EQ(ChooseNameUiModel::getTitleText("%s? A %s.\r", "Mage"), "Mage? A Mage.\r");
}

TEST(ChooseRaceUiModelTest, AProvinceIsChosenByTheFirstOfTheEightMasksThatMarksThePoint)
{
	std::array<WorldMapMask, WorldMapMask::COUNT> masks;
	for (int i = 0; i < WorldMapMask::COUNT; i++)
	{
		const Rect rect = WorldMapMask::getClassicRect(i);
		masks[i] =
		    WorldMapMask(std::vector<uint8_t>(static_cast<size_t>(WorldMapMask::getAdjustedWidth(rect.width) * rect.height), 0), rect);
	}

	// Mask 3 (190, 31): the second byte of its second row holds bit 7 - 2 for the point (190 + 8 + 2, 32).
	auto setBit = [&masks](int mask, int x, int y)
	{
		const Rect rect = masks[mask].getRect();
		std::vector<uint8_t> bytes = masks[mask].getMaskBytes();
		const int dx = x - rect.x;
		bytes[static_cast<size_t>(((y - rect.y) * WorldMapMask::getAdjustedWidth(rect.width)) + (dx / 8))] |=
		    static_cast<uint8_t>(0x80 >> (dx % 8));
		masks[mask] = WorldMapMask(std::move(bytes), rect);
	};

	setBit(3, 200, 32);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(200, 32)), 3);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(199, 32)), std::nullopt);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(201, 32)), std::nullopt);

	// Masks 0 (37, 32, 86 x 57) and 1 (47, 53, 90 x 62) overlap; the first that marks the point wins.
	setBit(1, 60, 60);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(60, 60)), 1);
	setBit(0, 60, 60);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(60, 60)), 0);

	// The centre province and the exit are never chosen, set bits or not.
	setBit(8, 160, 150);
	setBit(9, 300, 190);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(160, 150)), std::nullopt);
	EXPECT_EQ(ChooseRaceUiModel::getProvinceAt(masks, Int2(300, 190)), std::nullopt);
}

TEST(ChooseRaceUiModelTest, PagesAreAtLeastFortyPixelsHighAndTallTextsGetTheirMargins)
{
	struct HeightCase
	{
		int page;
		int textHeight;
		int parchmentHeight;
	};

	const HeightCase cases[] = { { 1, 10, 40 }, { 1, 50, 50 }, { 2, 10, 40 }, { 2, 50, 64 },
		                         { 3, 10, 40 }, { 3, 50, 68 }, { 4, 10, 40 }, { 4, 50, 58 } };
	for (const HeightCase &heightCase : cases)
	{
		EXPECT_EQ(ChooseRaceUiModel::getConfirmedParchmentHeight(heightCase.page, heightCase.textHeight), heightCase.parchmentHeight)
		    << heightCase.page << " " << heightCase.textHeight;
	}
}

// The race screen's texts take the values their markers have room for, and a female character's page without
// "his" is left as it reads.
TEST(ChooseRaceUiModelTest, TextsFillTheMarkersTheyHaveAndTheLastHisBecomesHer)
{
	TestKit::fillGameLibraries();
	const CharacterClassLibrary &classLibrary = CharacterClassLibrary::getInstance();
	const CharacterRaceLibrary &raceLibrary = CharacterRaceLibrary::getInstance();
	ExeData exeData;
	TestKit::readImageExeData(exeData);
	exeData.locations.charCreationProvinceNames[3] = "Highvale";

	CharacterCreationState record;
	std::snprintf(record.name, sizeof(record.name), "%s", "Ann");
	record.classDefID = 2;
	record.raceID = 3;
	const std::string className = classLibrary.getDefinition(2).name;
	const std::string plural = raceLibrary.getDefinition(3).pluralName;

	struct PageCase
	{
		const char *exeText;
		bool male;
		std::string text;
	};

	const PageCase cases[] = { { "%s %s\rof %s, his %s; his.", false, className + " Ann\nof Highvale, his " + plural + "; her." },
		                       { "%s %s\rof %s, his %s; his.", true, className + " Ann\nof Highvale, his " + plural + "; his." },
		                       { "%s of %s", false, className + " of Ann" },
		                       { "No word for it.", false, "No word for it." },
		                       { "Of this realm.", false, "Of ther realm." } }; // The last "his" wherever it stands.
	for (const PageCase &pageCase : cases)
	{
		SCOPED_TRACE(pageCase.exeText);
		exeData.characterCreation.confirmedRace1 = pageCase.exeText;
		record.male = pageCase.male;
		EXPECT_EQ(ChooseRaceUiModel::getConfirmedText1(record, exeData, classLibrary, raceLibrary), pageCase.text);
	}

	exeData.characterCreation.confirmRace = "%s\r";
	EXPECT_EQ(ChooseRaceUiModel::getProvinceConfirmTitleText(3, exeData, raceLibrary), "Highvale\n");
	exeData.characterCreation.chooseRace = "%s, %s, %s";
	EXPECT_EQ(ChooseRaceUiModel::getInitialPopUpText(record, exeData, classLibrary), "Ann, " + className + ", %s");

	exeData.characterCreation.confirmedRace3 = "%s";
	EXPECT_EQ(ChooseRaceUiModel::getConfirmedText3(2, exeData, classLibrary), exeData.characterClasses.preferredAttributes[2]);
	EXPECT_EXIT(ChooseRaceUiModel::getConfirmedText3(18, exeData, classLibrary), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '18' out of bounds."));
	EXPECT_EXIT(ChooseRaceUiModel::getProvinceConfirmTitleText(8, exeData, raceLibrary), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '8' out of bounds."));
}
