#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Interface/CharacterEquipmentUiMVC.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Player/InventoryUiMVC.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/TestPatterns.h"
#include "utilities/String.h"

#include "CharacterSheetTestUtils.h"

namespace
{
	using TestKit::CharacterSheetKit::EveryItemSlots;

	class CharacterEquipmentUiTest : public CharacterSheetFixture
	{
	protected:
		EveryItemSlots slots {};

		void SetUp() override
		{
			CharacterSheetFixture::SetUp();
			this->slots = TestKit::CharacterSheetKit::fillWithEveryItemType(this->player().inventory);
		}

		ItemInventory &inventory() { return this->player().inventory; }
		int listBox() { return this->element(CharacterEquipmentUI::InventoryListBoxName); }
		int rowCount() { return this->ui().getListBoxItemCount(this->listBox()); }
		std::string rowText(int row) { return this->ui().getListBox(this->listBox()).items.at(row).texts.at(0); }
		Color rowColor(int row) { return this->ui().getListBox(this->listBox()).items.at(row).colorOverride.value(); }

		std::string getTopContext() { return this->ui().getContext(this->ui().getTopMostActiveContext()).name; }

		// A click on the row as the list box takes it: the first one on another row only highlights it.
		void clickRow(int row, MouseButtonType button)
		{
			const Rect rect = this->ui().getListBoxItemGlobalRect(this->listBox(), row);
			this->ui().handleMouseButtonPressed(button, Int2(rect.x + 2, rect.y + 2));
		}

		void highlightRow(int row)
		{
			// Rows below the box are scrolled into it first.
			const Rect box = this->ui().getTransformGlobalRect(this->listBox());
			for (int i = 0; (i < 100) && (this->ui().getListBoxItemGlobalRect(this->listBox(), row).getBottom() > box.getBottom()); i++)
			{
				this->ui().scrollListBoxDown(this->listBox());
			}

			if (this->ui().getListBoxHighlightedItemIndex(this->listBox()) != row)
			{
				this->clickRow(row, MouseButtonType::Left);
			}

			ASSERT_EQ(this->ui().getListBoxHighlightedItemIndex(this->listBox()), row);
		}

		// A class that may equip every item of the slots.
		int findClassUsing(const ItemInventory &inventory, std::initializer_list<int> slotIndices)
		{
			const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
			for (int classID = 0; classID < library.getDefinitionCount(); classID++)
			{
				bool usesAll = true;
				for (const int slot : slotIndices)
				{
					const ItemDefinition &def = ItemLibrary::getInstance().getDefinition(inventory.getSlot(slot).defID);
					usesAll = usesAll && InventoryUiModel::isItemEquippableByClass(def, library.getDefinition(classID));
				}

				if (usesAll)
				{
					return classID;
				}
			}

			ADD_FAILURE() << "No class uses every item.";
			return 0;
		}

		int rowOf(int slot) { return CharacterEquipmentUiModel::getRowOfSlot(this->inventory(), slot); }

		void answerDrop(int answer)
		{
			const std::string name = String::format(CharacterEquipmentUI::DropItemButtonNameFormat, answer);
			TestKit::captureStderr([&]() { this->ui().invokeButtonCallback(this->element(name), MouseButtonType::Left); });
		}

		// Drop pressed on the slot's row; the log.
		std::string drop(int slot)
		{
			this->highlightRow(this->rowOf(slot));
			return TestKit::captureStderr([]() { CharacterEquipmentUI::onDropButtonSelected(MouseButtonType::Left); });
		}

		// The state times of the animation's definition, as the first-person weapon copies them.
		std::vector<double> timesOf(int weaponAnimDefID)
		{
			const WeaponAnimationDefinition &def = WeaponAnimationLibrary::getInstance().getDefinition(weaponAnimDefID);
			std::vector<double> times;
			for (int i = 0; i < def.stateCount; i++)
			{
				times.push_back(def.states[i].seconds);
			}

			return times;
		}

		std::vector<double> getWeaponInHandTimes()
		{
			const WeaponAnimationInstance &inst = this->player().weaponAnimInst;
			return std::vector<double>(inst.stateTargetSeconds.begin(), inst.stateTargetSeconds.begin() + inst.stateCount);
		}
	};

	// Outside: the item is lost for good.
	class CharacterEquipmentInCityTest : public CharacterEquipmentUiTest
	{
	protected:
		const GameSceneTest::Place &getPlace() const override { return GameSceneTest::CITY; }
	};
} // namespace

// One row per occupied slot in slot order, named with the amount and coloured by the rules; the highlight frame
// sits on the highlighted row while there is one.
TEST_F(CharacterEquipmentUiTest, RowsShowTheOccupiedSlots)
{
	this->inventory().getSlot(this->slots.shield).clear();
	this->inventory().getSlot(this->slots.oneHandedWeapon).isEquipped = true;
	const std::string log = this->open(CharacterEquipmentUI::ContextName);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipment") << log;

	const int occupied = CharacterEquipmentUiModel::getOccupiedSlotCount(this->inventory());
	ASSERT_EQ(this->rowCount(), occupied);
	for (int row = 0; row < occupied; row++)
	{
		const int slot = CharacterEquipmentUiModel::getSlotIndexOfRow(this->inventory(), row);
		const ItemInstance &item = this->inventory().getSlot(slot);
		EXPECT_EQ(this->rowText(row), ItemLibrary::getInstance().getDefinition(item.defID).getDisplayNameWithQty(item.stackAmount));
		EXPECT_EQ(this->rowColor(row), InventoryUiView::getItemDisplayColor(slot, this->player())) << row;
	}

	EXPECT_NE(this->rowText(this->rowOf(this->slots.potions)).find("(3)"), std::string::npos);
	EXPECT_EQ(this->text("CharacterEquipmentLevelTextBox"), std::to_string(this->player().level));
	EXPECT_GE(this->element("CharacterEquipmentHeadImage"), 0);

	CharacterEquipmentUI::update(0.0);
	const int highlight = this->element(CharacterEquipmentUI::InventoryListBoxHighlightName);
	const Rect row0 = this->ui().getListBoxItemGlobalRect(this->listBox(), 0);
	EXPECT_TRUE(this->ui().getElement(highlight).active);
	EXPECT_EQ(this->ui().getElementTransform(highlight).position, Int2(row0.x - 2, row0.y - 2));
}

TEST_F(CharacterEquipmentUiTest, AnEmptyInventoryHasNoRowsAndNoHighlight)
{
	this->inventory().clear();
	this->inventory().insert(TestKit::CharacterSheetKit::findItemDefID(isItemType(ItemType::Weapon)), 1);
	this->inventory().getSlot(0).clear();
	this->open(CharacterEquipmentUI::ContextName);
	CharacterEquipmentUI::update(0.0);
	EXPECT_EQ(this->rowCount(), 0);
	EXPECT_FALSE(this->ui().getElement(this->element(CharacterEquipmentUI::InventoryListBoxHighlightName)).active);

	const std::string log = TestKit::captureStderr([]() { CharacterEquipmentUI::onDropButtonSelected(MouseButtonType::Left); });
	EXPECT_EQ(this->getTopContext(), "CharacterEquipment") << log;
}

// A right click describes the row's item until any click or Back; a left click on a potion is refused in red;
// a weapon put on and taken off switches the first-person weapon, and the rows of what came off turn orange.
TEST_F(CharacterEquipmentUiTest, ClicksDescribeEquipAndRefuse)
{
	struct
	{
		int shield, oneHandedWeapon, potions, bow;
	} s { this->slots.shield, this->slots.oneHandedWeapon, this->slots.potions, -1 };
	s.bow = this->addItem([](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && def.weapon.isRanged; }, false);
	this->player().classID = this->findClassUsing(this->inventory(), { s.shield, s.oneHandedWeapon, s.bow });
	this->inventory().getSlot(s.shield).isEquipped = true;
	this->inventory().getSlot(s.oneHandedWeapon).isEquipped = true;
	this->open(CharacterEquipmentUI::ContextName);

	this->highlightRow(this->rowOf(s.potions));
	this->clickRow(this->rowOf(s.potions), MouseButtonType::Right);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentItemDetail");
	const int detail = this->element(CharacterEquipmentUI::ItemDetailTextBoxName);
	EXPECT_NE(this->ui().getTextBoxText(detail).find("Drink it.\nNow."), std::string::npos);
	EXPECT_EQ(this->ui().getTextBox(detail).textColor, Color(199, 199, 199, 255));
	this->ui().invokeButtonCallback(this->element(CharacterEquipmentUI::ItemDetailBackButtonName), MouseButtonType::Right);
	EXPECT_EQ(this->getTopContext(), "CharacterEquipment");

	this->clickRow(this->rowOf(s.potions), MouseButtonType::Left);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentItemDetail");
	EXPECT_EQ(this->text(CharacterEquipmentUI::ItemDetailTextBoxName), "Can't equip it.");
	EXPECT_EQ(this->ui().getTextBox(this->element(CharacterEquipmentUI::ItemDetailTextBoxName)).textColor, Color(199, 32, 0, 255));
	this->ui().disableTopMostContext();

	// A bow, two-handed and animated unlike bare hands, by a class that may use it.
	const int bow = s.bow;
	const ItemDefinition &bowDef = ItemLibrary::getInstance().getDefinition(this->inventory().getSlot(bow).defID);
	ASSERT_NE(this->timesOf(bowDef.weapon.weaponAnimDefID), this->timesOf(-1));
	this->highlightRow(this->rowOf(bow));
	TestKit::captureStderr([&]() { this->clickRow(this->rowOf(bow), MouseButtonType::Left); });
	EXPECT_TRUE(this->inventory().getSlot(bow).isEquipped);
	EXPECT_FALSE(this->inventory().getSlot(s.shield).isEquipped);
	EXPECT_FALSE(this->inventory().getSlot(s.oneHandedWeapon).isEquipped);
	EXPECT_EQ(this->rowColor(this->rowOf(bow)), InventoryUiView::EquippedColor);
	EXPECT_EQ(this->rowColor(this->rowOf(s.shield)), InventoryUiView::UsableColor);
	EXPECT_EQ(this->rowColor(this->rowOf(s.oneHandedWeapon)), InventoryUiView::UsableColor);
	EXPECT_EQ(this->getWeaponInHandTimes(), this->timesOf(bowDef.weapon.weaponAnimDefID));

	TestKit::captureStderr([&]() { this->clickRow(this->rowOf(bow), MouseButtonType::Left); });
	EXPECT_FALSE(this->inventory().getSlot(bow).isEquipped);
	EXPECT_EQ(this->getWeaponInHandTimes(), this->timesOf(-1));
}

// One of a stack goes into a container on the floor under the player, which a second drop there reuses; the
// last item takes its row with it, its slot stays until the page closes and the inventory closes its gaps.
TEST_F(CharacterEquipmentUiTest, DropsGoIntoOneContainerPerColumn)
{
	const EveryItemSlots &s = this->slots;
	const int potionDefID = this->inventory().getSlot(s.potions).defID;
	this->inventory().getSlot(s.oneHandedWeapon).isEquipped = true;
	this->player().setWeaponAnimationFromItem(this->inventory().getSlot(s.oneHandedWeapon).defID);
	this->open(CharacterEquipmentUI::ContextName);
	EntityChunkManager &entities = this->scene().entityChunkManager;
	const int entityCount = entities.getEntityCount();
	const int rows = this->rowCount();

	const std::string log = this->drop(s.potions);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentDropItemModal") << log;
	const std::string potionName = ItemLibrary::getInstance().getDefinition(potionDefID).getDisplayNameWithoutQty();
	EXPECT_EQ(this->text(CharacterEquipmentUI::DropItemTitleTextBoxName), "Drop " + potionName + "?");
	EXPECT_EQ(entities.getEntityCount(), entityCount + 1); // Placed at the question.
	this->answerDrop(0);
	EXPECT_EQ(this->getTopContext(), "CharacterEquipment");
	EXPECT_EQ(this->inventory().getSlot(s.potions).stackAmount, 2);
	EXPECT_EQ(this->rowText(this->rowOf(s.potions)), ItemLibrary::getInstance().getDefinition(potionDefID).getDisplayNameWithQty(2));

	const Double3 eye = this->player().getEyePosition();
	const EntityInstanceID containerID =
	    entities.getPlayerDropContainer(Int2(static_cast<int>(std::floor(eye.x)), static_cast<int>(std::floor(eye.z))));
	ASSERT_GE(containerID, 0);
	const ItemInventory &contents = entities.getItemInventory(entities.getEntity(containerID).itemInventoryInstID);
	EXPECT_EQ(contents.getSlot(0), (ItemInstance { potionDefID, 1, false }));

	// The equipped weapon, the last of its slot: the row goes, the slot stays empty, bare hands.
	const int weaponDefID = this->inventory().getSlot(s.oneHandedWeapon).defID;
	this->drop(s.oneHandedWeapon);
	this->answerDrop(0);
	EXPECT_EQ(entities.getEntityCount(), entityCount + 1);
	EXPECT_EQ(this->rowCount(), rows - 1);
	EXPECT_FALSE(this->inventory().getSlot(s.oneHandedWeapon).isValid());
	EXPECT_EQ(this->getWeaponInHandTimes(), this->timesOf(-1));
	EXPECT_EQ(contents.getTotalSlotCount(), 2);
	EXPECT_EQ(contents.getSlot(1).defID, weaponDefID);

	// No: the container stays, nothing moves.
	this->drop(s.plateChest);
	this->answerDrop(1);
	EXPECT_TRUE(this->inventory().getSlot(s.plateChest).isValid());
	EXPECT_EQ(contents.getTotalSlotCount(), 2);

	const int slotCount = this->inventory().getTotalSlotCount();
	this->open(CharacterUI::ContextName);
	EXPECT_EQ(this->inventory().getTotalSlotCount(), slotCount);
	EXPECT_EQ(CharacterEquipmentUiModel::getSlotIndexOfRow(this->inventory(), slotCount - 2), slotCount - 2);
	EXPECT_FALSE(this->inventory().getSlot(slotCount - 1).isValid());
}

// Quest items stay; a locked container on the spot, or a spot a level up, has no room.
TEST_F(CharacterEquipmentUiTest, SomeDropsAreRefused)
{
	this->open(CharacterEquipmentUI::ContextName);
	this->drop(this->slots.questItem);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentItemDetail");
	EXPECT_EQ(this->text(CharacterEquipmentUI::ItemDetailTextBoxName), "Can't drop that.");
	this->ui().disableTopMostContext();

	const Double3 feet = this->player().getFeetPosition();
	this->player().setFeetPosition(Double3(feet.x, feet.y + this->gameState().getActiveCeilingScale(), feet.z));
	this->drop(this->slots.potions);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentItemDetail");
	EXPECT_EQ(this->text(CharacterEquipmentUI::ItemDetailTextBoxName), "No room here.\r");
	EXPECT_EQ(this->ui().getTextBox(this->element(CharacterEquipmentUI::ItemDetailTextBoxName)).textColor, Color(199, 32, 0, 255));
}

TEST_F(CharacterEquipmentInCityTest, OutsideADroppedItemIsLost)
{
	this->open(CharacterEquipmentUI::ContextName);
	const int entityCount = this->scene().entityChunkManager.getEntityCount();
	this->drop(this->slots.plateChest);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentDropItemModal");
	EXPECT_EQ(this->text(CharacterEquipmentUI::DropItemTitleTextBoxName), "Lose it\nfor good?");
	this->answerDrop(0);
	EXPECT_FALSE(this->inventory().getSlot(this->slots.plateChest).isValid());
	EXPECT_EQ(this->scene().entityChunkManager.getEntityCount(), entityCount);
}
