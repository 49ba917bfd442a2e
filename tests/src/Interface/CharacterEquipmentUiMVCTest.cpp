#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Interface/CharacterEquipmentUiMVC.h"
#include "Stats/CharacterClassDefinition.h"
#include "kit/TestPatterns.h"

#include "CharacterSheetTestUtils.h"

namespace
{
	using TestKit::CharacterSheetKit::EveryItemSlots;

	const ExeData &getExeData()
	{
		return BinaryAssetLibrary::getInstance().getExeData();
	}

	template <typename Record> ItemDefinition makeItem(const Record &record)
	{
		ItemDefinition def;
		def.init(record);
		return def;
	}

	ItemDefinition::Armor makeArmorRecord(double weight)
	{
		ItemDefinition::Armor record {};
		std::snprintf(record.name, sizeof(record.name), "%s", "Cuirass");
		record.weight = weight;
		record.quality = 7;
		return record;
	}

	class CharacterEquipmentUiModelTest : public CharacterSheetFixture
	{
	protected:
		EveryItemSlots slots {};
		CharacterClassDefinition anyClass; // Takes every armour, shield and weapon.

		void SetUp() override
		{
			CharacterSheetFixture::SetUp();
			this->slots = TestKit::CharacterSheetKit::fillWithEveryItemType(this->player().inventory);
			std::snprintf(this->anyClass.name, sizeof(this->anyClass.name), "%s", "Pilgrim");
			this->anyClass.allowedArmors = { 0, 1, 2 };
			this->anyClass.allowedShields = { 7, 8, 9, 10 };
			for (int16_t weaponID = 0; weaponID < 18; weaponID++)
			{
				this->anyClass.allowedWeapons.push_back(weaponID);
			}
		}

		ItemInventory &inventory() { return this->player().inventory; }
		bool isEquipped(int slot) { return this->inventory().getSlot(slot).isEquipped; }
		void equip(int slot) { this->inventory().getSlot(slot).isEquipped = true; }

		std::optional<std::string> refusalOf(int slot, const CharacterClassDefinition &charClass)
		{
			return CharacterEquipmentUiModel::getEquipRefusalText(this->inventory(), slot, charClass, getExeData().equipment);
		}
	};
} // namespace

// Details per type from the executable's formats, filled marker by marker: a weightless armour piece has the
// no-weight text, a shield always its weight, enhancement items their bonus, potions their text as shown.
TEST_F(CharacterEquipmentUiModelTest, ItemDetailsFillTheExecutablesFormatsPerType)
{
	const ExeData &exeData = getExeData();
	const std::string condition = "Cond: " + exeData.equipment.itemConditionNames[7];

	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(makeArmorRecord(2.5)), exeData), "Cuirass\nAC 7 2.5 kgs\n" + condition);
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(makeArmorRecord(0.0)), exeData),
	          "Cuirass\nAC 7, no weight\n" + condition);

	ItemDefinition::Shield shield {};
	std::snprintf(shield.name, sizeof(shield.name), "%s", "Buckler");
	shield.index = 9;
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(shield), exeData),
	          "Buckler\nAC " + std::to_string(exeData.equipment.shieldArmorClasses[2]) + " 0.0 kgs\n" + condition);

	ItemDefinition::Weapon weapon {};
	std::snprintf(weapon.name, sizeof(weapon.name), "%s", "Axe");
	weapon.damageMin = 3;
	weapon.damageMax = 9;
	weapon.weight = 1.5;
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(weapon), exeData), "Axe\nDmg 3-9 1.5 kgs\n" + condition);

	ItemDefinition::Accessory bonus {};
	std::snprintf(bonus.name, sizeof(bonus.name), "%s", "Ring");
	bonus.attribute = 2;
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(bonus), exeData), "Ring\n+0 Willpower");
	bonus.attribute = -1;
	bonus.material = 4;
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(bonus), exeData),
	          "Ring\nAC " + std::to_string(exeData.equipment.materialBonuses[4]) + ", no weight");

	ItemDefinition::Consumable potion {};
	std::snprintf(potion.name, sizeof(potion.name), "%s", "Cure");
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(potion), exeData), "Cure\nDrink it.\nNow.");

	ItemDefinition::Trinket trinket {};
	std::snprintf(trinket.name, sizeof(trinket.name), "%s", "Wand");
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(trinket), exeData), "Wand\n0 charges");

	ItemDefinition::MainQuestItem questItem {};
	std::snprintf(questItem.name, sizeof(questItem.name), "%s", "Key");
	EXPECT_EQ(CharacterEquipmentUiModel::getItemDetailText(makeItem(questItem), exeData), "Key");

	EXPECT_EXIT(CharacterEquipmentUiModel::getItemDetailText(makeItem(ItemDefinition::Gold {}), exeData), testing::ExitedWithCode(1),
	            "Not implemented: 8");
}

// A two-handed weapon takes off the shield and the other weapon; a shield takes off a two-handed weapon but
// not a one-handed one; armour only its own piece; a second click takes the item off.
TEST_F(CharacterEquipmentUiModelTest, EquippingTakesOffWhatCantBeWornWithIt)
{
	const EveryItemSlots &s = this->slots;
	this->equip(s.shield);
	this->equip(s.oneHandedWeapon);
	this->equip(s.leatherHelmet);
	const std::vector<int> changed = CharacterEquipmentUiModel::toggleEquipped(this->inventory(), s.twoHandedWeapon);
	EXPECT_TRUE(this->isEquipped(s.twoHandedWeapon));
	EXPECT_FALSE(this->isEquipped(s.shield));
	EXPECT_FALSE(this->isEquipped(s.oneHandedWeapon));
	EXPECT_TRUE(this->isEquipped(s.leatherHelmet));
	EXPECT_NE(std::find(changed.begin(), changed.end(), s.shield), changed.end());
	EXPECT_NE(std::find(changed.begin(), changed.end(), s.oneHandedWeapon), changed.end());
	EXPECT_EQ(changed.back(), s.twoHandedWeapon);

	this->equip(s.oneHandedWeapon);
	CharacterEquipmentUiModel::toggleEquipped(this->inventory(), s.shield);
	EXPECT_TRUE(this->isEquipped(s.shield));
	EXPECT_FALSE(this->isEquipped(s.twoHandedWeapon));
	EXPECT_TRUE(this->isEquipped(s.oneHandedWeapon));

	this->equip(s.plateChest);
	CharacterEquipmentUiModel::toggleEquipped(this->inventory(), s.chainChest);
	EXPECT_TRUE(this->isEquipped(s.chainChest));
	EXPECT_FALSE(this->isEquipped(s.plateChest));
	EXPECT_TRUE(this->isEquipped(s.leatherHelmet));

	CharacterEquipmentUiModel::toggleEquipped(this->inventory(), s.chainChest);
	EXPECT_FALSE(this->isEquipped(s.chainChest));
}

// Refusals name what stands in the way, without the texts' last character.
TEST_F(CharacterEquipmentUiModelTest, RefusalsNameTheReason)
{
	const EveryItemSlots &s = this->slots;
	EXPECT_EQ(this->refusalOf(s.potions, this->anyClass), "Can't equip it.");
	EXPECT_EQ(this->refusalOf(s.questItem, this->anyClass), "Can't equip it.");
	EXPECT_EQ(this->refusalOf(s.chainChest, this->anyClass), std::nullopt);

	CharacterClassDefinition leatherOnly = this->anyClass;
	std::snprintf(leatherOnly.name, sizeof(leatherOnly.name), "%s", "Scout");
	leatherOnly.allowedArmors = { 2 };
	EXPECT_EQ(this->refusalOf(s.chainChest, leatherOnly), "No Scout uses it.");
	EXPECT_EQ(this->refusalOf(s.leatherHelmet, leatherOnly), std::nullopt);

	// A second enhancement item of the worn one's kind, and one of another kind.
	const ItemDefinition &worn = ItemLibrary::getInstance().getDefinition(this->inventory().getSlot(s.attributeEnhancement).defID);
	this->equip(s.attributeEnhancement);
	const int sameKind =
	    this->addItem([&worn](const ItemDefinition &def)
	                  { return (def.type == ItemType::Accessory) && (def.accessory.kind == worn.accessory.kind) && (&def != &worn); },
	                  false);
	const int otherKind = this->addItem([&worn](const ItemDefinition &def)
	                                    { return (def.type == ItemType::Accessory) && (def.accessory.kind != worn.accessory.kind); },
	                                    false);
	const std::string kindName = getExeData().equipment.enhancementItemNames[worn.accessory.kind];
	EXPECT_EQ(this->refusalOf(sameKind, this->anyClass), "A " + kindName + " is worn.");
	EXPECT_EQ(this->refusalOf(otherKind, this->anyClass), std::nullopt);
	EXPECT_EQ(this->refusalOf(s.attributeEnhancement, this->anyClass), std::nullopt); // Taking it off.
}

// Rows count only occupied slots.
TEST_F(CharacterEquipmentUiModelTest, RowsSkipEmptySlots)
{
	this->inventory().getSlot(1).clear();
	EXPECT_EQ(CharacterEquipmentUiModel::getOccupiedSlotCount(this->inventory()), this->inventory().getTotalSlotCount() - 1);
	EXPECT_EQ(CharacterEquipmentUiModel::getSlotIndexOfRow(this->inventory(), 0), 0);
	EXPECT_EQ(CharacterEquipmentUiModel::getSlotIndexOfRow(this->inventory(), 1), 2);
	EXPECT_EQ(CharacterEquipmentUiModel::getRowOfSlot(this->inventory(), 2), 1);
	EXPECT_EQ(CharacterEquipmentUiModel::getSlotIndexOfRow(this->inventory(), this->inventory().getTotalSlotCount() - 1), -1);
	EXPECT_EQ(CharacterEquipmentUiModel::getSlotIndexOfRow(this->inventory(), -1), -1);
}

// Room on level 1 above a floor in a loaded chunk; none under a ceiling scale of 0, a level up, in a wall or
// where no chunk is loaded.
TEST_F(CharacterEquipmentUiModelTest, ADropNeedsOpenFloorOnTheFirstLevel)
{
	const VoxelChunkManager &voxels = this->scene().voxelChunkManager;
	const double ceilingScale = this->gameState().getActiveCeilingScale();
	const Double3 eye = this->player().getEyePosition();
	Int2 column;
	ASSERT_TRUE(CharacterEquipmentUiModel::tryGetDropColumn(eye, ceilingScale, voxels, &column)) << eye.x << " " << eye.y << " " << eye.z;
	EXPECT_EQ(column, Int2(static_cast<int>(std::floor(eye.x)), static_cast<int>(std::floor(eye.z))));

	EXPECT_FALSE(CharacterEquipmentUiModel::tryGetDropColumn(eye, 0.0, voxels, &column));
	EXPECT_FALSE(CharacterEquipmentUiModel::tryGetDropColumn(eye, -1.0, voxels, &column));
	EXPECT_FALSE(CharacterEquipmentUiModel::tryGetDropColumn(Double3(eye.x, eye.y + ceilingScale, eye.z), ceilingScale, voxels, &column));
	EXPECT_FALSE(CharacterEquipmentUiModel::tryGetDropColumn(Double3(0.5, eye.y, eye.z), ceilingScale, voxels, &column)); // The wall.
	EXPECT_FALSE(CharacterEquipmentUiModel::tryGetDropColumn(Double3(-1000.5, eye.y, eye.z), ceilingScale, voxels, &column));
}
