#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SDL_scancode.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/GameWorldUiState.h"
#include "kit/GameWorldStatusTexts.h"
#include "Math/Rect.h"
#include "Math/Vector3f.h"
#include "UI/Surface.h"
#include "kit/QuickStartPlaces.h"
#include "kit/XvfbGameTest.h"

#include "utilities/String.h"

namespace
{
	// Where the mouse rests while a test looks at the scene: the top right of the scene, clear of the camp modal.
	const Int2 RESTING_MOUSE_POINT(300, 10);

	// The program's frame loop from the main menu, F quick-starting the launcher's first place, the start dungeon, with
	// walls near its start point that the player's light shows: without the light the dungeon is fog alone.
	class GameWorldUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		Surface lastShot; // The screenshot of the frame the scene stood still in.

		void SetUp() override
		{
			TestKit::QuickStartPlaces::add(this->booted->folders.installation);
			TestKit::QuickStartPlaces::addWallsAroundStart(this->booted->folders.installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(
			    1280, 800, [this]() { this->booted->folders.writeChangesFile("[Misc]\nShowIntro=false\nPlayerHasLight=true\n"); }));
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		// The window rectangle that shows the classic one.
		Rect getWindowRect(const Rect &classicRect)
		{
			const Int2 topLeft = TestKit::getWindowPoint(this->game().window, Int2(classicRect.x, classicRect.y));
			const Int2 bottomRight = TestKit::getWindowPoint(
			    this->game().window, Int2(classicRect.x + classicRect.width - 1, classicRect.y + classicRect.height - 1));
			return Rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x + 1, bottomRight.y - topLeft.y + 1);
		}

		// The scene above the classic bar.
		Rect getSceneRect() { return this->getWindowRect(Rect(0, 0, 320, 146)); }

		// F in the main menu into the launcher's first place, the start dungeon; the mouse moves to rest off the middle,
		// then frames run until the scene has stood still for six of them; lastShot holds it.
		std::vector<LoopStep> makeQuickStartSteps()
		{
			std::vector<LoopStep> steps;
			steps.push_back({ "the main menu opens", {}, [this](int) { return this->getTopMostContextName() == "MainMenu"; } });
			steps.push_back({ "F quick-starts into the game world", []() { return runXdotool("key f"); },
			                  [this](int) { return this->getTopMostContextName() == "GameWorld"; } });
			steps.push_back(this->makeMouseMoveStep(RESTING_MOUSE_POINT));

			auto stillFrames = std::make_shared<int>(0);
			steps.push_back({ "the scene stands still",
			                  {},
			                  [this, stillFrames](int)
			                  {
				                  Surface shot = this->takeScreenshot();
				                  const bool isStill = countChangedPixels(this->lastShot, shot, this->getSceneRect()) == 0;
				                  *stillFrames = isStill ? (*stillFrames + 1) : 0;
				                  this->lastShot = std::move(shot);
				                  return *stillFrames >= 6;
			                  } });
			return steps;
		}
	};
} // namespace

// W held over several frames walks the player forward: the scene, which stood still before, is another at its end.
TEST_F(GameWorldUnderXvfb, HeldWChangesTheScene)
{
	Game &game = this->game();
	std::vector<LoopStep> steps = this->makeQuickStartSteps();
	Double3 startPosition, endPosition;
	Surface before, after;
	steps.push_back({ "W is held",
	                  [&]()
	                  {
		                  before = std::move(this->lastShot);
		                  startPosition = game.player.getEyePosition();
		                  return runXdotool("keydown w");
	                  },
	                  [&game](int frameCount) { return game.inputManager.keyIsDown(SDL_SCANCODE_W) && (frameCount >= 30); } });
	steps.push_back({ "W is released", []() { return runXdotool("keyup w"); },
	                  [&](int)
	                  {
		                  if (game.inputManager.keyIsDown(SDL_SCANCODE_W))
		                  {
			                  return false;
		                  }

		                  endPosition = game.player.getEyePosition();
		                  after = this->takeScreenshot();
		                  return true;
	                  } });
	ASSERT_NO_FATAL_FAILURE(this->runLoop(steps));

	EXPECT_NE(startPosition, endPosition);
	const Rect sceneRect = this->getSceneRect();
	const int changedCount = countChangedPixels(before, after, sceneRect);
	EXPECT_GT(changedCount, (sceneRect.width * sceneRect.height) / 100) << changedCount << " of " << (sceneRect.width * sceneRect.height);
}

// R asks to camp where nothing stops it: the camp modal opens over the middle of the scene and pauses the world; a right
// click closes it, and the scene shows as before.
TEST_F(GameWorldUnderXvfb, ROpensTheCampModalAndARightClickClosesIt)
{
	Game &game = this->game();
	auto isCampModalOpen = [&game]()
	{
		const int contextID = GameWorldUI::state.campModalContextID;
		return (contextID >= 0) && game.uiManager.getContext(contextID).active;
	};

	std::vector<LoopStep> steps = this->makeQuickStartSteps();
	Surface before, during, after;
	bool pausedWhileOpen = false;
	steps.push_back({ "R opens the camp modal",
	                  [&]()
	                  {
		                  before = std::move(this->lastShot);
		                  return runXdotool("key r");
	                  },
	                  [&](int)
	                  {
		                  if (!isCampModalOpen())
		                  {
			                  return false;
		                  }

		                  pausedWhileOpen = !game.shouldSimulateScene;
		                  during = this->takeScreenshot();
		                  return true;
	                  } });
	steps.push_back({ "a right click closes it", []() { return runXdotool("click 3"); },
	                  [&](int)
	                  {
		                  if (isCampModalOpen())
		                  {
			                  return false;
		                  }

		                  after = this->takeScreenshot();
		                  return true;
	                  } });
	ASSERT_NO_FATAL_FAILURE(this->runLoop(steps));

	EXPECT_EQ(this->getTopMostContextName(), "GameWorld");
	EXPECT_TRUE(pausedWhileOpen);
	EXPECT_TRUE(game.shouldSimulateScene);
	const Rect modalRect = this->getWindowRect(Rect(82, 68, 156, 72));
	EXPECT_GT(countChangedPixels(before, during, modalRect), 0);
	EXPECT_EQ(countChangedPixels(before, after, modalRect), 0);
}

// V shows the status pop-up and a right click closes it; F2 writes the player's position into the action text.
TEST_F(GameWorldUnderXvfb, VShowsTheStatusARightClickClosesItAndF2ShowsThePosition)
{
	Game &game = this->game();
	UiManager &uiManager = game.uiManager;
	std::vector<LoopStep> steps = this->makeQuickStartSteps();
	std::string status, expectedPosition, shownPosition;
	steps.push_back({ "V shows the status pop-up", []() { return runXdotool("key v"); },
	                  [&](int)
	                  {
		                  if (this->getTopMostContextName() != "GameWorldTextPopUp")
		                  {
			                  return false;
		                  }

		                  status = uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::TextPopUpTextBoxName));
		                  return true;
	                  } });
	steps.push_back(this->makeMouseMoveStep(Int2(160, 100)));
	steps.push_back({ "a right click closes it", []() { return runXdotool("click 3"); },
	                  [this](int) { return this->getTopMostContextName() == "GameWorld"; } });
	steps.push_back({ "F2 shows the position",
	                  [&]()
	                  {
		                  const Double3 position = game.player.getPhysicsPosition();
		                  expectedPosition = String::format("At %d, %d", static_cast<int>(std::floor(position.z)),
		                                                    static_cast<int>(std::floor(position.x)));
		                  return runXdotool("key F2");
	                  },
	                  [&](int)
	                  {
		                  shownPosition = uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::ActionTextBoxName));
		                  return shownPosition == expectedPosition;
	                  } });
	ASSERT_NO_FATAL_FAILURE(this->runLoop(steps)) << "status: " << status << ", position: " << shownPosition;

	EXPECT_NE(status.find(TestKit::GameWorldStatusTexts::getEffectsListEntry(0)), std::string::npos) << status;
}
