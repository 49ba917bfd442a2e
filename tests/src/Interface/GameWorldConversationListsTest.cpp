#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Interface/DialogueDirections.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Items/ItemLibrary.h"
#include "UI/DovraFontName.h"
#include "WorldMap/LocationDefinition.h"
#include "kit/ConversationListKit.h"
#include "kit/GameWorldStatusTexts.h"
#include "kit/StaticNpcHall.h"
#include "kit/WhereIsCity.h"

#include "GameWorldUiTestFixture.h"

#include "utilities/String.h"

namespace
{
	using TestKit::captureStderr;
	namespace Kit = TestKit::ConversationListKit;

	// Weapon 0 is worth 3, weapon 1 worth 1; potion 0 is worth 8.
	constexpr int WEAPON_3_INDEX = 0;
	constexpr int WEAPON_1_INDEX = 1;
	constexpr int POTION_VALUE = 8;
	constexpr const char *PLAYER_NAME = "Mira Stone";

	int findItem(ItemType type, int index)
	{
		const std::vector<int> ids = ItemLibrary::getInstance().getDefinitionIDsIf(
		    [type, index](const ItemDefinition &def)
		    { return (def.type == type) && ((type == ItemType::Weapon) ? (def.weapon.index == index) : (def.consumable.index == index)); });
		EXPECT_FALSE(ids.empty());
		return ids.empty() ? -1 : ids.front();
	}

	int countItems(EnumFlags<ItemType> types)
	{
		return static_cast<int>(
		    ItemLibrary::getInstance().getDefinitionIDsIf([types](const ItemDefinition &def) { return types.any(def.type); }).size());
	}

	std::string getItemName(int itemDefID)
	{
		return ItemLibrary::getInstance().getDefinition(itemDefID).getDisplayNameWithoutQty();
	}

	// The kit's hall of static NPCs entered as a shop, with the prices above; conversations start as a click on the
	// shopkeeper starts them, with the box of the shop.
	class GameWorldConversationListsTest : public GameWorldUiTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			TestKit::StaticNpcHall::add(installation);
			TestKit::WhereIsCity::addAnswerTemplates(installation);
			std::vector<uint8_t> weaponPrices(18, 50);
			weaponPrices[WEAPON_3_INDEX] = 3;
			weaponPrices[WEAPON_1_INDEX] = 1;
			installation.exePlants[{ "Equipment", "WeaponBasePrices" }] = weaponPrices;
			std::vector<uint8_t> potionPrices(30, 0); // 15 little-endian words.
			potionPrices[0] = POTION_VALUE;
			installation.exePlants[{ "Equipment", "PotionGoldPrices" }] = potionPrices;
		}

		// The quick start's player, named and with nothing carried.
		std::string enterHall(DovraInteriorType interiorType)
		{
			const std::string log = this->startInStaticNpcHall(interiorType);
			Player &player = this->game().player;
			player.displayName = PLAYER_NAME;
			player.inventory.clear();
			return log;
		}

		std::string openList(ConversationListBoxType type)
		{
			return captureStderr([type]() { GameWorldUI::showConversationListBox(type); });
		}

		// A general NPC's box with the where-is list opened by its key; the answers' codes need a conversation partner.
		std::string openWhereIs()
		{
			this->game().dialogueManager.entityInstID = 0;
			this->showConversationBox(ConversationMessageBoxType::NpcGeneral);
			return this->pressKey(SDLK_h);
		}

		int getListBoxID() const { return this->getElement(GameWorldUI::ConversationListBoxName); }

		const UiListBox &getListBox() const { return this->booted.game->uiManager.getListBox(this->getListBoxID()); }

		std::vector<std::vector<std::string>> getRows() const
		{
			std::vector<std::vector<std::string>> rows;
			for (const UiListBoxItem &item : this->getListBox().items)
			{
				rows.push_back(item.texts);
			}

			return rows;
		}

		// The row chosen as a click on it chooses it.
		std::string chooseRow(int index)
		{
			const std::function<void(MouseButtonType)> callback = this->getListBox().items.at(index).callback;
			return captureStderr([&]() { callback(MouseButtonType::Left); });
		}

		// The pop-up dismissed; the conversation goes on in a box.
		std::string dismissPopUp() { return this->pressKey(SDLK_ESCAPE); }

		void expectConversationEnded()
		{
			Game &game = this->game();
			EXPECT_TRUE(game.shouldSimulateScene);
			EXPECT_FALSE(this->isContextActive(GameWorldUI::state.conversationModalContextID));
			EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
		}

		int countSlotsOf(int itemDefID) const
		{
			const ItemInventory &inventory = this->booted.game->player.inventory;
			int count = 0;
			for (int i = 0; i < inventory.getTotalSlotCount(); i++)
			{
				count += (inventory.getSlot(i).isValid() && (inventory.getSlot(i).defID == itemDefID)) ? 1 : 0;
			}

			return count;
		}

		void giveItem(int itemDefID, int amount, bool equipped)
		{
			ItemInventory &inventory = this->game().player.inventory;
			inventory.insert(itemDefID, amount);
			int slot = -1;
			for (int i = 0; i < inventory.getTotalSlotCount(); i++)
			{
				slot = (inventory.getSlot(i).defID == itemDefID) ? i : slot;
			}

			ASSERT_GE(slot, 0);
			inventory.getSlot(slot).isEquipped = equipped;
		}
	};
} // namespace

// Each list lies at its place in its picture with its font and columns; the shop lists show the player's gold under
// them, and the scroll buttons sit nine pixels in from the picture's left edge.
TEST_F(GameWorldConversationListsTest, EachListShowsItsRowsInItsPicture)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	ASSERT_EQ(game.gameState.getLocationDefinition().getType(), LocationDefinitionType::City);
	Player &player = game.player;
	player.gold = 1234;
	player.diseaseID = 12;
	const int weapon3 = findItem(ItemType::Weapon, WEAPON_3_INDEX);
	const int potion = findItem(ItemType::Consumable, 0);
	this->giveItem(weapon3, 1, true);
	this->giveItem(potion, 5, false);
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const ItemDefinition &weaponDef = ItemLibrary::getInstance().getDefinition(weapon3);
	const std::array<int, GameWorldUI::TAVERN_DRINKS_OFFERED> drinks =
	    GameWorldUI::getTavernDrinkIndices(game.gameState.getLocationDefinition().getCityDef().citySeed);

	struct ListCase
	{
		ConversationListBoxType type;
		const char *imageFilename;
		Int2 listOffset, listSize;
		int upY, downY;
		const char *fontName;
		std::vector<int> columns;
		int rowCount;
		std::vector<std::string> firstRow;
	};

	const ListCase cases[] = {
		{ ConversationListBoxType::EquipmentStoreBuyWeapons,
		  "POPUP3.IMG",
		  Int2(30, 28),
		  Int2(275, 72),
		  9,
		  104,
		  DovraFontName::Teeny,
		  { 0, 170, 197, 218, 253 },
		  countItems(ItemType::Weapon),
		  { weaponDef.getDisplayNameWithoutQty(), std::to_string(exeData.equipment.weaponHandednesses[WEAPON_3_INDEX]) + "       ",
		    String::fixedPrecision(weaponDef.getWeight(), 1), "         3", "gp" } },
		{ ConversationListBoxType::EquipmentStoreBuyArmor,
		  "POPUP4.IMG",
		  Int2(30, 28),
		  Int2(275, 72),
		  9,
		  104,
		  DovraFontName::Teeny,
		  { 0, 154, 203, 218, 253 },
		  countItems(EnumFlags<ItemType>(ItemType::Armor) | ItemType::Shield),
		  {} },
		{ ConversationListBoxType::EquipmentStoreSell,
		  "NEWPOP.IMG",
		  Int2(29, 24),
		  Int2(155, 56),
		  9,
		  82,
		  DovraFontName::Teeny,
		  { 0 },
		  2,
		  { getItemName(weapon3) } },
		{ ConversationListBoxType::EquipmentStoreRepair,
		  "NEWPOP.IMG",
		  Int2(29, 24),
		  Int2(155, 56),
		  9,
		  82,
		  DovraFontName::Teeny,
		  { 0 },
		  1,
		  { getItemName(weapon3) } },
		{ ConversationListBoxType::MagesGuildBuyPotions,
		  "NEWPOP.IMG",
		  Int2(29, 24),
		  Int2(150, 56),
		  9,
		  82,
		  DovraFontName::Teeny,
		  { 0, 123 },
		  countItems(ItemType::Consumable),
		  { getItemName(potion).substr(0, 28), "8 gp" } },
		{ ConversationListBoxType::MagesGuildBuyMagicItems,
		  "POPUP7.IMG",
		  Int2(30, 28),
		  Int2(270, 72),
		  9,
		  104,
		  DovraFontName::Teeny,
		  { 0, 180 },
		  countItems(EnumFlags<ItemType>(ItemType::Accessory) | ItemType::Trinket),
		  {} },
		{ ConversationListBoxType::MagesGuildBuySpells,
		  "NEWPOP.IMG",
		  Int2(29, 24),
		  Int2(150, 56),
		  9,
		  82,
		  DovraFontName::Teeny,
		  { 0 },
		  -1,
		  {} },
		{ ConversationListBoxType::TavernBuyDrinks,
		  "POPUP5.IMG",
		  Int2(29, 24),
		  Int2(155, 54),
		  9,
		  82,
		  DovraFontName::Dovra,
		  { 0, 120 },
		  10,
		  { Kit::getDrinkName(drinks[0]), std::to_string(Kit::getDrinkPrice(drinks[0])) + " gp" } },
		{ ConversationListBoxType::TavernGetRoom,
		  "NEWPOP.IMG",
		  Int2(29, 36),
		  Int2(170, 44),
		  9,
		  82,
		  DovraFontName::A,
		  { 0, 112 },
		  5,
		  { "Cot", "10 gp" } },
		{ ConversationListBoxType::TempleCure,
		  "NEWPOP.IMG",
		  Int2(29, 24),
		  Int2(155, 65),
		  9,
		  82,
		  DovraFontName::Dovra,
		  { 0 },
		  1,
		  { TestKit::GameWorldStatusTexts::getEffectName(0) } },
	};

	int spellCount = 0;
	for (const SpellsGEntry &spell : BinaryAssetLibrary::getInstance().getSpellsG().entries)
	{
		spellCount += spell.name.empty() ? 0 : 1;
	}

	ASSERT_GT(spellCount, 0);
	ASSERT_LT(spellCount, 128);
	this->showConversationBox(ConversationMessageBoxType::Tavern);
	UiManager &uiManager = game.uiManager;
	for (const ListCase &listCase : cases)
	{
		SCOPED_TRACE(listCase.imageFilename + std::string(" ") + std::to_string(static_cast<int>(listCase.type)));
		const std::string log = this->openList(listCase.type);
		EXPECT_EQ(log.find("Error"), std::string::npos) << log;
		EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);

		const int textureID = uiManager.getOrAddTexture(TextureAsset(listCase.imageFilename), TextureAsset(DovraPaletteName::Default),
		                                                game.textureManager, game.renderer);
		EXPECT_EQ(this->getImageTexture(GameWorldUI::ConversationListBoxImageName), textureID);
		const Rect imageRect = uiManager.getTransformGlobalRect(this->getElement(GameWorldUI::ConversationListBoxImageName));
		EXPECT_EQ(imageRect.x + (imageRect.width / 2), 160);
		EXPECT_EQ(imageRect.y + (imageRect.height / 2), 61);

		const Rect listRect = uiManager.getTransformGlobalRect(this->getListBoxID());
		EXPECT_EQ(listRect,
		          Rect(imageRect.x + listCase.listOffset.x, imageRect.y + listCase.listOffset.y, listCase.listSize.x, listCase.listSize.y));
		const UiListBox &listBox = this->getListBox();
		EXPECT_EQ(listBox.columnPixelOffsets, listCase.columns);
		EXPECT_EQ(listBox.fontDefIndex, this->getFontIndex(listCase.fontName));
		EXPECT_EQ(listBox.textColor, Color(190, 113, 0, 255));
		EXPECT_EQ(listBox.highlightedTextColor, Color(251, 239, 77, 255));
		EXPECT_EQ(static_cast<int>(listBox.items.size()), (listCase.rowCount >= 0) ? listCase.rowCount : spellCount);
		if (!listCase.firstRow.empty())
		{
			ASSERT_FALSE(listBox.items.empty());
			EXPECT_EQ(listBox.items[0].texts, listCase.firstRow);
		}

		EXPECT_EQ(this->getPosition(GameWorldUI::ConversationListBoxUpButtonName), Int2(imageRect.x + 9, imageRect.y + listCase.upY));
		EXPECT_EQ(this->getPosition(GameWorldUI::ConversationListBoxDownButtonName), Int2(imageRect.x + 9, imageRect.y + listCase.downY));
		EXPECT_TRUE(this->isActive(GameWorldUI::ConversationPlayerGoldTextBoxName));
		EXPECT_EQ(this->getText(GameWorldUI::ConversationPlayerGoldTextBoxName), getServices().playerGoldRemaining + "1234");
	}

	// A healthy player's cure list has nothing in it.
	player.diseaseID = -1;
	this->openList(ConversationListBoxType::TempleCure);
	EXPECT_TRUE(this->getListBox().items.empty());
}

// A purchase tests the gold first: one short is refused and changes nothing, the exact price buys one item and
// leaves no gold. Either way the pop-up returns to the shop's box, and the list opened again shows the gold left.
TEST_F(GameWorldConversationListsTest, BuyingNeedsThePriceAndReturnsToTheShop)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	Player &player = game.player;
	struct BuyCase
	{
		ConversationMessageBoxType box;
		const char *optionKeyName;
		SDL_Keycode boxKey, listKey;
		int itemDefID, price;
		const std::string &returnTitle;
	};

	const int weapon = findItem(ItemType::Weapon, WEAPON_3_INDEX);
	const int potion = findItem(ItemType::Consumable, 0);
	const BuyCase cases[] = {
		{ ConversationMessageBoxType::EquipmentStore, "weapon", SDLK_b, SDLK_w, weapon, 3, getServices().equipmentModalTitle },
		{ ConversationMessageBoxType::MagesGuild, "potion", SDLK_b, SDLK_p, potion, POTION_VALUE, getServices().magesGuildModalTitle }
	};

	for (const BuyCase &buyCase : cases)
	{
		for (const bool enoughGold : { false, true })
		{
			SCOPED_TRACE(std::string(buyCase.optionKeyName) + (enoughGold ? " bought" : " refused"));
			player.inventory.clear();
			player.gold = buyCase.price - (enoughGold ? 0 : 1);
			this->showConversationBox(buyCase.box);
			this->pressKey(buyCase.boxKey);
			this->pressKey(buyCase.listKey);
			ASSERT_GE(this->getListBoxID(), 0);
			ASSERT_EQ(this->getListBox().items.size(),
			          static_cast<size_t>(countItems(ItemLibrary::getInstance().getDefinition(buyCase.itemDefID).type)));

			// The kit's item is the first of its kind in the library.
			this->chooseRow(0);
			const std::string name = getItemName(buyCase.itemDefID);
			EXPECT_EQ(this->getPopUpText(),
			          enoughGold ? ("Bought " + name + " for " + std::to_string(buyCase.price) + " gold.") : (name + " is too expensive."));
			EXPECT_EQ(player.gold, enoughGold ? 0 : (buyCase.price - 1));
			EXPECT_EQ(this->countSlotsOf(buyCase.itemDefID), enoughGold ? 1 : 0);
			EXPECT_FALSE(game.shouldSimulateScene);

			this->dismissPopUp();
			EXPECT_EQ(this->getConversationTitle(), buyCase.returnTitle);
			EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);

			// Opened again, the list's gold line shows what is left.
			this->pressKey(buyCase.boxKey);
			this->pressKey(buyCase.listKey);
			ASSERT_GE(this->getListBoxID(), 0);
			EXPECT_TRUE(this->isActive(GameWorldUI::ConversationPlayerGoldTextBoxName));
			EXPECT_EQ(this->getText(GameWorldUI::ConversationPlayerGoldTextBoxName),
			          getServices().playerGoldRemaining + (enoughGold ? "0" : std::to_string(buyCase.price - 1)));
		}
	}
}

// Selling pays three quarters of one item's value, rounded down, for the whole slot; an equipped weapon sold puts
// bare hands in the view unless another equipped weapon is left.
TEST_F(GameWorldConversationListsTest, SellingPaysThreeQuartersOfOneItemForTheWholeSlot)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	Player &player = game.player;
	const int weapon3 = findItem(ItemType::Weapon, WEAPON_3_INDEX);
	const int weapon1 = findItem(ItemType::Weapon, WEAPON_1_INDEX);
	const int potion = findItem(ItemType::Consumable, 0);

	struct SellCase
	{
		int itemDefID, amount, gold;
	};

	for (const SellCase &sellCase : { SellCase { weapon3, 1, 2 }, SellCase { weapon1, 1, 0 }, SellCase { potion, 5, 6 } })
	{
		SCOPED_TRACE(getItemName(sellCase.itemDefID));
		player.inventory.clear();
		player.gold = 100;
		this->giveItem(sellCase.itemDefID, sellCase.amount, false);
		this->showConversationBox(ConversationMessageBoxType::EquipmentStore);
		this->pressKey(SDLK_s);
		ASSERT_EQ(this->getRows(), std::vector<std::vector<std::string>> { { getItemName(sellCase.itemDefID) } });
		this->chooseRow(0);
		EXPECT_EQ(player.gold, 100 + sellCase.gold);
		EXPECT_EQ(this->countSlotsOf(sellCase.itemDefID), 0);
		EXPECT_EQ(this->getPopUpText(), "Sold " + getItemName(sellCase.itemDefID) + " for " + std::to_string(sellCase.gold) + " gold.");
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().equipmentModalTitle);
	}

	// The weapon in hand, as the view's animation plays it: a bow's differs from the fists' and a sword's (which are alike).
	const int bow = findItem(ItemType::Weapon, 16);
	auto getAnimation = [&player]()
	{
		const WeaponAnimationInstance &animation = player.weaponAnimInst;
		return std::vector<double>(animation.stateTargetSeconds.begin(), animation.stateTargetSeconds.begin() + animation.stateCount);
	};

	auto getAnimationOf = [&](int itemDefID)
	{
		player.setWeaponAnimationFromItem(itemDefID);
		return getAnimation();
	};

	const std::vector<double> fists = getAnimationOf(-1);
	const std::vector<double> bowAnimation = getAnimationOf(bow);
	ASSERT_NE(fists, bowAnimation);
	ASSERT_EQ(fists, getAnimationOf(weapon3));

	struct WeaponCase
	{
		const char *name;
		int soldID, otherID;
		bool otherEquipped;
		const std::vector<double> &animation;
	};

	const WeaponCase weaponCases[] = { { "the only weapon", bow, weapon3, false, fists },
		                               { "another weapon equipped", weapon3, bow, true, bowAnimation } };
	for (const WeaponCase &weaponCase : weaponCases)
	{
		SCOPED_TRACE(weaponCase.name);
		player.inventory.clear();
		this->giveItem(weaponCase.soldID, 1, true);
		this->giveItem(weaponCase.otherID, 1, weaponCase.otherEquipped);
		getAnimationOf(weaponCase.soldID);
		this->showConversationBox(ConversationMessageBoxType::EquipmentStore);
		this->pressKey(SDLK_s);
		this->chooseRow(0);
		EXPECT_EQ(this->countSlotsOf(weaponCase.soldID), 0);
		EXPECT_EQ(getAnimation(), weaponCase.animation);
		this->dismissPopUp();
	}
}

// Repairs and spells are answered without a change.
TEST_F(GameWorldConversationListsTest, RepairsAndSpellsAreNotOffered)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::MagesGuild));
	Game &game = this->game();
	Player &player = game.player;
	player.gold = 500;
	this->giveItem(findItem(ItemType::Weapon, WEAPON_3_INDEX), 1, false);
	this->showConversationBox(ConversationMessageBoxType::EquipmentStore);
	this->pressKey(SDLK_r);
	this->chooseRow(0);
	EXPECT_EQ(this->getPopUpText(), "Repairing not implemented.");
	this->dismissPopUp();
	EXPECT_EQ(this->getConversationTitle(), getServices().equipmentModalTitle);

	this->openList(ConversationListBoxType::MagesGuildBuySpells);
	this->chooseRow(0);
	EXPECT_EQ(this->getPopUpText(), "Spells not implemented.");
	this->dismissPopUp();
	EXPECT_EQ(this->getConversationTitle(), getServices().magesGuildModalTitle);
	EXPECT_EQ(player.gold, 500);
	EXPECT_EQ(this->countSlotsOf(findItem(ItemType::Weapon, WEAPON_3_INDEX)), 1);
}

// A room costs its price only when the player has it and is rented for a day; the tavern's box then no longer
// offers rooms.
TEST_F(GameWorldConversationListsTest, ARoomIsRentedForADayWhenThePlayerCanPay)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	Player &player = game.player;
	for (const int gold : { 9, 10 })
	{
		SCOPED_TRACE(gold);
		player.gold = gold;
		game.gameState.setTavernRoom(-1, 0.0);
		this->showConversationBox(ConversationMessageBoxType::Tavern);
		this->pressKey(SDLK_g);
		this->chooseRow(0);
		const bool rented = gold >= 10;
		EXPECT_EQ(this->getPopUpText(), rented ? "The Cot is yours." : "Cot is too expensive.");
		EXPECT_EQ(player.gold, rented ? 0 : 9);
		EXPECT_EQ(game.gameState.getTavernRoomType(), rented ? 0 : -1);
		EXPECT_EQ(game.gameState.getTavernRoomSecondsLeft(), rented ? 86400.0 : 0.0);
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().tavernModalTitle);
		EXPECT_EQ(this->getText((GameWorldUI::ConversationButtonNamePrefix + std::string("1TextBox")).c_str()),
		          rented ? getServices().tavernModalRumors : getServices().tavernModalGetARoom);
	}

	// The dearest room.
	player.gold = 80;
	game.gameState.setTavernRoom(-1, 0.0);
	this->openList(ConversationListBoxType::TavernGetRoom);
	this->chooseRow(4);
	EXPECT_EQ(player.gold, 5);
	EXPECT_EQ(game.gameState.getTavernRoomType(), 4);
}

// A city's taverns offer the same ten drinks in the same order on every visit without moving the game's generators;
// a drink is paid at once and goes to the head when its text is dismissed.
TEST_F(GameWorldConversationListsTest, ACitysDrinksStayTheSameAndTakeEffectOnDismissal)
{
	using Indices = std::array<int, GameWorldUI::TAVERN_DRINKS_OFFERED>;
	EXPECT_EQ(GameWorldUI::getTavernDrinkIndices(0x12345678), (Indices { 7, 12, 4, 5, 11, 10, 9, 6, 20, 17 }));
	EXPECT_EQ(GameWorldUI::getTavernDrinkIndices(1), (Indices { 4, 11, 16, 17, 19, 12, 2, 6, 0, 9 }));
	EXPECT_EQ(GameWorldUI::getTavernDrinkIndices(0), (Indices { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 })); // The state stays 0.

	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	Player &player = game.player;
	const uint32_t randomState = game.random.getEngine().getState();
	const uint32_t dovraRandomState = game.dovraRandom.getState();
	std::vector<std::vector<std::string>> firstVisit;
	for (int visit = 0; visit < 2; visit++)
	{
		this->showConversationBox(ConversationMessageBoxType::Tavern);
		this->pressKey(SDLK_b);
		if (visit == 0)
		{
			firstVisit = this->getRows();
		}
		else
		{
			EXPECT_EQ(this->getRows(), firstVisit);
		}

		this->pressKey(SDLK_ESCAPE);
		this->expectConversationEnded();
	}

	EXPECT_EQ(game.random.getEngine().getState(), randomState);
	EXPECT_EQ(game.dovraRandom.getState(), dovraRandomState);
	const Indices drinks = GameWorldUI::getTavernDrinkIndices(game.gameState.getLocationDefinition().getCityDef().citySeed);
	ASSERT_EQ(firstVisit.size(), drinks.size());
	for (size_t i = 0; i < drinks.size(); i++)
	{
		EXPECT_EQ(firstVisit[i],
		          (std::vector<std::string> { Kit::getDrinkName(drinks[i]), std::to_string(Kit::getDrinkPrice(drinks[i])) + " gp" }));
	}

	// Too dear: nothing paid, nothing drunk.
	const int price = Kit::getDrinkPrice(drinks[0]);
	const std::string name = Kit::getDrinkName(drinks[0]);
	player.gold = price - 1;
	player.drunkenness = 0.4;
	this->showConversationBox(ConversationMessageBoxType::Tavern);
	this->pressKey(SDLK_b);
	this->chooseRow(0);
	EXPECT_EQ(this->getPopUpText(), name + " is too expensive.");
	this->dismissPopUp();
	EXPECT_EQ(player.gold, price - 1);
	EXPECT_EQ(player.drunkenness, 0.4);
	EXPECT_EQ(this->getConversationTitle(), getServices().tavernModalTitle);

	// Bought: every marker names the drink; the drink counts once read.
	player.gold = price;
	this->pressKey(SDLK_b);
	this->chooseRow(0);
	EXPECT_EQ(player.gold, 0);
	EXPECT_EQ(this->getPopUpText(), "Drank " + name + "; " + name + " was fine.");
	EXPECT_EQ(player.drunkenness, 0.4);
	this->dismissPopUp();
	EXPECT_DOUBLE_EQ(player.drunkenness, 0.55);
	EXPECT_EQ(this->getConversationTitle(), getServices().tavernModalTitle);
}

// The cure is for the diseased only and free; a healthy player is told so by name.
TEST_F(GameWorldConversationListsTest, TheTempleCuresTheDiseasedForNothing)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Temple));
	Game &game = this->game();
	Player &player = game.player;
	player.gold = 7;
	player.diseaseID = -1;
	this->showConversationBox(ConversationMessageBoxType::Temple);
	this->pressKey(SDLK_c);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::TextPopUpContextName);
	EXPECT_EQ(this->getPopUpText(), std::string(PLAYER_NAME) + ", you are well.");
	this->dismissPopUp();
	EXPECT_EQ(this->getConversationTitle(), getServices().templeModalTitle);

	player.diseaseID = 14;
	player.diseaseSeconds = 500.0;
	this->pressKey(SDLK_c);
	ASSERT_EQ(this->getRows(), std::vector<std::vector<std::string>> { { TestKit::GameWorldStatusTexts::getEffectName(0) } });
	this->chooseRow(0);
	EXPECT_EQ(player.diseaseID, -1);
	EXPECT_EQ(player.diseaseSeconds, 0.0);
	EXPECT_EQ(player.gold, 7);
	EXPECT_EQ(this->getPopUpText(), std::string("Be well, ") + PLAYER_NAME + ".");
	this->dismissPopUp();
	EXPECT_EQ(this->getConversationTitle(), getServices().templeModalTitle);
}

// A list scrolls by its buttons and the wheel and never ends the conversation by itself; its back button (a right
// click anywhere), Back and the box's exit key end the whole conversation.
TEST_F(GameWorldConversationListsTest, AListScrollsAndBackEndsTheConversation)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::MagesGuild));
	Game &game = this->game();
	UiManager &uiManager = game.uiManager;
	auto openSpells = [this]()
	{
		this->showConversationBox(ConversationMessageBoxType::MagesGuild);
		this->openList(ConversationListBoxType::MagesGuildBuySpells);
		ASSERT_GT(this->getListBox().items.size(), 10u);
		ASSERT_FALSE(this->game().shouldSimulateScene);
	};

	ASSERT_NO_FATAL_FAILURE(openSpells());
	auto wheel = [&](int y)
	{
		TestKit::pushMouseWheelEvent(y);
		captureStderr([&]() { game.inputManager.update(game, 1.0 / 60.0, uiManager, [&]() { game.handleContextChanges(); }); });
		return this->getListBox().scrollPixelOffset;
	};

	const double pitch = wheel(-1);
	EXPECT_GT(pitch, 0.0);
	EXPECT_EQ(wheel(1), 0.0);
	this->press(GameWorldUI::ConversationListBoxDownButtonName);
	EXPECT_EQ(this->getListBox().scrollPixelOffset, pitch);
	this->press(GameWorldUI::ConversationListBoxUpButtonName);
	EXPECT_EQ(this->getListBox().scrollPixelOffset, 0.0);

	// A left click beside the list does nothing; a right click anywhere ends it all.
	captureStderr([&]() { uiManager.handleMouseButtonPressed(MouseButtonType::Left, Int2(2, 190)); });
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	captureStderr([&]() { uiManager.handleMouseButtonPressed(MouseButtonType::Right, Int2(2, 190)); });
	this->expectConversationEnded();

	ASSERT_NO_FATAL_FAILURE(openSpells());
	this->pressKey(SDLK_ESCAPE);
	this->expectConversationEnded();

	// The box's keys went with the box.
	ASSERT_NO_FATAL_FAILURE(openSpells());
	this->pressKey(SDLK_e);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	EXPECT_FALSE(game.shouldSimulateScene);
}

// A city's where-is list hangs from the top of the screen without the gold line and offers the city's nine options.
// An option with a sub-list lists the buildings the search finds in the loaded chunks; a building answers with its
// distance band's text and, when near, a mark on the automap; the next where-is shows the options again.
TEST_F(GameWorldConversationListsTest, WhereIsListsACitysOptionsThenBuildings)
{
	this->start({ MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity, std::nullopt, MapType::City });
	Game &game = this->game();
	const DialogueManager &dialogueManager = game.dialogueManager;
	std::vector<std::vector<std::string>> options;
	for (const DialogueDirectionsEntry &option : dialogueManager.getCityWhereIsEntries())
	{
		options.push_back({ option.name });
	}

	this->openWhereIs();
	EXPECT_EQ(this->getRows(), options);
	UiManager &uiManager = game.uiManager;
	const int textureID =
	    uiManager.getOrAddTexture(TextureAsset("POPUP11.IMG"), TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer);
	EXPECT_EQ(this->getImageTexture(GameWorldUI::ConversationListBoxImageName), textureID);
	const Rect imageRect = uiManager.getTransformGlobalRect(this->getElement(GameWorldUI::ConversationListBoxImageName));
	EXPECT_EQ(imageRect.y, 0);
	EXPECT_EQ(imageRect.x + (imageRect.width / 2), 160);
	EXPECT_EQ(uiManager.getTransformGlobalRect(this->getListBoxID()), Rect(imageRect.x + 28, 20, 185, 81));
	EXPECT_EQ(this->getListBox().fontDefIndex, this->getFontIndex(DovraFontName::Dovra));
	EXPECT_EQ(this->getPosition(GameWorldUI::ConversationListBoxUpButtonName), Int2(imageRect.x + 9, 7));
	EXPECT_EQ(this->getPosition(GameWorldUI::ConversationListBoxDownButtonName), Int2(imageRect.x + 9, 102));
	EXPECT_FALSE(this->isActive(GameWorldUI::ConversationPlayerGoldTextBoxName));

	// The taverns, as the search finds them.
	const DialogueDirectionsEntry &taverns = dialogueManager.getCityWhereIsEntries()[0];
	ASSERT_TRUE(taverns.hasSubList);
	std::vector<std::vector<std::string>> tavernRows;
	for (const DialogueDirectionsDetailEntry &building :
	     DialogueDirections::GetDirectionsDetailEntries(taverns.menuType, game.sceneManager.voxelChunkManager))
	{
		tavernRows.push_back({ building.name });
	}

	ASSERT_FALSE(tavernRows.empty());
	this->chooseRow(0);
	EXPECT_EQ(this->getRows(), tavernRows);
	EXPECT_TRUE(GameWorldUI::state.whereIsDetailEntries.empty());

	// Two buildings east of the player, one 16 voxels away (nearby) and one 200.
	const Double3 feet = game.player.getFeetPosition();
	const Int3 playerVoxel(static_cast<int>(std::floor(feet.x)), 1, static_cast<int>(std::floor(feet.z)));
	const DialogueDirectionsDetailEntry nearInn { "Near Inn", playerVoxel + Int3(16, 0, 0) };
	const DialogueDirectionsDetailEntry farInn { "Far Inn", playerVoxel + Int3(200, 0, 0) };
	game.gameState.clearAutomapDirectionsEntries();
	for (const bool nearby : { true, false })
	{
		SCOPED_TRACE(nearby ? "near" : "far");
		GameWorldUI::state.whereIsDetailEntries = { nearInn, farInn };
		this->openList(ConversationListBoxType::WhereIs);
		EXPECT_EQ(this->getRows(), (std::vector<std::vector<std::string>> { { "Near Inn" }, { "Far Inn" } }));
		EXPECT_TRUE(GameWorldUI::state.whereIsDetailEntries.empty());
		this->chooseRow(nearby ? 0 : 1);
		const std::string key = nearby ? "261" : "259";
		EXPECT_EQ(this->getPopUpText().rfind("where-is " + key + " ", 0), 0u) << this->getPopUpText();
		EXPECT_TRUE(game.dialogueManager.directionName.has_value());
		ASSERT_EQ(game.gameState.getAutomapDirectionsEntries().size(), 1u);
		EXPECT_EQ(game.gameState.getAutomapDirectionsEntries()[0].name, "Near Inn");

		// Back to the NPC, whose where-is offers the options again.
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);
		this->pressKey(SDLK_h);
		EXPECT_EQ(this->getRows(), options);
	}
}

// In the wilderness an option with a sub-list sends the player to town, and the kinds of place only a city has are
// answered so; the other options answer from the search.
TEST_F(GameWorldConversationListsTest, WhereIsInTheWildernessKnowsWhatOnlyCitiesHave)
{
	this->start({ MainMenuUiModel::TestType_Wilderness, 0, MainMenuUiModel::WildPlaceholderName, std::nullopt, MapType::Wilderness });
	Game &game = this->game();
	const auto &options = game.dialogueManager.getWildWhereIsEntries();
	const std::string &askInTown = getServices().citizenRumorsModalWorkAskInTown;
	const std::string &cityOnly = BinaryAssetLibrary::getInstance().getExeData().dialogue.directionIsCityOnly;
	struct WildCase
	{
		int option;
		DovraMenuType menuType;
		std::string text; // Empty for a template answer.
	};

	const WildCase cases[] = { { 0, DovraMenuType::Tavern, askInTown },    { 2, DovraMenuType::Equipment, askInTown },
		                       { 3, DovraMenuType::MagesGuild, cityOnly }, { 4, DovraMenuType::Palace, cityOnly },
		                       { 5, DovraMenuType::None, cityOnly },       { 8, DovraMenuType::Dungeon, "" } };
	for (const WildCase &wildCase : cases)
	{
		SCOPED_TRACE(wildCase.option);
		ASSERT_EQ(options[wildCase.option].menuType, wildCase.menuType);
		this->openWhereIs();
		ASSERT_EQ(this->getRows().size(), options.size());
		this->chooseRow(wildCase.option);
		ASSERT_EQ(this->getTopMostContextName(), GameWorldUI::TextPopUpContextName);
		if (wildCase.text.empty())
		{
			EXPECT_EQ(this->getPopUpText().rfind("where-is 2", 0), 0u) << this->getPopUpText();
		}
		else
		{
			EXPECT_EQ(this->getPopUpText(), wildCase.text);
		}

		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);
	}
}

// Inside, the NPC sends the player outside (entered from a city) or to town (from the wilderness); without an exterior
// to return to the conversation ends with a warning.
TEST_F(GameWorldConversationListsTest, WhereIsInsideSendsThePlayerOut)
{
	ASSERT_NO_FATAL_FAILURE(this->enterHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	ASSERT_FALSE(game.gameState.isActiveMapNested());
	const std::string log = this->openWhereIs();
	EXPECT_NE(log.find("No exterior map type available for Where is..."), std::string::npos) << log;
	this->expectConversationEnded();

	struct OutsideCase
	{
		Place place;
		const std::string &text;
	};

	const OutsideCase cases[] = { { { MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity, std::nullopt, MapType::City },
		                            getServices().citizenRumorsModalWorkAskOutside },
		                          { { MainMenuUiModel::TestType_Wilderness, 0, MainMenuUiModel::WildPlaceholderName, std::nullopt,
		                              MapType::Wilderness },
		                            getServices().citizenRumorsModalWorkAskInTown } };

	for (const OutsideCase &outsideCase : cases)
	{
		SCOPED_TRACE(outsideCase.place.name);
		this->start(outsideCase.place);
		ASSERT_NO_FATAL_FAILURE(this->enterStaticNpcHall("Hall", DovraInteriorType::Tavern, true, CoordInt3(Int2::Zero, Int3(1, 1, 1))));
		this->openWhereIs();
		EXPECT_EQ(this->getPopUpText(), outsideCase.text);
		this->dismissPopUp();
		EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);
	}
}
