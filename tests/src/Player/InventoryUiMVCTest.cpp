#include <functional>
#include <string>

#include "gtest/gtest.h"

#include "Items/ItemLibrary.h"
#include "Player/InventoryUiMVC.h"
#include "Player/Player.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/CharacterSheetKit.h"
#include "kit/PlayerLibraries.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::CharacterSheetKit::makeArmorDefinition;
	using TestKit::CharacterSheetKit::makeShieldDefinition;
	using TestKit::CharacterSheetKit::makeWeaponDefinition;

	template <typename Record> ItemDefinition makeItem(bool equippable)
	{
		ItemDefinition def;
		def.init(Record {});
		def.isEquippable = equippable;
		return def;
	}

	int findItem(const std::function<bool(const ItemDefinition &)> &predicate)
	{
		return ItemLibrary::getInstance().getDefinitionIDsIf(predicate).at(0);
	}

	int findClass(const std::function<bool(const CharacterClassDefinition &)> &predicate)
	{
		const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
		for (int i = 0; i < library.getDefinitionCount(); i++)
		{
			if (predicate(library.getDefinition(i)))
			{
				return i;
			}
		}

		return -1;
	}

	bool allowsArmor(const CharacterClassDefinition &def, int material)
	{
		return std::find(def.allowedArmors.begin(), def.allowedArmors.end(), material) != def.allowedArmors.end();
	}
} // namespace

// Armour by material, shields by piece, weapons by ID; enhancement and spellcasting items always, unless the
// item can't be equipped at all; potions, gold and quest items never.
TEST(InventoryUiModel, TheClassListsDecideArmourShieldsAndWeaponsOnly)
{
	CharacterClassDefinition leatherOnly;
	leatherOnly.allowedArmors = { 2 };
	leatherOnly.allowedShields = { 7 };
	leatherOnly.allowedWeapons = { 3 };

	struct Case
	{
		const char *what;
		ItemDefinition item;
		bool expected;
	};

	const Case cases[] = {
		{ "leather", makeArmorDefinition(0, 2), true },
		{ "chain", makeArmorDefinition(0, 1), false },
		{ "shield 7", makeShieldDefinition(7), true },
		{ "shield 8", makeShieldDefinition(8), false },
		{ "weapon 3", makeWeaponDefinition(3, 1), true },
		{ "weapon 4", makeWeaponDefinition(4, 1), false },
		{ "enhancement", makeItem<ItemDefinition::Accessory>(true), true },
		{ "spellcasting", makeItem<ItemDefinition::Trinket>(true), true },
		{ "enhancement, not equippable", makeItem<ItemDefinition::Accessory>(false), false },
		{ "spellcasting, not equippable", makeItem<ItemDefinition::Trinket>(false), false },
		{ "potion", makeItem<ItemDefinition::Consumable>(true), false },
		{ "gold", makeItem<ItemDefinition::Gold>(true), false },
		{ "quest item", makeItem<ItemDefinition::MainQuestItem>(true), false },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(InventoryUiModel::isItemEquippableByClass(c.item, leatherOnly), c.expected) << c.what;
	}
}

class InventoryUiViewTest : public testing::Test
{
protected:
	Player player;

	void SetUp() override { TestKit::fillPlayerLibraries(); }

	Color colorOf(int defID, bool equipped)
	{
		this->player.inventory.clear();
		this->player.inventory.insert(defID, 1);
		this->player.inventory.getSlot(0).isEquipped = equipped;
		return InventoryUiView::getItemDisplayColor(0, this->player);
	}
};

// Rows are yellow when worn, orange when wearable, red when the class can't use the item, and the spellcasting
// items have blues of their own.
TEST_F(InventoryUiViewTest, RowColoursFollowTheClassAndTheEquippedFlag)
{
	const int noChainClass = findClass([](const CharacterClassDefinition &def) { return !allowsArmor(def, 1); });
	const int chainClass =
	    findClass([](const CharacterClassDefinition &def) { return allowsArmor(def, 1) && !def.allowedWeapons.empty(); });
	ASSERT_GE(noChainClass, 0);
	ASSERT_GE(chainClass, 0);

	const int chainChest = findItem([](const ItemDefinition &def) { return (def.type == ItemType::Armor) && (def.armor.material == 1); });
	const int16_t allowedWeaponID = CharacterClassLibrary::getInstance().getDefinition(chainClass).allowedWeapons.front();
	const int weapon = findItem([allowedWeaponID](const ItemDefinition &def)
	                            { return (def.type == ItemType::Weapon) && (def.weapon.index == allowedWeaponID); });
	const int enhancement = findItem([](const ItemDefinition &def) { return def.type == ItemType::Accessory; });
	const int trinket = findItem([](const ItemDefinition &def) { return def.type == ItemType::Trinket; });
	const int potion = findItem([](const ItemDefinition &def) { return def.type == ItemType::Consumable; });
	const int questItem = findItem([](const ItemDefinition &def) { return def.type == ItemType::MainQuestItem; });

	this->player.classID = noChainClass;
	EXPECT_EQ(this->colorOf(chainChest, false), Color(199, 32, 0, 255));
	EXPECT_EQ(this->colorOf(chainChest, true), Color(199, 32, 0, 255));
	EXPECT_EQ(this->colorOf(enhancement, false), Color(211, 142, 0, 255));
	EXPECT_EQ(this->colorOf(enhancement, true), Color(235, 199, 52, 255));
	EXPECT_EQ(this->colorOf(trinket, false), Color(69, 186, 190, 255));
	EXPECT_EQ(this->colorOf(trinket, true), Color(138, 255, 255, 255));
	EXPECT_EQ(this->colorOf(potion, false), Color(199, 32, 0, 255));
	EXPECT_EQ(this->colorOf(questItem, true), Color(199, 32, 0, 255));

	this->player.classID = chainClass;
	EXPECT_EQ(this->colorOf(chainChest, false), Color(211, 142, 0, 255));
	EXPECT_EQ(this->colorOf(weapon, true), Color(235, 199, 52, 255));
	EXPECT_EQ(this->colorOf(weapon, false), Color(211, 142, 0, 255));
}

TEST_F(InventoryUiViewTest, AnEmptySlotHasNoColour)
{
	this->player.inventory.insert(findItem([](const ItemDefinition &def) { return def.type == ItemType::Weapon; }), 1);
	this->player.inventory.getSlot(0).clear();
	EXPECT_EXIT(InventoryUiView::getItemDisplayColor(0, this->player), testing::ExitedWithCode(1),
	            TestKit::assertionPattern("itemInst.isValid()"));
}
