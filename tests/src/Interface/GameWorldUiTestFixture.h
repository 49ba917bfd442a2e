#ifndef GAME_WORLD_UI_TEST_FIXTURE_H
#define GAME_WORLD_UI_TEST_FIXTURE_H

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "UI/FontLibrary.h"
#include "World/MapGenerationInteriorInfo.h"
#include "kit/BootedGame.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/QuickStartGame.h"
#include "kit/QuickStartPlaces.h"
#include "kit/StaticNpcHall.h"
#include "kit/TestPatterns.h"

#include "utilities/Singleton.h"

// A game started from the synthetic installation with the quick-start places: the main menu's quick start
// makes the player and the scene, and the context switch opens the game-world screen as the frame loop would.
class GameWorldUiTest : public testing::Test
{
protected:
	// A selection as the main menu hands it over.
	struct Place
	{
		int testType;
		int testIndex;
		const char *name;
		std::optional<DovraInteriorType> interiorType;
		MapType mapType;
	};

	static constexpr Place START_DUNGEON = { MainMenuUiModel::TestType_MainQuest, 0, TestKit::QuickStartPlaces::START_DUNGEON_MIF,
		                                     DovraInteriorType::Dungeon, MapType::Interior };

	TestKit::QuickStartGame quickStartGame;
	TestKit::BootedGame &booted = quickStartGame.booted;
	TestKit::FakeInputState input;

	// Lets a test change the installation first.
	virtual void beforeBoot() {}

	void SetUp() override
	{
		this->beforeBoot();
		bool started = false;
		std::string error;
		const std::string log = TestKit::captureStderr([&]() { started = this->quickStartGame.boot(&error); });
		ASSERT_TRUE(started) << error << log;
		this->game().inputManager.setStateSource(this->input.makeSource());
	}

	void TearDown() override
	{
		if (GameWorldUI::state.contextID >= 0)
		{
			TestKit::captureStderr([]() { GameWorldUI::destroy(); });
		}

		GameWorldUI::state.pendingPopUpText.clear();
	}

	Game &game() { return this->quickStartGame.game(); }

	// The quick start of the place, its scene applied, then the switch to the game world; the log of it all.
	std::string start(const Place &place = START_DUNGEON)
	{
		Game &game = this->game();
		game.random.init(1);
		return TestKit::captureStderr(
		    [&]()
		    {
			    TestKit::applyMainMenuQuickStart(game,
			                                     [&place](Game &game)
			                                     {
				                                     MainMenuUiController::onQuickStartButtonSelected(
				                                         game, place.testType, place.testIndex, place.name, place.interiorType,
				                                         DovraWeatherType::Clear, place.mapType,
				                                         []() { return std::optional<uint32_t>(7); });
			                                     });
		    });
	}

	// The quick start into the kit's hall of static NPCs (which the test adds before boot) as a building of the kind.
	std::string startInStaticNpcHall(DovraInteriorType interiorType)
	{
		return this->start({ MainMenuUiModel::TestType_Interior, 0, TestKit::StaticNpcHall::MIF_NAME, interiorType, MapType::Interior });
	}

	// The hall entered again as a building of the name and kind: from the active map, which is kept for the return (to
	// the voxel given), or in the active map's place in the same location.
	void enterStaticNpcHall(const std::string &displayName, DovraInteriorType interiorType, bool keepActiveMap,
	                        const std::optional<CoordInt3> &returnCoord = std::nullopt)
	{
		Game &game = this->game();
		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.type = MapGenerationInteriorType::Prefab;
		interiorInfo.prefab.init(TestKit::StaticNpcHall::MIF_NAME, interiorType, false, displayName, std::nullopt);
		MapDefinition mapDef;
		bool initialised = false;
		TestKit::captureStderr([&]() { initialised = mapDef.initInterior(interiorInfo, game.textureManager); });
		ASSERT_TRUE(initialised);
		std::optional<GameState::WorldMapLocationIDs> locationIDs;
		if (!keepActiveMap)
		{
			locationIDs = GameState::WorldMapLocationIDs { game.gameState.getProvinceIndex(), game.gameState.getLocationIndex() };
		}

		game.gameState.queueMapDefChange(std::move(mapDef), std::nullopt, returnCoord, Int2::Zero, locationIDs, !keepActiveMap,
		                                 std::nullopt);
		TestKit::captureStderr([&]() { game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0); });
		ASSERT_EQ(game.gameState.isActiveMapNested(), keepActiveMap);
	}

	// The entity standing in the voxel of the position (X, Z) in the level's first chunk; -1 when none.
	EntityInstanceID findEntityInVoxel(const Double2 &position) const
	{
		const EntityChunkManager &entityChunkManager = this->booted.game->sceneManager.entityChunkManager;
		for (const EntityInstanceID id : entityChunkManager.getChunkEntities(Int2::Zero))
		{
			const Double3 &entityPosition = entityChunkManager.getPosition(entityChunkManager.getEntity(id).positionID);
			if ((std::floor(entityPosition.x) == std::floor(position.x)) && (std::floor(entityPosition.z) == std::floor(position.y)))
			{
				return id;
			}
		}

		return -1;
	}

	const EntityDefinition &getEntityDef(EntityInstanceID id) const
	{
		const EntityChunkManager &entityChunkManager = this->booted.game->sceneManager.entityChunkManager;
		return entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID);
	}

	// A click on the static NPC at the position as the player's interaction hands it to the game world; the log.
	std::string talkTo(const Double2 &position)
	{
		const EntityInstanceID id = this->findEntityInVoxel(position);
		EXPECT_GE(id, 0) << "no entity at " << position.x << ", " << position.y;
		if (id < 0)
		{
			return std::string();
		}

		const EntityDefinition &def = this->getEntityDef(id);
		EXPECT_EQ(def.type, EntityDefinitionType::StaticNPC);
		Game &game = this->game();
		return TestKit::captureStderr([&]() { game.getGameWorldReactions().onStaticNpcInteracted(id, def.staticNpc.type); });
	}

	static const ExeDataServices &getServices() { return BinaryAssetLibrary::getInstance().getExeData().services; }

	std::string showConversationBox(ConversationMessageBoxType type)
	{
		return TestKit::captureStderr([type]() { GameWorldUI::showConversationMessageBox(type); });
	}

	std::string getConversationTitle() const { return this->getText(GameWorldUI::ConversationTitleTextBoxName); }

	std::string getPopUpText() const { return this->getText(GameWorldUI::TextPopUpTextBoxName); }

	bool isContextActive(int contextID) const { return this->booted.game->uiManager.getContext(contextID).active; }

	int getFontIndex(const char *name) const
	{
		int index = -1;
		EXPECT_TRUE(Singleton<FontLibrary>::getInstance().tryGetDefinitionIndex(name, &index)) << name;
		return index;
	}

	std::string update(double dt = 0.0)
	{
		return TestKit::captureStderr([dt]() { GameWorldUI::update(dt); });
	}

	int getElement(const char *name) const { return this->booted.game->uiManager.getElementByName(name); }

	bool isActive(const char *name) const
	{
		const UiManager &uiManager = this->booted.game->uiManager;
		return uiManager.getElement(uiManager.getElementByName(name)).active;
	}

	bool isElementActive(int elementID) const { return this->booted.game->uiManager.getElement(elementID).active; }

	std::string getText(const char *name) const
	{
		const UiManager &uiManager = this->booted.game->uiManager;
		return uiManager.getTextBoxText(uiManager.getElementByName(name));
	}

	std::string getTopMostContextName() const
	{
		const UiManager &uiManager = this->booted.game->uiManager;
		return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
	}

	int getImageTexture(const char *name) const
	{
		const UiManager &uiManager = this->booted.game->uiManager;
		return uiManager.getImageTextureID(uiManager.getElementByName(name));
	}

	Int2 getPosition(const char *name) const
	{
		const UiManager &uiManager = this->booted.game->uiManager;
		return uiManager.getElementTransform(uiManager.getElementByName(name)).position;
	}

	bool isInputMapActive(const char *name) const
	{
		for (const InputActionMap &map : this->booted.game->inputManager.getInputActionMaps())
		{
			if (map.name == name)
			{
				return map.active;
			}
		}

		return false;
	}

	// A key pressed and released, heard by the listeners of the top-most context in one input update.
	std::string pressKey(SDL_Keycode keycode)
	{
		Game &game = this->game();
		TestKit::pushKeyPress(keycode);
		return TestKit::captureStderr(
		    [&]() { game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&]() { game.handleContextChanges(); }); });
	}

	// A button of the top-most pop-up pressed with the mouse button.
	std::string press(const char *buttonName, MouseButtonType mouseButton = MouseButtonType::Left)
	{
		UiManager &uiManager = this->game().uiManager;
		const int elementID = uiManager.getElementByName(buttonName);
		return TestKit::captureStderr([&]() { uiManager.invokeButtonCallback(elementID, mouseButton); });
	}
};

#endif
