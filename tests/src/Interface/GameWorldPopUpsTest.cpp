#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SDL_keyboard.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Interface/PauseMenuUiState.h"
#include "Items/ItemLibrary.h"

#include "GameWorldUiTestFixture.h"

#include "utilities/String.h"

namespace
{
	using TestKit::captureStderr;

	const ExeDataCamping &getCamping()
	{
		return BinaryAssetLibrary::getInstance().getExeData().camping;
	}

	class GameWorldPopUpsTest : public GameWorldUiTest
	{
	protected:
		// The first entity of the library's that can be made, standing at the player's feet with these items only; its
		// definition of the wanted type when given.
		EntityInstanceID createEntity(const std::vector<std::pair<int, int>> &items,
		                              std::optional<EntityDefinitionType> type = std::nullopt)
		{
			Game &game = this->game();
			const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
			EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
			for (int defID = 0; defID < library.getDefinitionCount(); defID++)
			{
				const EntityDefinition &def = library.getDefinition(defID);
				const std::optional<int> stateIndex = def.animDef.findStateIndex(def.animDef.initialStateName);
				if (!stateIndex.has_value() || (type.has_value() && (def.type != *type)))
				{
					continue;
				}

				EntityInitInfo initInfo;
				initInfo.defID = defID;
				initInfo.position = game.player.getFeetPosition();
				initInfo.initialAnimStateIndex = static_cast<int8_t>(*stateIndex);
				initInfo.hasInventory = true;
				initInfo.canBeKilled = type == EntityDefinitionType::Enemy;
				EntityInstanceID id = -1;
				captureStderr([&]() { id = entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer); });
				if (id < 0)
				{
					continue;
				}

				ItemInventory &inventory = entityChunkManager.getItemInventory(entityChunkManager.getEntity(id).itemInventoryInstID);
				inventory.clear();
				for (const auto &[itemDefID, amount] : items)
				{
					inventory.insert(itemDefID, amount);
				}

				return id;
			}

			ADD_FAILURE() << "No entity could be made.";
			return -1;
		}

		ItemInventory &getInventory(EntityInstanceID id)
		{
			EntityChunkManager &entityChunkManager = this->game().sceneManager.entityChunkManager;
			return entityChunkManager.getItemInventory(entityChunkManager.getEntity(id).itemInventoryInstID);
		}

		std::vector<std::string> getLootRows()
		{
			const UiManager &uiManager = this->game().uiManager;
			std::vector<std::string> rows;
			for (const UiListBoxItem &item : uiManager.getListBox(uiManager.getElementByName(GameWorldUI::LootPopUpListBoxName)).items)
			{
				rows.push_back(item.texts[0]);
			}

			return rows;
		}

		void takeLootRow(int index)
		{
			UiManager &uiManager = this->game().uiManager;
			const int listBoxID = uiManager.getElementByName(GameWorldUI::LootPopUpListBoxName);
			const std::function<void(MouseButtonType)> callback = uiManager.getListBox(listBoxID).items[index].callback;
			captureStderr([&]() { callback(MouseButtonType::Left); });
		}

		// Where camping is allowed: on the ground of the start dungeon.
		void standOnGround()
		{
			this->game().player.groundState.onGround = true;
			this->game().player.groundState.isSwimming = false;
		}

		std::string pressCamp() { return this->press("GameWorldCampButton"); }

		// A click on the classic screen as the input manager hands it on: buttons answer only the mouse buttons they take.
		void click(MouseButtonType mouseButton, const Int2 &classicPoint)
		{
			captureStderr([&]() { this->game().uiManager.handleMouseButtonPressed(mouseButton, classicPoint); });
		}
	};

	int findNonGoldItemID()
	{
		const std::vector<int> ids = ItemLibrary::getInstance().getDefinitionIDsIf(
		    [](const ItemDefinition &def) { return (def.type == ItemType::Weapon) || (def.type == ItemType::Armor); });
		return ids.empty() ? -1 : ids.front();
	}
} // namespace

TEST_F(GameWorldPopUpsTest, EitherMouseButtonOrBackClosesATextPopUp)
{
	this->start();
	Game &game = this->game();
	struct CloseCase
	{
		const char *name;
		std::function<void()> close;
	};

	const CloseCase cases[] = { { "left", [this]() { this->press(GameWorldUI::TextPopUpBackButtonName, MouseButtonType::Left); } },
		                        { "right", [this]() { this->press(GameWorldUI::TextPopUpBackButtonName, MouseButtonType::Right); } },
		                        { "Back", [this]() { this->pressKey(SDLK_ESCAPE); } } };
	for (const CloseCase &closeCase : cases)
	{
		SCOPED_TRACE(closeCase.name);
		int closedCount = 0;
		captureStderr(
		    [&]()
		    {
			    GameWorldUI::showTextPopUp("Line one\nline two", "DOVRAFNT.DAT", TextAlignment::MiddleCenter,
			                               [&]()
			                               {
				                               closedCount++;
				                               GameWorldUI::closeTopMostPopUp();
			                               });
		    });
		EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
		EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), "Line one\nline two");
		EXPECT_FALSE(game.shouldSimulateScene);

		// The dark frame is 6 wider than the text on every side.
		const UiManager &uiManager = game.uiManager;
		const Rect textRect = uiManager.getTransformGlobalRect(uiManager.getElementByName(GameWorldUI::TextPopUpTextBoxName));
		const Rect frameRect = uiManager.getTransformGlobalRect(uiManager.getElementByName(GameWorldUI::TextPopUpImageName));
		EXPECT_EQ(frameRect.width, textRect.width + 12);
		EXPECT_EQ(frameRect.height, textRect.height + 12);

		closeCase.close();
		EXPECT_EQ(closedCount, 1);
		EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
		EXPECT_TRUE(game.shouldSimulateScene);
	}
}

TEST_F(GameWorldPopUpsTest, LootIsTakenRowByRowAndTheLastItemCloses)
{
	this->start();
	Game &game = this->game();
	const int goldID = ItemLibrary::getInstance().getGoldDefinitionID();
	const int itemID = findNonGoldItemID();
	ASSERT_GE(itemID, 0);
	const EntityInstanceID holderID = this->createEntity({ { itemID, 1 }, { goldID, 250 } });
	ASSERT_GE(holderID, 0);

	int closedCount = 0;
	captureStderr(
	    [&]()
	    {
		    GameWorldUI::showLootPopUp(holderID,
		                               [&]()
		                               {
			                               closedCount++;
			                               GameWorldUI::closeTopMostPopUp();
		                               });
	    });
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldLootPopUp");
	EXPECT_FALSE(game.shouldSimulateScene);

	// 250 gold shows its amount through "%u".
	std::string goldText = ItemLibrary::getInstance().getDefinition(goldID).getDisplayNameWithQty(250);
	ASSERT_NE(goldText.find("%u"), std::string::npos) << goldText;
	String::replaceFirst(goldText, "%u", "250");
	const std::vector<std::string> rows = this->getLootRows();
	ASSERT_EQ(rows.size(), 2u);
	EXPECT_EQ(rows[0], ItemLibrary::getInstance().getDefinition(itemID).getDisplayNameWithQty(1));
	EXPECT_EQ(rows[1], goldText);

	// A left click takes without closing, even after the inventory pool has grown under the open pop-up.
	for (int i = 0; i < 40; i++)
	{
		this->createEntity({});
	}

	const int goldBefore = game.player.gold;
	this->takeLootRow(1);
	EXPECT_EQ(game.player.gold, goldBefore + 250);
	EXPECT_EQ(this->getLootRows(), std::vector<std::string> { rows[0] });
	EXPECT_EQ(closedCount, 0);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldLootPopUp");

	// The left button is not the loot pop-up's way out; the last item is.
	this->click(MouseButtonType::Left, Int2(300, 190));
	EXPECT_EQ(closedCount, 0);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldLootPopUp");
	this->takeLootRow(0);
	EXPECT_EQ(closedCount, 1);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);
	EXPECT_GE(game.player.inventory.findFirstSlotIndex([itemID](const ItemInstance &item) { return item.defID == itemID; }), 0);
	EXPECT_FALSE(this->getInventory(holderID).getSlot(0).isValid());

	// With items left, only the right button or Back closes.
	const EntityInstanceID chestID = this->createEntity({ { itemID, 1 } });
	for (const bool useBack : { false, true })
	{
		closedCount = 0;
		captureStderr(
		    [&]()
		    {
			    GameWorldUI::showLootPopUp(chestID,
			                               [&]()
			                               {
				                               closedCount++;
				                               GameWorldUI::closeTopMostPopUp();
			                               });
		    });
		useBack ? static_cast<void>(this->pressKey(SDLK_ESCAPE)) : this->click(MouseButtonType::Right, Int2(300, 190));
		EXPECT_EQ(closedCount, 1) << useBack;
		EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
		EXPECT_TRUE(this->getInventory(chestID).getSlot(0).isValid());
	}
}

TEST_F(GameWorldPopUpsTest, CampingIsRefusedForTheFirstReasonThatHolds)
{
	this->start();
	Game &game = this->game();
	Player &player = game.player;
	const ExeDataCamping &camping = getCamping();

	// Off the ground: not allowed.
	player.groundState.onGround = false;
	this->pressCamp();
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), camping.campingNotAllowed);
	this->press(GameWorldUI::TextPopUpBackButtonName);

	// Enemies near come first.
	const EntityInstanceID enemyID = this->createEntity({}, EntityDefinitionType::Enemy);
	ASSERT_GE(enemyID, 0);
	ASSERT_TRUE(game.sceneManager.entityChunkManager.anyEnemiesNearby(player.getEyePosition()));
	this->pressCamp();
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), camping.enemiesNearbyBeforeResting);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldTextPopUp");
	this->press(GameWorldUI::TextPopUpBackButtonName);
	captureStderr([&]() { game.sceneManager.entityChunkManager.queueEntityDestroy(enemyID); });

	// On the ground of a dungeon: the camp modal, with the Camping keys.
	this->standOnGround();
	this->pressCamp();
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldCampModal");
	EXPECT_TRUE(this->isInputMapActive("Camping"));
	EXPECT_EQ(this->getText(GameWorldUI::CampModalTitleTextBoxName), camping.modalTitle.substr(0, camping.modalTitle.size() - 1));
	EXPECT_FALSE(game.shouldSimulateScene);
	this->press(GameWorldUI::CampModalBackButtonName, MouseButtonType::Right);
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_FALSE(this->isInputMapActive("Camping"));
	EXPECT_TRUE(game.shouldSimulateScene);
}

TEST_F(GameWorldPopUpsTest, ATavernWithoutARentedRoomRefusesCamping)
{
	this->start({ MainMenuUiModel::TestType_Interior, 0, "BS1.MIF", DovraInteriorType::Tavern, MapType::Interior });
	ASSERT_EQ(this->game().gameState.getActiveMapDef().getMapType(), MapType::Interior);
	this->standOnGround();
	this->pressCamp();
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), getCamping().tavernBedNotRented);
	this->press(GameWorldUI::TextPopUpBackButtonName);

	this->game().gameState.setTavernRoom(0, 100.0);
	this->pressCamp();
	EXPECT_EQ(this->getTopMostContextName(), "GameWorldCampModal");
}

// A switch to another screen while a pop-up of the game world is open (asked for by a listener or a tick) ends the game
// world beneath it: its pop-ups go with it, and neither the camp modal's keys nor the typing of the hours stays on
// under the pause menu.
TEST_F(GameWorldPopUpsTest, ASwitchUnderAPopUpEndsTheGameWorldWithItsPopUpsKeysAndTyping)
{
	this->start();
	Game &game = this->game();
	this->standOnGround();
	struct PopUpCase
	{
		const char *contextName;
		std::function<void()> open;
	};

	const PopUpCase cases[] = { { GameWorldUI::TextPopUpContextName,
		                          []() {
		                              captureStderr(
		                                  []() {
			                                  GameWorldUI::showTextPopUp("Text", GameWorldUiView::StatusPopUpFontName,
			                                                             TextAlignment::MiddleCenter);
		                                  });
		                          } },
		                        { GameWorldUI::CampModalContextName, [this]() { this->pressCamp(); } },
		                        { GameWorldUI::CampManualHoursModalContextName, [this]()
		                          {
		                              this->pressCamp();
		                              this->press(GameWorldUI::CampModalManualHoursButtonName);
		                          } } };

	for (const PopUpCase &popUpCase : cases)
	{
		SCOPED_TRACE(popUpCase.contextName);
		popUpCase.open();
		ASSERT_EQ(this->getTopMostContextName(), popUpCase.contextName);

		game.setNextContext(PauseMenuUI::ContextName);
		const std::string log = captureStderr([&game]() { game.handleContextChanges(); });
		EXPECT_EQ(this->getTopMostContextName(), PauseMenuUI::ContextName);
		EXPECT_EQ(GameWorldUI::state.contextID, -1);
		for (const char *name : { GameWorldUI::ContextName, GameWorldUI::TextPopUpContextName, GameWorldUI::LootPopUpContextName,
		                          GameWorldUI::CampModalContextName, GameWorldUI::CampManualHoursModalContextName,
		                          GameWorldUI::ConversationModalContextName, GameWorldUI::ShopkeeperBackgroundContextName })
		{
			EXPECT_EQ(game.uiManager.getContextByName(name), -1) << name;
		}

		EXPECT_FALSE(game.shouldSimulateScene);
		EXPECT_FALSE(game.shouldRenderScene);
		EXPECT_FALSE(this->isInputMapActive("GameWorld"));
		EXPECT_FALSE(this->isInputMapActive("Camping"));
		EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
		EXPECT_EQ(log.find("Error: "), std::string::npos) << log;

		game.setNextContext(GameWorldUI::ContextName); // Resume.
		captureStderr([&game]() { game.handleContextChanges(); });
		ASSERT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
	}
}

TEST_F(GameWorldPopUpsTest, ManualHoursKeepThreeDigitsAndAZeroStartsNoRest)
{
	this->start();
	Game &game = this->game();
	GameState &gameState = game.gameState;
	this->standOnGround();

	struct HoursCase
	{
		std::vector<std::string> typed;
		int backspaces;
		std::string shown;
		int restHours;
	};

	const HoursCase cases[] = { { { "1", "a", "2", "b", "3", "c", "4" }, 0, "123", 123 },
		                        { { "1a2b3c4" }, 0, "123", 123 },
		                        { { "000" }, 0, "000", 0 },
		                        { { "42" }, 1, "4", 4 },
		                        { {}, 2, "", 0 } };
	for (const HoursCase &hoursCase : cases)
	{
		SCOPED_TRACE(hoursCase.shown);
		gameState.stopResting();
		this->pressCamp();
		this->press(GameWorldUI::CampModalManualHoursButtonName);
		EXPECT_EQ(this->getTopMostContextName(), "GameWorldCampManualHoursModal");
		EXPECT_FALSE(this->isInputMapActive("Camping"));
		EXPECT_FALSE(game.shouldSimulateScene); // Still the camp modal's pause.
		for (const std::string &text : hoursCase.typed)
		{
			captureStderr([&]() { GameWorldUI::onCampManualHoursTextInput(text); });
		}

		for (int i = 0; i < hoursCase.backspaces; i++)
		{
			this->pressKey(SDLK_BACKSPACE);
		}

		EXPECT_EQ(GameWorldUI::state.campManualHoursText, hoursCase.shown);
		EXPECT_EQ(this->getText(GameWorldUI::CampManualHoursModalInputTextBoxName), hoursCase.shown);
		this->pressKey(SDLK_RETURN);
		EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
		EXPECT_TRUE(game.shouldSimulateScene);
		EXPECT_EQ(gameState.getRestHours(), hoursCase.restHours);
		EXPECT_FALSE(gameState.getIsRestingUntilHealed());
	}

	// Camp while resting ends the rest and opens nothing.
	ASSERT_FALSE(gameState.isResting());
	gameState.startRestingHours(5);
	this->pressCamp();
	EXPECT_FALSE(gameState.isResting());
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
}

TEST_F(GameWorldPopUpsTest, RestingUntilHealedNeedsSomethingToHeal)
{
	this->start();
	Game &game = this->game();
	Player &player = game.player;
	this->standOnGround();

	player.currentHealth = player.maxHealth;
	player.currentStamina = player.maxStamina;
	player.currentSpellPoints = player.maxSpellPoints;
	ASSERT_FALSE(player.canRestUntilHealed());
	this->pressCamp();
	this->press(GameWorldUI::CampModalUntilHealedButtonName);
	EXPECT_EQ(this->getText(GameWorldUI::TextPopUpTextBoxName), getCamping().alreadyFullyRested);
	EXPECT_FALSE(game.gameState.isResting());
	this->press(GameWorldUI::TextPopUpBackButtonName);

	player.currentHealth = player.maxHealth / 2.0;
	this->pressCamp();
	this->pressKey(SDLK_u); // The Camping keys: U rests until healed.
	EXPECT_TRUE(game.gameState.getIsRestingUntilHealed());
	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(game.shouldSimulateScene);
	EXPECT_FALSE(this->isInputMapActive("Camping"));
}
