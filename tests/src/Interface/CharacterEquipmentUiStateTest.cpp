#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityDefinitionKey.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/GameCombatContext.h"
#include "Interface/CharacterEquipmentUiMVC.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/InventoryUiMVC.h"
#include "Player/PlayerLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/EntityRig.h"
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

		std::string getWeaponStateName()
		{
			const int index = this->player().weaponAnimInst.currentStateIndex;
			const WeaponAnimationDefinition &def =
			    WeaponAnimationLibrary::getInstance().getDefinition(this->player().getEquippedWeaponAnimationDefID());
			return (index >= 0) ? def.states[index].name : "";
		}

		void setWeaponState(const char *name)
		{
			const WeaponAnimationDefinition &def =
			    WeaponAnimationLibrary::getInstance().getDefinition(this->player().getEquippedWeaponAnimationDefID());
			int index = -1;
			ASSERT_TRUE(def.tryGetStateIndex(name, &index)) << name;
			this->player().weaponAnimInst.setStateIndex(index);
			this->player().weaponAnimInst.setNextStateIndex(-1);
		}

		// A swing of the modern interface in each of the eight directions from the idle weapon: the state each one
		// starts.
		std::vector<std::string> swingEveryWay()
		{
			Game &game = this->game();
			// Swings happen under the game-world screen, which takes their outcomes; here a recorder stands in.
			CombatReactionsRecorder reactions(game.audioManager);
			game.setGameWorldReactions(&reactions);
			std::vector<std::string> states;
			for (int direction = 0; direction < 8; direction++)
			{
				this->setWeaponState(WeaponAnimationUtils::STATE_IDLE);
				PlayerLogic::AttackInput input;
				input.isModernInterface = true;
				input.isRightButtonHeld = true;
				input.windowDims = Int2(640, 400);
				this->player().queuedMeleeSwingDirection = direction;
				CombatLogic::Context context = GameCombatContext::make(game);
				TestKit::captureStderr(
				    [&]()
				    {
					    PlayerLogic::tickWeaponAttack(input, true, this->scene().voxelChunkManager,
					                                  this->gameState().getActiveCeilingScale(), context);
				    });
				states.push_back(this->getWeaponStateName());
			}

			game.setGameWorldReactions(nullptr);
			return states;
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

// A head the heads file lacks is told once each time the page opens, not at every frame of the refreshed doll.
TEST_F(CharacterEquipmentUiTest, AMissingHeadIsToldOncePerOpening)
{
	this->player().raceID = 3;
	this->player().portraitID = TestKit::CharacterSheetKit::HEAD_COUNT;
	for (int opening = 0; opening < 2; opening++)
	{
		std::string log = this->open(CharacterEquipmentUI::ContextName);
		ASSERT_EQ(this->getTopContext(), "CharacterEquipment") << log;
		log += TestKit::captureStderr(
		    []()
		    {
			    for (int frame = 0; frame < 5; frame++)
			    {
				    CharacterEquipmentUI::update(1.0 / 60.0);
			    }
		    });

		EXPECT_EQ(TestKit::countOccurrences(log, "has no image"), 1) << log;
		EXPECT_LT(this->element("CharacterEquipmentHeadImage"), 0);
		EXPECT_GE(this->element("CharacterEquipmentBodyImage"), 0);
		this->open(CharacterUI::ContextName);
	}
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

// Whatever takes the weapon out of the hand gives the hand bare fists, which then swing every way; what leaves the
// equipped weapon alone leaves it in hand, in the state it was in.
TEST_F(CharacterEquipmentUiTest, TheHandHoldsTheEquippedWeaponWhateverChangedIt)
{
	const auto isBow = [](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && def.weapon.isRanged; };
	const ItemDefinition &bowDef = ItemLibrary::getInstance().getDefinition(TestKit::CharacterSheetKit::findItemDefID(isBow));
	ASSERT_EQ(bowDef.weapon.handCount, 2);
	const std::vector<double> fistTimes = this->timesOf(-1);
	ASSERT_NE(this->timesOf(bowDef.weapon.weaponAnimDefID), fistTimes);

	// Fists swing every way with the state of that way's name; a sideways drag of a diagonal swings sideways.
	const std::vector<std::string> fistSwings = { "Forward", "Right", "Right", "DownRight", "Down", "DownLeft", "Left", "Left" };

	enum class Target
	{
		Shield,
		Bow,
		SpareWeapon
	};

	struct Case
	{
		const char *name;
		bool holdsBow; // Else the one-handed weapon.
		Target target;
		bool isDrop; // Else a left click on the row.
		bool keepsWeapon;
	};

	const Case cases[] = {
		{ "a shield put on over the bow", true, Target::Shield, false, false },
		{ "the bow taken off", true, Target::Bow, false, false },
		{ "the bow dropped", true, Target::Bow, true, false },
		{ "an unequipped weapon dropped", true, Target::SpareWeapon, true, true },
		{ "a shield put on beside a one-handed weapon", false, Target::Shield, false, true },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		this->inventory().clear();
		this->slots = TestKit::CharacterSheetKit::fillWithEveryItemType(this->inventory());
		const int bow = this->addItem(isBow, false);
		const int spareWeapon = this->addItem(isWeaponOfHands(1), false);
		const int held = c.holdsBow ? bow : this->slots.oneHandedWeapon;
		this->player().classID = this->findClassUsing(this->inventory(), { this->slots.shield, held });
		this->inventory().getSlot(held).isEquipped = true;
		const int heldDefID = this->inventory().getSlot(held).defID;
		this->player().setWeaponAnimationFromItem(heldDefID);
		this->open(CharacterEquipmentUI::ContextName);
		this->setWeaponState(WeaponAnimationUtils::STATE_IDLE);

		const int target = (c.target == Target::Shield) ? this->slots.shield : ((c.target == Target::Bow) ? bow : spareWeapon);
		if (c.isDrop)
		{
			this->drop(target);
			this->answerDrop(0);
		}
		else
		{
			this->highlightRow(this->rowOf(target));
			TestKit::captureStderr([&]() { this->clickRow(this->rowOf(target), MouseButtonType::Left); });
		}

		this->open(CharacterUI::ContextName);
		if (c.keepsWeapon)
		{
			EXPECT_EQ(this->player().getEquippedWeaponItemDefID(), heldDefID);
			EXPECT_EQ(this->getWeaponInHandTimes(), this->timesOf(this->player().getEquippedWeaponAnimationDefID()));
			EXPECT_EQ(this->getWeaponStateName(), WeaponAnimationUtils::STATE_IDLE);
			continue;
		}

		ASSERT_EQ(this->player().getEquippedWeaponItemDefID(), -1);
		ASSERT_EQ(this->getWeaponInHandTimes(), fistTimes);
		EXPECT_EQ(this->getWeaponStateName(), WeaponAnimationUtils::STATE_SHEATHED);
		EXPECT_EQ(this->swingEveryWay(), fistSwings);
	}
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

// Quest items stay; a locked container on the spot, or a spot a level up, has no room, and nothing moves; an
// unlocked one takes the item.
TEST_F(CharacterEquipmentUiTest, SomeDropsAreRefused)
{
	this->open(CharacterEquipmentUI::ContextName);
	this->drop(this->slots.questItem);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentItemDetail");
	EXPECT_EQ(this->text(CharacterEquipmentUI::ItemDetailTextBoxName), "Can't drop that.");
	this->ui().disableTopMostContext();

	// A locked chest with an inventory, standing on the player's column where an earlier drop's container would be.
	Game &game = this->game();
	EntityChunkManager &entities = this->scene().entityChunkManager;
	const Double3 eye = this->player().getEyePosition();
	const Int2 column(static_cast<int>(std::floor(eye.x)), static_cast<int>(std::floor(eye.z)));
	ASSERT_EQ(entities.getLevelEntityDefCount(), 0); // A library definition added now takes no level definition's ID.
	EntityDefinition chest;
	chest.initContainerHolder(true, TestKit::makeEntityAnimation({ { "Locked" }, { "Unlocked" } }));
	EntityDefinitionKey key;
	key.initVfx(VfxEntityAnimationType::MeleeStrike, 1000); // Far past the effects the game looks up.
	EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
	entityDefLibrary.addDefinition(std::move(key), std::move(chest));
	const int containerDefID = entityDefLibrary.getDefinitionCount() - 1;
	EntityInitInfo initInfo;
	initInfo.defID = containerDefID;
	initInfo.position = Double3(column.x + 0.5, this->gameState().getActiveCeilingScale(), column.y + 0.5);
	initInfo.initialAnimStateIndex = 0;
	initInfo.isSensorCollider = true;
	initInfo.hasInventory = true;
	initInfo.isLocked = true;
	const EntityInstanceID containerID = entities.createEntity(initInfo, game.random, game.physicsSystem, game.renderer);
	ASSERT_GE(containerID, 0);
	entities.setPlayerDropContainer(column, containerID);
	const EntityInstance &container = entities.getEntity(containerID);
	ASSERT_GE(container.lockStateID, 0);
	const ItemInventory &contents = entities.getItemInventory(container.itemInventoryInstID);
	const int contentSlots = contents.getTotalSlotCount(); // A chest may hold loot of its own.

	const int entityCount = entities.getEntityCount();
	const ItemInstance potions = this->inventory().getSlot(this->slots.potions);
	this->drop(this->slots.potions);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentItemDetail");
	EXPECT_EQ(this->text(CharacterEquipmentUI::ItemDetailTextBoxName), "No room here.\r");
	EXPECT_EQ(this->inventory().getSlot(this->slots.potions), potions);
	EXPECT_EQ(contents.getTotalSlotCount(), contentSlots);
	EXPECT_EQ(entities.getEntityCount(), entityCount);
	this->ui().disableTopMostContext();

	entities.getLockState(container.lockStateID).isLocked = false;
	this->drop(this->slots.potions);
	ASSERT_EQ(this->getTopContext(), "CharacterEquipmentDropItemModal");
	this->answerDrop(0);
	EXPECT_EQ(this->inventory().getSlot(this->slots.potions).stackAmount, potions.stackAmount - 1);
	EXPECT_GE(contents.findFirstSlotIndex([&potions](const ItemInstance &item) { return item.defID == potions.defID; }), 0);
	EXPECT_EQ(entities.getEntityCount(), entityCount);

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
