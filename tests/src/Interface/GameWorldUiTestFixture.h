#ifndef GAME_WORLD_UI_TEST_FIXTURE_H
#define GAME_WORLD_UI_TEST_FIXTURE_H

#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "kit/BootedGame.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/QuickStartPlaces.h"
#include "kit/TestPatterns.h"

// A game started from the synthetic installation with the quick-start places: the main menu's quick start
// makes the player and the scene, and the context switch opens the game-world screen as the frame loop would.
class GameWorldUiTest : public testing::Test
{
private:
	PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
	PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
	PhysicsObjectLayerPairFilter objectLayerPairFilter;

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

	TestKit::BootedGame booted;
	TestKit::FakeInputState input;

	// Lets a test change the installation first.
	virtual void beforeBoot() {}

	void SetUp() override
	{
		TestKit::QuickStartPlaces::add(this->booted.folders.installation);
		this->beforeBoot();
		bool started = false;
		std::string error;
		const std::string log = TestKit::captureStderr([&]() { started = this->booted.boot(false, &error); });
		ASSERT_TRUE(started) << error << log;

		Game &game = this->game();
		game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
		                        this->objectLayerPairFilter);
		game.inputManager.setStateSource(this->input.makeSource());
	}

	void TearDown() override
	{
		if (GameWorldUI::state.contextID >= 0)
		{
			TestKit::captureStderr([]() { GameWorldUI::destroy(); });
		}

		GameWorldUI::state.pendingPopUpText.clear();
		if (this->booted.game != nullptr)
		{
			this->game().player.freePhysics();
		}
	}

	Game &game() { return *this->booted.game; }

	// The quick start of the place, its scene applied, then the switch to the game world; the log of it all.
	std::string start(const Place &place = START_DUNGEON)
	{
		Game &game = this->game();
		game.random.init(1);
		return TestKit::captureStderr(
		    [&]()
		    {
			    game.setNextContext(MainMenuUI::ContextName);
			    game.handleContextChanges();
			    MainMenuUiController::onQuickStartButtonSelected(game, place.testType, place.testIndex, place.name, place.interiorType,
			                                                     DovraWeatherType::Clear, place.mapType,
			                                                     []() { return std::optional<uint32_t>(7); });
			    game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
			    game.handleContextChanges();
		    });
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
