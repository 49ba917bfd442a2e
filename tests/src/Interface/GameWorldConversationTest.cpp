#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiStaticNpc.h"
#include "Interface/PauseMenuUiState.h"
#include "Player/CombatReactions.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/DialogueTemplates.h"
#include "kit/ServiceTexts.h"
#include "kit/StaticNpcHall.h"

#include "GameWorldUiTestFixture.h"

namespace
{
	using TestKit::captureStderr;
	namespace Hall = TestKit::StaticNpcHall;

	constexpr const char *DRUNK_EFFECT_NAME = "drunk";

	std::string getRowName(int index, const char *suffix = "")
	{
		return GameWorldUI::ConversationButtonNamePrefix + std::to_string(index) + suffix;
	}

	// The kit's hall of static NPCs entered as the given kind of building, with the who-are-you and patron texts and
	// an effect text that names its effect.
	class GameWorldConversationTest : public GameWorldUiTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			TestKit::DialogueTemplates::add(installation);
			TestKit::ServiceTexts::add(installation);
			Hall::add(installation);
			installation.exePlants[{ "Status", "Effect" }] = TestKit::makeExeTextsPlant({ "You are %s!" });
			installation.exePlants[{ "Status", "EffectNames" }] =
			    TestKit::makeExeTextsPlant({ "e0", "e1", "e2", "e3", "e4", DRUNK_EFFECT_NAME, "e6", "e7" });
		}

		int countRows() const
		{
			int count = 0;
			while (this->getElement(getRowName(count).c_str()) >= 0)
			{
				count++;
			}

			return count;
		}

		std::vector<std::string> getRowTexts() const
		{
			std::vector<std::string> texts;
			for (int i = 0; i < this->countRows(); i++)
			{
				texts.push_back(this->getText(getRowName(i, "TextBox").c_str()));
			}

			return texts;
		}

		std::vector<std::string> getActiveConversationMaps() const
		{
			std::vector<std::string> names;
			for (const char *name : GameWorldUI::ConversationInputActionMapNames)
			{
				if (this->isInputMapActive(name))
				{
					names.push_back(name);
				}
			}

			return names;
		}

		int findClass(bool castsMagic) const
		{
			const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
			for (int i = 0; i < classes.getDefinitionCount(); i++)
			{
				if (classes.getDefinition(i).castsMagic == castsMagic)
				{
					return i;
				}
			}

			ADD_FAILURE() << "No class with castsMagic " << castsMagic;
			return 0;
		}

		int getTextBoxFont(const char *name) const
		{
			const UiManager &uiManager = this->booted.game->uiManager;
			return uiManager.getTextBox(uiManager.getElementByName(name)).fontDefIndex;
		}

		// Where the conversation has ended: nobody talked to, no conversation map, the world running under the
		// game world's own context.
		void expectConversationEnded()
		{
			Game &game = this->game();
			EXPECT_EQ(game.dialogueManager.entityInstID, -1);
			EXPECT_EQ(game.dialogueManager.subjectGender, -1);
			EXPECT_TRUE(this->getActiveConversationMaps().empty());
			EXPECT_TRUE(game.shouldSimulateScene);
			EXPECT_FALSE(this->isContextActive(GameWorldUI::state.conversationModalContextID));
			EXPECT_FALSE(this->isContextActive(GameWorldUI::state.shopkeeperBackgroundContextID));
			EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
		}
	};
} // namespace

// A switch to another screen during a conversation ends the game world beneath the box: the conversation ends and its
// key map is switched off with it.
TEST_F(GameWorldConversationTest, ASwitchDuringAConversationEndsItsKeys)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	this->talkTo(Hall::SHOPKEEPER);
	ASSERT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	ASSERT_FALSE(this->getActiveConversationMaps().empty());

	game.setNextContext(PauseMenuUI::ContextName);
	const std::string log = captureStderr([&game]() { game.handleContextChanges(); });
	EXPECT_EQ(this->getTopMostContextName(), PauseMenuUI::ContextName);
	EXPECT_EQ(GameWorldUI::state.contextID, -1);
	EXPECT_TRUE(this->getActiveConversationMaps().empty());
	EXPECT_EQ(game.dialogueManager.entityInstID, -1);
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;

	game.setNextContext(GameWorldUI::ContextName);
	captureStderr([&game]() { game.handleContextChanges(); });
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
}

// Each box offers its options as rows under a title 12 pixels higher per row, and its map holds the same choices:
// the spell maker and the spell list only for a spell-casting class, a tavern's room options only without a room
// rented here (an expired rent counts as none).
TEST_F(GameWorldConversationTest, BoxesOfferTheirOptionsByClassAndRentedRoom)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	const ExeDataServices &services = getServices();

	struct BoxCase
	{
		ConversationMessageBoxType type;
		bool castsMagic;
		double roomSecondsLeft; // A room of type 0 rented for as long; 0 rents none.
		std::vector<std::string> rows;
	};

	const BoxCase cases[] = {
		{ ConversationMessageBoxType::NpcGeneral,
		  false,
		  0.0,
		  { services.citizenModalWhoAreYou, services.citizenModalWhereIs, services.citizenModalRumors, services.citizenModalExit } },
		{ ConversationMessageBoxType::NpcRumors, false, 0.0, { services.citizenRumorsModalGeneral, services.citizenRumorsModalWork } },
		{ ConversationMessageBoxType::EquipmentStore,
		  false,
		  0.0,
		  { services.equipmentModalBuy, services.equipmentModalSell, services.equipmentModalRepair, services.equipmentModalSteal,
		    services.equipmentModalExit } },
		{ ConversationMessageBoxType::EquipmentStoreBuy,
		  false,
		  0.0,
		  { services.equipmentBuyModalWeapons, services.equipmentBuyModalArmor } },
		{ ConversationMessageBoxType::MagesGuild,
		  true,
		  0.0,
		  { services.magesGuildModalBuy, services.magesGuildModalDetectMagic, services.magesGuildModalSpellmaker,
		    services.magesGuildModalSteal, services.magesGuildModalExit } },
		{ ConversationMessageBoxType::MagesGuild,
		  false,
		  0.0,
		  { services.magesGuildModalBuy, services.magesGuildModalDetectMagic, services.magesGuildModalSteal,
		    services.magesGuildModalExit } },
		{ ConversationMessageBoxType::MagesGuildBuy,
		  true,
		  0.0,
		  { services.magesGuildPickItemModalPotions, services.magesGuildPickItemModalMagicItems, services.magesGuildPickItemModalSpells } },
		{ ConversationMessageBoxType::MagesGuildBuy,
		  false,
		  0.0,
		  { services.magesGuildPickItemModalPotions, services.magesGuildPickItemModalMagicItems } },
		{ ConversationMessageBoxType::MagesGuildSteal,
		  true,
		  0.0,
		  { services.magesGuildPickItemModalPotions, services.magesGuildPickItemModalMagicItems } },
		{ ConversationMessageBoxType::Tavern,
		  false,
		  0.0,
		  { services.tavernModalBuyDrinks, services.tavernModalGetARoom, services.tavernModalSneakIntoARoom, services.tavernModalRumors,
		    services.tavernModalExit } },
		{ ConversationMessageBoxType::Tavern,
		  false,
		  3600.0,
		  { services.tavernModalBuyDrinks, services.tavernModalRumors, services.tavernModalExit } },
		{ ConversationMessageBoxType::TavernRumors, false, 0.0, { services.citizenRumorsModalGeneral, services.citizenRumorsModalWork } },
		{ ConversationMessageBoxType::Temple,
		  false,
		  0.0,
		  { services.templeModalBless, services.templeModalCure, services.templeModalHeal, services.templeModalExit } },
	};

	for (const BoxCase &boxCase : cases)
	{
		const std::string typeName = GameWorldUI::getConversationMessageBoxTypeName(boxCase.type);
		SCOPED_TRACE(typeName + (boxCase.castsMagic ? " casting" : "") + ((boxCase.roomSecondsLeft > 0.0) ? " rented" : ""));
		game.player.classID = this->findClass(boxCase.castsMagic);
		game.gameState.setTavernRoom((boxCase.roomSecondsLeft > 0.0) ? 0 : -1, boxCase.roomSecondsLeft);
		this->showConversationBox(boxCase.type);

		EXPECT_EQ(this->getRowTexts(), boxCase.rows);
		const int rowCount = static_cast<int>(boxCase.rows.size());
		EXPECT_EQ(this->getPosition(GameWorldUI::ConversationTitleTextBoxName), Int2(160, 100 - (12 * rowCount)));
		EXPECT_EQ(this->getPosition(getRowName(rowCount - 1).c_str()), Int2(160, 100 + (12 * rowCount)));
		EXPECT_EQ(this->getActiveConversationMaps(), std::vector<std::string> { typeName });
		EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	}

	// The box at its plain extremes: five rows put the title at 40 and the last row at 160; two put the title at 76.
	this->showConversationBox(ConversationMessageBoxType::EquipmentStore);
	EXPECT_EQ(this->getPosition(GameWorldUI::ConversationTitleTextBoxName).y, 40);
	EXPECT_EQ(this->getPosition(getRowName(4).c_str()).y, 160);
	this->showConversationBox(ConversationMessageBoxType::NpcRumors);
	EXPECT_EQ(this->getPosition(GameWorldUI::ConversationTitleTextBoxName).y, 76);

	// The rows and the title share one dark strip 14 wider than the widest text; a row's button takes its strip's size.
	this->showConversationBox(ConversationMessageBoxType::Temple);
	const UiManager &uiManager = game.uiManager;
	auto getWidth = [&](const std::string &name) { return uiManager.getTransformGlobalRect(this->getElement(name.c_str())).width; };
	int widest = getWidth(GameWorldUI::ConversationTitleTextBoxName);
	for (int i = 0; i < 4; i++)
	{
		widest = std::max(widest, getWidth(getRowName(i, "TextBox")));
	}

	EXPECT_EQ(getWidth(GameWorldUI::ConversationTitleImageName), widest + 14);
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(getWidth(getRowName(i, "Image")), widest + 14);
		EXPECT_EQ(uiManager.getButton(this->getElement(getRowName(i).c_str())).contentElementName, getRowName(i, "Image"));
	}
}

// A general NPC's box follows the player's choices by mouse and by key: rumours replace the box, who-are-you answers
// in a pop-up whose closing returns to the NPC's box, first with the greeting of the NPC's personality, then with
// its later answer; the box's map changes with the box while the world stays paused.
TEST_F(GameWorldConversationTest, AGeneralNpcGreetsOnceThenAnswersAgain)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	const EntityInstanceID npcID = this->findEntityInVoxel(Hall::GENERAL);
	ASSERT_GE(npcID, 0);
	ASSERT_EQ(this->getEntityDef(npcID).staticNpc.personalityType, Hall::GENERAL_PERSONALITY);

	this->talkTo(Hall::GENERAL);
	EXPECT_EQ(game.dialogueManager.entityInstID, npcID);
	EXPECT_FALSE(game.shouldSimulateScene);
	EXPECT_FALSE(this->isContextActive(GameWorldUI::state.shopkeeperBackgroundContextID));
	EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);
	EXPECT_EQ(this->getActiveConversationMaps(), std::vector<std::string> { "NpcGeneral" });

	const int greeting = TestKit::DialogueTemplates::GREETING_KEY + Hall::GENERAL_PERSONALITY;
	const int again = TestKit::DialogueTemplates::AGAIN_KEY + Hall::GENERAL_PERSONALITY;
	this->press(getRowName(0).c_str());
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::TextPopUpContextName);
	EXPECT_EQ(this->getPopUpText(), TestKit::DialogueTemplates::makeValue("greeting", greeting));
	EXPECT_FALSE(this->isContextActive(GameWorldUI::state.conversationModalContextID));

	this->pressKey(SDLK_ESCAPE);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);
	EXPECT_FALSE(game.shouldSimulateScene);
	EXPECT_EQ(game.dialogueManager.entityInstID, npcID);

	this->pressKey(SDLK_w);
	EXPECT_EQ(this->getPopUpText(), TestKit::DialogueTemplates::makeValue("again", again));
	this->press(GameWorldUI::TextPopUpBackButtonName, MouseButtonType::Right);

	// R opens the rumours box with its own map; its general rumour answers in a pop-up that returns to the NPC's box.
	this->pressKey(SDLK_r);
	EXPECT_EQ(this->getConversationTitle(), getServices().citizenRumorsModalTitle);
	EXPECT_EQ(this->getActiveConversationMaps(), std::vector<std::string> { "NpcRumors" });
	this->pressKey(SDLK_g);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::TextPopUpContextName);
	EXPECT_FALSE(game.shouldSimulateScene);
	this->pressKey(SDLK_ESCAPE);
	EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);

	// E is no choice of the rumours box; Back ends the conversation.
	this->pressKey(SDLK_r);
	this->pressKey(SDLK_e);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	this->pressKey(SDLK_ESCAPE);
	this->expectConversationEnded();
}

// The exits, Back and a right click anywhere end the whole conversation from any box; a left click beside the rows
// does nothing.
TEST_F(GameWorldConversationTest, BackRightClickAndExitEndTheConversation)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Temple));
	Game &game = this->game();
	game.player.classID = this->findClass(false);
	auto openTempleBox = [this, &game]()
	{
		this->talkTo(Hall::SHOPKEEPER);
		ASSERT_EQ(this->getConversationTitle(), getServices().templeModalTitle);
		ASSERT_TRUE(this->isContextActive(GameWorldUI::state.shopkeeperBackgroundContextID));
		ASSERT_GE(game.dialogueManager.entityInstID, 0);
		ASSERT_FALSE(game.shouldSimulateScene);
	};

	ASSERT_NO_FATAL_FAILURE(openTempleBox());
	captureStderr([&]() { game.uiManager.handleMouseButtonPressed(MouseButtonType::Left, Int2(10, 190)); });
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::ConversationModalContextName);
	captureStderr([&]() { game.uiManager.handleMouseButtonPressed(MouseButtonType::Right, Int2(10, 190)); });
	this->expectConversationEnded();

	ASSERT_NO_FATAL_FAILURE(openTempleBox());
	this->pressKey(SDLK_ESCAPE);
	this->expectConversationEnded();

	ASSERT_NO_FATAL_FAILURE(openTempleBox());
	this->pressKey(SDLK_e);
	this->expectConversationEnded();

	ASSERT_NO_FATAL_FAILURE(openTempleBox());
	this->press(getRowName(3).c_str());
	this->expectConversationEnded();

	// From a sub-box too, and what the where-is answer kept goes with it.
	this->startInStaticNpcHall(DovraInteriorType::MagesGuild);
	this->talkTo(Hall::SHOPKEEPER);
	this->pressKey(SDLK_b);
	ASSERT_EQ(this->getActiveConversationMaps(), std::vector<std::string> { "MagesGuildBuy" });
	GameWorldUI::state.whereIsDetailEntries.resize(2);
	game.dialogueManager.directionName = 3;
	game.dialogueManager.subjectGender = 1;
	this->pressKey(SDLK_ESCAPE);
	this->expectConversationEnded();
	EXPECT_TRUE(GameWorldUI::state.whereIsDetailEntries.empty());
	EXPECT_FALSE(game.dialogueManager.directionName.has_value());
}

// The player's condition is kept by the box that starts a conversation only; a player who got drunk during it is told
// so when it ends, one who already was is not.
TEST_F(GameWorldConversationTest, TheFirstBoxKeepsTheStatusAndTheEndTellsOfDrunkenness)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	Player &player = game.player;
	player.diseaseID = 2;
	player.diseaseSeconds = 30.0;
	player.paralysisSeconds = 4.0;
	player.drunkenness = 0.45;
	this->talkTo(Hall::SHOPKEEPER);
	player.drunkenness = 0.3;
	this->pressKey(SDLK_r);
	const GameWorldPlayerStatusSnapshot &snapshot = GameWorldUI::state.playerStatusSnapshot;
	EXPECT_EQ(snapshot.diseaseID, 2);
	EXPECT_EQ(snapshot.diseaseSeconds, 30.0);
	EXPECT_EQ(snapshot.paralysisSeconds, 4.0);
	EXPECT_EQ(snapshot.drunkenness, 0.45);
	this->pressKey(SDLK_ESCAPE);
	EXPECT_EQ(snapshot.diseaseID, -1);
	EXPECT_EQ(snapshot.drunkenness, 0.0);

	struct DrunkCase
	{
		double before, after;
		bool told;
	};

	for (const DrunkCase &drunkCase :
	     { DrunkCase { 0.45, 0.6, true }, DrunkCase { 0.45, 0.5, true }, DrunkCase { 0.45, 0.49, false }, DrunkCase { 0.55, 0.6, false } })
	{
		SCOPED_TRACE(std::to_string(drunkCase.before) + " to " + std::to_string(drunkCase.after));
		GameWorldUI::state.effectTextRemainingSeconds = 0.0;
		game.uiManager.setTextBoxText(GameWorldUI::state.effectTextBoxID, std::string());
		player.drunkenness = drunkCase.before;
		this->talkTo(Hall::SHOPKEEPER);
		player.drunkenness = drunkCase.after;
		this->pressKey(SDLK_e);
		this->expectConversationEnded();
		EXPECT_EQ(this->getText(GameWorldUI::EffectTextBoxName), drunkCase.told ? std::string("You are ") + DRUNK_EFFECT_NAME : "");
		EXPECT_EQ(GameWorldUI::state.effectTextRemainingSeconds, drunkCase.told ? GameWorldUI::EFFECT_TEXT_MIN_SECONDS : 0.0);
		this->update();
		EXPECT_EQ(this->isActive(GameWorldUI::EffectTextBoxName), drunkCase.told);
	}
}

// A shopkeeper opens the box of the shop's kind over the shop's backdrop: its name on a title strip (in the wide
// font from 32 characters on; a nameless one has none) and the barter picture; the gold line is made hidden.
TEST_F(GameWorldConversationTest, AShopkeeperOpensTheShopsBoxOverItsBackdrop)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	const ExeDataServices &services = getServices();
	struct ShopCase
	{
		DovraInteriorType interiorType;
		std::string name;
		const std::string &title;
		const char *mapName;
		const char *fontName;
	};

	const std::string name31(31, 'N');
	const std::string name32(32, 'N');
	const ShopCase cases[] = {
		{ DovraInteriorType::Equipment, "The Iron Anvil", services.equipmentModalTitle, "EquipmentStore",
		  GameWorldUiController::ShopkeeperTitleFontName },
		{ DovraInteriorType::MagesGuild, name31, services.magesGuildModalTitle, "MagesGuild",
		  GameWorldUiController::ShopkeeperTitleFontName },
		{ DovraInteriorType::Tavern, name32, services.tavernModalTitle, "Tavern", GameWorldUiController::ShopkeeperLongTitleFontName },
		{ DovraInteriorType::Temple, "", services.templeModalTitle, "Temple", GameWorldUiController::ShopkeeperTitleFontName }
	};

	const int barterTextureID = game.uiManager.getOrAddTexture(TextureAsset(GameWorldUiController::ShopkeeperBarterFilename),
	                                                           TextureAsset("PAL.COL"), game.textureManager, game.renderer);
	for (const ShopCase &shopCase : cases)
	{
		SCOPED_TRACE(shopCase.mapName);
		ASSERT_NO_FATAL_FAILURE(this->enterStaticNpcHall(shopCase.name, shopCase.interiorType, false));
		this->talkTo(Hall::SHOPKEEPER);
		EXPECT_EQ(this->getConversationTitle(), shopCase.title);
		EXPECT_EQ(this->getActiveConversationMaps(), std::vector<std::string> { shopCase.mapName });
		EXPECT_TRUE(this->isContextActive(GameWorldUI::state.shopkeeperBackgroundContextID));
		EXPECT_EQ(this->getImageTexture(GameWorldUiController::ShopkeeperBackgroundBarterImageName), barterTextureID);
		const Rect barterRect =
		    game.uiManager.getTransformGlobalRect(this->getElement(GameWorldUiController::ShopkeeperBackgroundBarterImageName));
		EXPECT_EQ(barterRect.y + barterRect.height, 200);
		if (shopCase.name.empty())
		{
			// Nothing to title.
			EXPECT_LT(this->getElement(GameWorldUiController::ShopkeeperBackgroundTitleTextBoxName), 0);
			EXPECT_LT(this->getElement(GameWorldUiController::ShopkeeperBackgroundTitleImageName), 0);
		}
		else
		{
			EXPECT_EQ(this->getText(GameWorldUiController::ShopkeeperBackgroundTitleTextBoxName), shopCase.name);
			EXPECT_EQ(this->getTextBoxFont(GameWorldUiController::ShopkeeperBackgroundTitleTextBoxName),
			          this->getFontIndex(shopCase.fontName));
			const Rect titleTextRect =
			    game.uiManager.getTransformGlobalRect(this->getElement(GameWorldUiController::ShopkeeperBackgroundTitleTextBoxName));
			const Rect stripRect =
			    game.uiManager.getTransformGlobalRect(this->getElement(GameWorldUiController::ShopkeeperBackgroundTitleImageName));
			EXPECT_EQ(stripRect.width, titleTextRect.width + 24);
			EXPECT_EQ(stripRect.y, 0);
		}

		EXPECT_FALSE(this->isActive(GameWorldUI::ConversationPlayerGoldTextBoxName));
		this->pressKey(SDLK_ESCAPE);
		this->expectConversationEnded();
	}

	// The gold line the lists show: the remaining-gold text and the amount.
	game.player.gold = 1234;
	this->talkTo(Hall::SHOPKEEPER);
	captureStderr([]() { GameWorldUI::setShopkeeperPlayerGoldVisible(true); });
	EXPECT_TRUE(this->isActive(GameWorldUI::ConversationPlayerGoldTextBoxName));
	EXPECT_EQ(this->getText(GameWorldUI::ConversationPlayerGoldTextBoxName), services.playerGoldRemaining + "1234");
	EXPECT_EQ(this->getPosition(GameWorldUI::ConversationPlayerGoldTextBoxName), Int2(160, 160));
}

// A tavern patron says a line of its own and lets the world run again when it is dismissed; a palace's ruler only
// says that it isn't there yet.
TEST_F(GameWorldConversationTest, APatronSaysALineAndTheRulerStandsIn)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Tavern));
	Game &game = this->game();
	game.player.firstName = "Mira";
	const EntityInstanceID patronID = this->findEntityInVoxel(Hall::PATRON);
	ASSERT_GE(patronID, 0);
	this->talkTo(Hall::PATRON);
	EXPECT_EQ(game.dialogueManager.entityInstID, patronID);
	EXPECT_EQ(this->getTopMostContextName(), GameWorldUI::TextPopUpContextName);
	const std::string line = this->getPopUpText();
	EXPECT_TRUE((line == "Drink with me, Mira.") || (line == "Leave me be.")) << line;
	EXPECT_FALSE(game.shouldSimulateScene);
	EXPECT_TRUE(this->getActiveConversationMaps().empty());
	this->pressKey(SDLK_ESCAPE);
	this->expectConversationEnded();

	ASSERT_NO_FATAL_FAILURE(this->enterStaticNpcHall("The Palace", DovraInteriorType::Palace, false));
	const EntityInstanceID rulerID = this->findEntityInVoxel(Hall::RULER);
	ASSERT_GE(rulerID, 0);
	ASSERT_EQ(this->getEntityDef(rulerID).staticNpc.type, StaticNpcEntityDefinitionType::Ruler);
	this->talkTo(Hall::RULER);
	EXPECT_EQ(this->getPopUpText(), "Ruler not implemented.");
	EXPECT_EQ(game.dialogueManager.entityInstID, -1);
	this->pressKey(SDLK_ESCAPE);
	EXPECT_TRUE(game.shouldSimulateScene);
}

// A citizen answers who-are-you from the base keys: it has no personality to add.
TEST_F(GameWorldConversationTest, ACitizenGreetsWithTheBaseKeys)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
	EntityInstanceID citizenID = -1;
	for (int defID = 0; (defID < library.getDefinitionCount()) && (citizenID < 0); defID++)
	{
		const EntityDefinition &def = library.getDefinition(defID);
		if (def.type != EntityDefinitionType::Citizen)
		{
			continue;
		}

		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = game.player.getFeetPosition();
		initInfo.initialAnimStateIndex = 0;
		initInfo.isMale = true;
		initInfo.npcName = EntityNpcName("Tam Oder");
		initInfo.citizenColorSeed = 1;
		initInfo.raceID = 0;
		captureStderr(
		    [&]()
		    { citizenID = game.sceneManager.entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer); });
	}

	ASSERT_GE(citizenID, 0) << "no citizen definition could be made";
	captureStderr([&]() { game.getGameWorldReactions().startConversation(citizenID); });
	EXPECT_EQ(game.dialogueManager.entityInstID, citizenID);
	EXPECT_EQ(this->getConversationTitle(), getServices().citizenModalTitle);
	this->pressKey(SDLK_w);
	EXPECT_EQ(this->getPopUpText(), TestKit::DialogueTemplates::makeValue("greeting", TestKit::DialogueTemplates::GREETING_KEY));
	this->pressKey(SDLK_ESCAPE);
	this->pressKey(SDLK_w);
	EXPECT_EQ(this->getPopUpText(), TestKit::DialogueTemplates::makeValue("again", TestKit::DialogueTemplates::AGAIN_KEY));
}

// Leaving the game world forgets the conversation partner.
TEST_F(GameWorldConversationTest, DestroyingTheScreenEndsTheConversationTarget)
{
	ASSERT_NO_FATAL_FAILURE(this->startInStaticNpcHall(DovraInteriorType::Equipment));
	Game &game = this->game();
	game.dialogueManager.entityInstID = this->findEntityInVoxel(Hall::GENERAL);
	game.dialogueManager.subjectGender = 0;
	game.dialogueManager.directionName = 2;
	captureStderr([]() { GameWorldUI::destroy(); });
	EXPECT_EQ(game.dialogueManager.entityInstID, -1);
	EXPECT_EQ(game.dialogueManager.subjectGender, -1);
	EXPECT_FALSE(game.dialogueManager.directionName.has_value());
}
