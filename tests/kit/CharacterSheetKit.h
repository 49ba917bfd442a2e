#ifndef TESTKIT_CHARACTER_SHEET_KIT_H
#define TESTKIT_CHARACTER_SHEET_KIT_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ExeImageBuilder.h"

#include "Items/ItemDefinition.h"
#include "Math/Vector2i.h"

class ExeData;
class ItemInventory;
class Player;

namespace TestKit
{
	// The character sheet's pictures and texts: the palette "CHARSHT.COL" (entry i is (i, 3i mod 256, 255 - i),
	// entry 0 transparent), a body picture per race and gender, head sets "FACES1<race>.CIF" and
	// "FACESF1<race>.CIF", shirts, pants and the equipment sets "0EQUIP.CIF" and "1EQUIP.CIF" with 43 placed images
	// each. Every picture is one palette entry of its own with a transparent diagonal every eighth pixel, so a
	// pixel names the picture that shows there.
	namespace CharacterSheetKit
	{
		constexpr int BODY_WIDTH = 120;
		constexpr int WIDE_BODY_WIDTH = 280; // The male body of WIDE_BODY_RACE.
		constexpr int WIDE_BODY_RACE = 1;
		constexpr int BODY_HEIGHT = 200;
		constexpr int HEAD_COUNT = 10;
		constexpr int UNPLACED_HEADS_RACE = 7; // Its female head set places every head at (0, 0).
		constexpr int EQUIPMENT_IMAGE_COUNT = 43;
		constexpr int HEAD_WIDTH = 40;
		constexpr int HEAD_HEIGHT = 30;
		inline const Int2 ShirtSize(70, 56);
		inline const Int2 PantsSize(50, 80);

		// Palette entries of the pictures.
		uint8_t getBodyColorIndex(bool male, int raceID);
		uint8_t getHeadColorIndex(int portraitID);
		uint8_t getEquipmentColorIndex(bool male, int imageIndex);
		constexpr uint8_t MaleMagicShirtColorIndex = 60;
		constexpr uint8_t MaleNonMagicShirtColorIndex = 61;
		constexpr uint8_t FemaleMagicShirtColorIndex = 62;
		constexpr uint8_t FemaleNonMagicShirtColorIndex = 63;
		constexpr uint8_t MalePantsColorIndex = 64;
		constexpr uint8_t FemalePantsColorIndex = 65;

		// Where the files place their images.
		Int2 getHeadOffset(int portraitID);
		Int2 getEquipmentOffset(int imageIndex);
		Int2 getEquipmentSize(int imageIndex);

		// The palette's colour of an entry as 0xAABBGGRR, as PNG images hold it.
		uint32_t getABGR(uint8_t colorIndex);

		// A picture's pixel: its entry, or 0 on the transparent diagonals.
		uint8_t getPixel(uint8_t colorIndex, int x, int y);

		// Every file's bytes by its name.
		std::map<std::string, std::string> writeFiles();

		// The attribute names ("Strength" to "Luck", which the sheet's layout names its boxes after) and the equipment
		// screen's texts below, with their carriage returns and markers.
		ExePlants makeExePlants();

		constexpr const char *DropItem = "Drop %s?\r";
		constexpr const char *DropItemPermanent = "Lose it\rfor good?\r";
		constexpr const char *DropItemNoRoom = "No room here.\r";
		constexpr const char *DropItemNotDroppable = "Can't drop that.";
		constexpr const char *AlreadyEquippedItem = "A %s is worn.\r";
		constexpr const char *UnequippableItem = "Can't equip it.\r";
		constexpr const char *ClassForbiddenItem = "No %s uses it.\r";
		constexpr const char *ItemDetailCondition = "Cond: %s";
		constexpr const char *ItemDetailWeapon = "Dmg %d-%d ";
		constexpr const char *ItemDetailArmor = "AC %d ";
		constexpr const char *ItemDetailArmorNoWeight = "AC %d, no weight";
		constexpr const char *ItemDetailChargesLeft = "%d charges";
		constexpr const char *ItemDetailStatBonus = "+%d %s";
		constexpr const char *ItemDetailPotion = "Drink it.\rNow.\r";
		const std::vector<std::string> AttributeNames = { "Strength", "Intelligence", "Willpower",   "Agility",
			                                              "Speed",    "Endurance",    "Personality", "Luck" };

		// One item of every type the inventory holds, in this order: an attribute enhancement, an armour-class
		// enhancement, a leather helmet, a chain and a plate chest piece, a shield, a one-handed and a two-handed weapon, three potions, a
		// spellcasting item and a quest item. The slot index of each by name.
		struct EveryItemSlots
		{
			int attributeEnhancement, armorClassEnhancement, leatherHelmet, chainChest, plateChest, shield, oneHandedWeapon,
			    twoHandedWeapon, potions, spellcasting, questItem;
		};

		EveryItemSlots fillWithEveryItemType(ItemInventory &inventory);

		// A player as a started game has one, without a body: male, race 0, class 0, portrait 0, the race's
		// attributes, part of the health, and one item of every type.
		EveryItemSlots setUpSheetPlayer(Player &player, const ExeData &exeData);

		// Definitions of one record each, the rest of the record zero.
		ItemDefinition makeArmorDefinition(int16_t pieceIndex, int material);
		ItemDefinition makeShieldDefinition(int16_t pieceIndex);
		ItemDefinition makeWeaponDefinition(int16_t weaponID, int handCount);

		// The library's first item the predicate takes; fatal when none.
		int findItemDefID(const std::function<bool(const ItemDefinition &)> &predicate);
	} // namespace CharacterSheetKit
} // namespace TestKit

#endif
