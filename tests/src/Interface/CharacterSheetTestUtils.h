#ifndef CHARACTER_SHEET_TEST_UTILS_H
#define CHARACTER_SHEET_TEST_UTILS_H

#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureAsset.h"
#include "Interface/CharacterSheetUiMVC.h"
#include "Items/ItemLibrary.h"
#include "kit/CharacterSheetKit.h"
#include "src/Game/GameSceneTestUtils.h"

// A started quick-start game inside the two-level interior, the player's inventory emptied, from which the
// character sheet's screens are opened as the game world opens them.
class CharacterSheetFixture : public GameSceneTest::SceneFixture
{
protected:
	void SetUp() override
	{
		GameSceneTest::SceneFixture::SetUp();
		if (this->HasFatalFailure())
		{
			return;
		}

		this->enter(this->getPlace());
		this->player().inventory.clear();
		this->player().setWeaponAnimationFromItem(-1);
	}

	// Where the quick start puts the player (and makes a new one).
	virtual const GameSceneTest::Place &getPlace() const { return GameSceneTest::STAIRS; }

	Player &player() { return this->game().player; }
	UiManager &ui() { return this->game().uiManager; }

	// The switch to the context; its log.
	std::string open(const char *contextName)
	{
		return TestKit::captureStderr(
		    [&]()
		    {
			    this->game().setNextContext(contextName);
			    this->game().handleContextChanges();
		    });
	}

	int element(const std::string &name) { return this->ui().getElementByName(name.c_str()); }
	std::string text(const std::string &name) { return this->ui().getTextBoxText(this->element(name)); }

	// The UI texture of an image of a file, as the doll asks for it.
	int textureOf(const TextureAsset &asset)
	{
		return this->ui().getOrAddTexture(asset, CharacterSheetUiView::getPaletteTextureAsset(), this->game().textureManager,
		                                  this->game().renderer);
	}

	// The slot the item went into (the first one that changed).
	int addItem(const std::function<bool(const ItemDefinition &)> &predicate, bool equipped, int amount = 1)
	{
		ItemInventory &inventory = this->player().inventory;
		std::vector<ItemInstance> before;
		for (int i = 0; i < inventory.getTotalSlotCount(); i++)
		{
			before.push_back(inventory.getSlot(i));
		}

		inventory.insert(TestKit::CharacterSheetKit::findItemDefID(predicate), amount);
		int slot = 0;
		while ((slot < static_cast<int>(before.size())) && (before[slot] == inventory.getSlot(slot)))
		{
			slot++;
		}

		inventory.getSlot(slot).isEquipped = equipped;
		return slot;
	}
};

inline std::function<bool(const ItemDefinition &)> isArmorPiece(int pieceIndex, int material)
{
	return [pieceIndex, material](const ItemDefinition &def)
	{ return (def.type == ItemType::Armor) && (def.armor.index == pieceIndex) && (def.armor.material == material); };
}

inline std::function<bool(const ItemDefinition &)> isItemType(ItemType type)
{
	return [type](const ItemDefinition &def) { return def.type == type; };
}

inline std::function<bool(const ItemDefinition &)> isWeaponOfHands(int handCount)
{
	return [handCount](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && (def.weapon.handCount == handCount); };
}

#endif
