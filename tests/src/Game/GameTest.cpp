#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Player/CombatReactionsRecorder.h"
#include "kit/GameRig.h"
#include "kit/TestPatterns.h"

#include "debug/Debug.h"

using TestKit::captureStderr;

namespace
{
	using Calls = std::vector<std::string>;

	// A started game whose screens "A", "B" and "C" are contexts of draw order 1 that their begin function
	// makes and their end function frees, as screens do; each records what it did in calls.
	class GameContextTest : public testing::Test
	{
	protected:
		TestKit::GameRig rig;
		Calls calls;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			this->rig.initGlobalContext();
			for (const char *name : { "A", "B", "C" })
			{
				this->addScreen(name);
			}

			this->game().uiManager.setEndContextCallback(UiManager::GlobalContextName, [this]() { this->calls.push_back("end Global"); });
		}

		Game &game()
		{
			return *this->rig.game;
		}

		void addScreen(const std::string &name)
		{
			UiManager &uiManager = this->game().uiManager;
			uiManager.setBeginContextCallback(name, [this, name](Game &game)
			{
				this->calls.push_back("begin " + name);
				game.uiManager.createContext(UiContextInitInfo(name, 1));
			});

			uiManager.setEndContextCallback(name, [this, name]()
			{
				this->calls.push_back("end " + name);
				Game &game = this->game();
				game.uiManager.freeContext(game.uiManager.getContextByName(name.c_str()), game.inputManager, game.renderer);
			});
		}

		Calls takeCalls()
		{
			Calls taken;
			taken.swap(this->calls);
			return taken;
		}
	};
}

TEST_F(GameContextTest, ARequestedSwitchEndsTheTopMostScreenAndBeginsTheNext)
{
	// Nothing pending, nothing done.
	this->game().handleContextChanges();
	EXPECT_TRUE(this->takeCalls().empty());

	// Only "Global" is active: nothing ends. Asking twice switches once; the last request wins.
	this->game().setNextContext("C");
	this->game().setNextContext("A");
	this->game().handleContextChanges();
	EXPECT_TRUE(this->game().getNextContextName().empty());
	this->game().handleContextChanges();
	EXPECT_EQ(this->takeCalls(), Calls({ "begin A" }));

	this->game().setNextContext("B");
	this->game().handleContextChanges();
	EXPECT_EQ(this->takeCalls(), Calls({ "end A", "begin B" }));

	// A name without a screen ends the current one and begins nothing, silently.
	this->game().setNextContext("Nowhere");
	const std::string log = captureStderr([this]() { this->game().handleContextChanges(); });
	EXPECT_EQ(this->takeCalls(), Calls({ "end B" }));
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

TEST_F(GameContextTest, ASwitchThatABeginFunctionAsksForIsDropped)
{
	this->game().uiManager.setBeginContextCallback("Chain", [this](Game &game)
	{
		this->calls.push_back("begin Chain");
		game.uiManager.createContext(UiContextInitInfo("Chain", 1));
		game.setNextContext("B");
	});

	this->game().setNextContext("Chain");
	this->game().handleContextChanges();
	EXPECT_TRUE(this->game().getNextContextName().empty());
	this->game().handleContextChanges();
	EXPECT_EQ(this->takeCalls(), Calls({ "begin Chain" }));
}

TEST_F(GameContextTest, InconsistentContextsAreReported)
{
	UiManager &uiManager = this->game().uiManager;

	// An end function that leaves its context active: the request for it is refused and dropped.
	uiManager.setBeginContextCallback("Sticky", [](Game &game) { game.uiManager.createContext(UiContextInitInfo("Sticky", 1)); });
	this->game().setNextContext("Sticky");
	this->game().handleContextChanges();
	this->game().setNextContext("Sticky");
	std::string log = captureStderr([this]() { this->game().handleContextChanges(); });
	EXPECT_NE(log.find("Error: UI context \"Sticky\" already enabled.\n"), std::string::npos) << log;
	EXPECT_TRUE(this->game().getNextContextName().empty());
	uiManager.freeContext(uiManager.getContextByName("Sticky"), this->game().inputManager, this->game().renderer);

	// The top-most context's name finds an earlier, inactive context first: reported, and the next one still begins.
	const int shadowID = uiManager.createContext(UiContextInitInfo("Twin", 1));
	uiManager.setContextEnabled(shadowID, false);
	uiManager.createContext(UiContextInitInfo("Twin", 2));
	this->game().setNextContext("A");
	log = captureStderr([this]() { this->game().handleContextChanges(); });
	EXPECT_NE(log.find("Error: Expected UI context \"Twin\" to be enabled.\n"), std::string::npos) << log;
	EXPECT_EQ(this->takeCalls(), Calls({ "begin A" }));
}

// A screen that has a pop-up of its own open over it is still the one a switch ends: the pop-up (a context without an
// end function) goes with it. A pop-up its screen's end leaves behind is closed, and reported.
TEST_F(GameContextTest, ASwitchUnderAPopUpEndsTheScreenBeneathIt)
{
	UiManager &uiManager = this->game().uiManager;
	auto addScreenWithPopUp = [this, &uiManager](const std::string &name, bool freesPopUp)
	{
		const std::string popUpName = name + "PopUp";
		uiManager.setBeginContextCallback(name,
		                                  [this, name, popUpName](Game &game)
		                                  {
			                                  this->calls.push_back("begin " + name);
			                                  game.uiManager.createContext(UiContextInitInfo(name, 0));
			                                  game.uiManager.setContextEnabled(
			                                      game.uiManager.createContext(UiContextInitInfo(popUpName, 2)), false);
		                                  });

		uiManager.setEndContextCallback(name,
		                                [this, name, popUpName, freesPopUp]()
		                                {
			                                this->calls.push_back("end " + name);
			                                Game &game = this->game();
			                                for (const std::string &contextName : { name, popUpName })
			                                {
				                                if ((contextName == name) || freesPopUp)
				                                {
					                                game.uiManager.freeContext(game.uiManager.getContextByName(contextName.c_str()),
					                                                           game.inputManager, game.renderer);
				                                }
			                                }
		                                });
	};

	addScreenWithPopUp("Map", true);
	addScreenWithPopUp("Leaky", false);
	auto openPopUp = [&uiManager](const char *popUpName) { uiManager.setContextEnabled(uiManager.getContextByName(popUpName), true); };

	this->game().setNextContext("Map");
	this->game().handleContextChanges();
	openPopUp("MapPopUp");
	this->game().setNextContext("A");
	std::string log = captureStderr([this]() { this->game().handleContextChanges(); });
	EXPECT_EQ(this->takeCalls(), Calls({ "begin Map", "end Map", "begin A" }));
	EXPECT_EQ(uiManager.getContextByName("Map"), -1);
	EXPECT_EQ(uiManager.getContextByName("MapPopUp"), -1);
	EXPECT_EQ(uiManager.getContext(uiManager.getTopMostActiveContext()).name, "A");
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;

	this->game().setNextContext("Leaky");
	this->game().handleContextChanges();
	openPopUp("LeakyPopUp");
	this->game().setNextContext("B");
	log = captureStderr([this]() { this->game().handleContextChanges(); });
	EXPECT_EQ(this->takeCalls(), Calls({ "end A", "begin Leaky", "end Leaky", "begin B" }));
	const int leftID = uiManager.getContextByName("LeakyPopUp");
	ASSERT_GE(leftID, 0);
	EXPECT_FALSE(uiManager.getContext(leftID).active);
	EXPECT_EQ(uiManager.getContext(uiManager.getTopMostActiveContext()).name, "B");
	EXPECT_NE(log.find("Error: UI context \"LeakyPopUp\" outlived its screen \"Leaky\"; closed.\n"), std::string::npos) << log;
}

TEST(GameTest, TheCursorTakesItsTextureSizeTimesCursorScale)
{
	struct CursorCase
	{
		int textureSize;
		double cursorScale;
		int expectedSize;
	};

	for (const CursorCase cursorCase : { CursorCase { 16, 1.5, 24 }, CursorCase { 15, 0.5, 7 }, CursorCase { 16, 2.0, 32 } })
	{
		TestKit::GameRig rig;
		ASSERT_TRUE(rig.init());
		Game &game = *rig.game;
		game.options.setGraphics_CursorScale(cursorCase.cursorScale);
		rig.initGlobalContext(cursorCase.textureSize, cursorCase.textureSize);

		const UiTransform &transform = game.uiManager.getElementTransform(game.cursorImageElementID);
		EXPECT_EQ(transform.size, Int2(cursorCase.expectedSize, cursorCase.expectedSize)) << cursorCase.cursorScale;
		EXPECT_EQ(game.uiManager.getImageTextureID(game.cursorImageElementID), game.defaultCursorTextureID);
		EXPECT_STREQ(game.uiManager.getElement(game.cursorImageElementID).name, "MouseCursor");
	}

	// A screen's own cursor, then back to the default.
	TestKit::GameRig rig;
	ASSERT_TRUE(rig.init());
	Game &game = *rig.game;
	game.options.setGraphics_CursorScale(1.5);
	rig.initGlobalContext(16, 16);
	const int swordTextureID = game.renderer.createUiTexture(20, 10);
	game.setCursorOverride(UiCursorOverrideState(swordTextureID, UiPivotType::Middle));
	EXPECT_EQ(game.uiManager.getImageTextureID(game.cursorImageElementID), swordTextureID);
	EXPECT_EQ(game.uiManager.getElementTransform(game.cursorImageElementID).size, Int2(30, 15));
	EXPECT_EQ(game.uiManager.getElementTransform(game.cursorImageElementID).pivot, UiPivotType::Middle);

	game.setCursorOverride(std::nullopt);
	EXPECT_EQ(game.uiManager.getImageTextureID(game.cursorImageElementID), game.defaultCursorTextureID);
	EXPECT_EQ(game.uiManager.getElementTransform(game.cursorImageElementID).size, Int2(24, 24));
	EXPECT_EQ(game.uiManager.getElementTransform(game.cursorImageElementID).pivot, UiPivotType::TopLeft);
	game.renderer.freeUiTexture(swordTextureID);
}

TEST(GameDeathTest, ACursorTextureWithoutASizeIsFatal)
{
	TestKit::GameRig rig;
	ASSERT_TRUE(rig.init());
	rig.initGlobalContext();
	EXPECT_EXIT(rig.game->setCursorOverride(UiCursorOverrideState(12345, UiPivotType::TopLeft)), testing::ExitedWithCode(1),
		TestKit::assertionPattern("textureDims.has_value()"));
}

TEST(GameTest, DestroyingTheGameFreesEveryUiTexture)
{
	std::shared_ptr<const std::vector<std::string>> calls;
	{
		TestKit::GameRig rig;
		ASSERT_TRUE(rig.init());
		rig.initGlobalContext();
		Game &game = *rig.game;
		EXPECT_EQ(game.uiManager.getContext(game.globalContextID).name, UiManager::GlobalContextName);
		EXPECT_EQ(game.uiManager.getContext(game.globalContextID).drawOrder, 100);
		calls = rig.backend->getSharedCalls();
	}

	// Every UI texture created is freed before the backend shuts down.
	std::set<int> liveTextureIDs;
	int createdCount = 0;
	bool isShutDown = false;
	for (const std::string &call : *calls)
	{
		int id = -1;
		int width = 0;
		int height = 0;
		int bytesPerTexel = 0;
		if (std::sscanf(call.c_str(), "createUiTexture %dx%dx%d -> %d", &width, &height, &bytesPerTexel, &id) == 4)
		{
			liveTextureIDs.insert(id);
			createdCount++;
		}
		else if (std::sscanf(call.c_str(), "freeUiTexture %d", &id) == 1)
		{
			EXPECT_EQ(liveTextureIDs.erase(id), 1u) << call;
		}
		else if (call == "shutdown")
		{
			EXPECT_TRUE(liveTextureIDs.empty());
			isShutDown = true;
		}
	}

	EXPECT_GE(createdCount, 1);
	EXPECT_TRUE(isShutDown);

	// A game that never started holds nothing to free.
	Game unstarted;
	EXPECT_EQ(unstarted.globalContextID, -1);
	EXPECT_TRUE(unstarted.running);
}

TEST(GameDeathTest, TheCharacterCreationRecordIsHeldUntilReplacedOrEndedAndAskingWithoutOneIsFatal)
{
	TestKit::GameRig rig;
	Game &game = *rig.game;
	EXPECT_FALSE(game.characterCreationIsActive());
	EXPECT_EXIT(game.getCharacterCreationState(), testing::ExitedWithCode(1),
	            TestKit::assertionPattern("this->characterCreationIsActive()"));

	auto first = std::make_unique<CharacterCreationState>();
	first->gold = 75;
	game.setCharacterCreationState(std::move(first));
	ASSERT_TRUE(game.characterCreationIsActive());
	EXPECT_EQ(game.getCharacterCreationState().gold, 75);

	game.setCharacterCreationState(std::make_unique<CharacterCreationState>());
	EXPECT_EQ(game.getCharacterCreationState().gold, 0);
	EXPECT_EQ(game.getCharacterCreationState().classDefID, -1);

	game.setCharacterCreationState(nullptr);
	EXPECT_FALSE(game.characterCreationIsActive());
}

TEST(GameTest, TheWorldsOutcomesReachOnlyTheReactionsSetAndNoneIsFatal)
{
	TestKit::GameRig rig;
	Game &game = *rig.game;
	EXPECT_FALSE(game.hasGameWorldReactions());
	EXPECT_EXIT(game.getGameWorldReactions(), testing::ExitedWithCode(1), "No game-world screen takes the world's outcomes\\.");

	CombatReactionsRecorder screenReactions(game.audioManager);
	game.setGameWorldReactions(&screenReactions);
	EXPECT_TRUE(game.hasGameWorldReactions());
	game.getGameWorldReactions().setTriggerText("Beware");
	ASSERT_EQ(screenReactions.triggerTexts.size(), 1u);
	EXPECT_EQ(screenReactions.triggerTexts[0], "Beware");

	game.setGameWorldReactions(nullptr);
	EXPECT_FALSE(game.hasGameWorldReactions());
}
