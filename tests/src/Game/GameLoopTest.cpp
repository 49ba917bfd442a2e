#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Interface/CharacterLevelUpState.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/GameWorldUiStaticNpc.h"
#include "Interface/GameWorldUiView.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/PauseMenuUiMVC.h"
#include "Interface/PauseMenuUiState.h"
#include "Items/ItemLibrary.h"
#include "Math/Constants.h"
#include "Math/Vector2f.h"
#include "Player/DovraLevelUpUtils.h"
#include "Player/Player.h"
#include "Stats/CharacterClassLibrary.h"
#include "Time/Clock.h"
#include "UI/UiManager.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelUtils.h"
#include "World/Chunk.h"
#include "World/MapLogic.h"
#include "WorldMap/LocationDefinition.h"
#include "kit/BootedGame.h"
#include "kit/BootedGameTest.h"
#include "kit/CompleteInstallation.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/QuickStartGame.h"
#include "kit/QuickStartPlaces.h"
#include "kit/StaticNpcHall.h"
#include "kit/TestPatterns.h"
#include "kit/WindowPoint.h"

namespace
{
	constexpr int64_t MILLISECOND = 1000000;

	class GameLoopTest : public TestKit::BootedGameTest
	{
	protected:
		TestKit::FakeFrameClock clock;
	};

	using GameLoopDeathTest = GameLoopTest;
} // namespace

TEST_F(GameLoopTest, FrameTimesGoIntoTheHistoryNewestFirst)
{
	// The first frame waits out 1/60 s (half asleep, the rest yielding 1 µs at a time); the second comes
	// after a tick that took 200 ms.
	this->booted.runFrames(2, this->clock.makeHost(),
	                       [this](int frame, FrameStage stage)
	                       {
		                       if ((frame == 1) && (stage == FrameStage::Tick))
		                       {
			                       this->clock.now += 200 * MILLISECOND;
		                       }
	                       });

	const auto &history = this->game().frameTimeHistory;
	EXPECT_EQ(history[0], 0.2);
	EXPECT_EQ(history[1], 0.016667333);
	for (int i = 2; i < Game::FRAME_TIME_HISTORY_COUNT; i++)
	{
		EXPECT_EQ(history[i], 0.0) << i;
	}
}

TEST_F(GameLoopTest, AQuitInTheInputStageEndsTheLoopAfterThatFrame)
{
	std::vector<std::pair<int, FrameStage>> stages;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFrames(3, this->clock.makeHost(),
		                           [&](int frame, FrameStage stage)
		                           {
			                           stages.emplace_back(frame, stage);
			                           if ((frame == 1) && (stage == FrameStage::Render))
			                           {
				                           // The only writer of the options during the run is the loop's end.
				                           this->game().options.setMisc_ProfilerLevel(2);
			                           }
		                           });
	    });

	const FrameStage order[] = { FrameStage::Input, FrameStage::Tick, FrameStage::LateTick, FrameStage::Render, FrameStage::CleanUp };
	ASSERT_EQ(stages.size(), 15u);
	for (size_t i = 0; i < stages.size(); i++)
	{
		EXPECT_EQ(stages[i].first, static_cast<int>(i / 5) + 1) << i;
		EXPECT_EQ(stages[i].second, order[i % 5]) << i;
	}

	EXPECT_FALSE(this->game().running);
	const std::string changesPath = this->booted.folders.getChangesFilePath();
	EXPECT_NE(log.find("] Saved settings in \"" + changesPath + "\".\n"), std::string::npos) << log;
	std::ifstream changes(changesPath);
	const std::string text((std::istreambuf_iterator<char>(changes)), std::istreambuf_iterator<char>());
	EXPECT_NE(text.find("[Misc]\nProfilerLevel=2\n"), std::string::npos) << text;
}

TEST_F(GameLoopTest, TheCursorFollowsTheMouseEveryFrame)
{
	TestKit::FakeInputState input;
	this->game().inputManager.setStateSource(input.makeSource());
	const int cursorID = this->game().uiManager.getElementByName("MouseCursor");
	ASSERT_GE(cursorID, 0);
	this->booted.runFrames(3, this->clock.makeHost(),
	                       [&](int frame, FrameStage stage)
	                       {
		                       if (stage == FrameStage::Input)
		                       {
			                       input.mousePosition = Int2(100 * frame, 7 * frame);
		                       }
		                       else if (stage == FrameStage::Tick)
		                       {
			                       EXPECT_EQ(this->game().uiManager.getElementTransform(cursorID).position, Int2(100 * frame, 7 * frame));
		                       }
	                       });
}

TEST_F(GameLoopTest, TheFirstScreenIsOpenOverTheGlobalContextBeforeTheFirstFrame)
{
	// The CD edition with the default option ShowIntro: the intro's book animation.
	std::string firstContextName;
	this->booted.runFrames(1, this->clock.makeHost(),
	                       [&](int, FrameStage stage)
	                       {
		                       if (stage == FrameStage::Input)
		                       {
			                       const UiManager &uiManager = this->game().uiManager;
			                       firstContextName = uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		                       }
	                       });

	EXPECT_EQ(firstContextName, "Cinematic");
	EXPECT_EQ(this->game().uiManager.getContextCount(), 2);
	EXPECT_TRUE(this->game().getNextContextName().empty());
	EXPECT_TRUE(this->game().physicsSystem.isInited());
}

TEST_F(GameLoopDeathTest, AnExceptionInAStageEndsTheProgramWithTheStagesMessage)
{
	const std::pair<FrameStage, const char *> cases[] = { { FrameStage::Input, "User input exception: " },
		                                                  { FrameStage::Tick, "Tick exception: " },
		                                                  { FrameStage::LateTick, "Late tick exception: " },
		                                                  { FrameStage::Render, "Render exception: " },
		                                                  { FrameStage::CleanUp, "Clean-up exception: " } };

	for (const auto &[stageCase, message] : cases)
	{
		SCOPED_TRACE(message);
		const FrameStage failingStage = stageCase; // A lambda can't capture a structured binding in every compiler.
		EXPECT_EXIT(this->booted.runFrames(3, this->clock.makeHost(),
		                                   [failingStage](int frame, FrameStage stage)
		                                   {
			                                   if ((frame == 2) && (stage == failingStage))
			                                   {
				                                   throw std::runtime_error("the stage broke");
			                                   }
		                                   }),
		            testing::ExitedWithCode(1), std::string("Error: ") + message + "the stage broke\n");
	}
}

// Start-up makes the seven quadtree levels, side by side from the deepest; the render stage draws them over a
// quick-started world only at profiler level 3, with the player's own leaf white.
TEST(GameLoopQuadtreeTest, TheRenderStageDrawsTheQuadtreeAtTheHighestProfilerLevel)
{
	TestKit::BootedGame booted;
	TestKit::QuickStartPlaces::add(booted.folders.installation);
	bool started = false;
	std::string error;
	const std::string log = TestKit::captureStderr([&]() { started = booted.boot(false, &error); });
	ASSERT_TRUE(started) << error << log;

	Game &game = *booted.game;
	const DebugVoxelVisibilityQuadtreeState &quadtree = game.debugQuadtreeState;
	const int offsets[] = { 126, 124, 120, 112, 96, 64, 0 };
	for (int level = 0; level < DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT; level++)
	{
		ASSERT_GE(quadtree.textureIDs[level], 0);
		EXPECT_EQ(quadtree.textureXOffsets[level], offsets[level]);
	}

	TestKit::FakeFrameClock clock;
	CoordDouble3 eye;
	TestKit::captureStderr(
	    [&]()
	    {
		    booted.runFrames(3, clock.makeHost(),
		                     [&](int frame, FrameStage stage)
		                     {
			                     if (stage == FrameStage::Render)
			                     {
				                     eye = game.player.getEyeCoord(); // The body is released when the loop ends.
			                     }

			                     if (stage != FrameStage::Input)
			                     {
				                     return;
			                     }

			                     game.options.setMisc_ProfilerLevel((frame == 3) ? 3 : 2);
			                     if (frame == 1)
			                     {
				                     TestKit::selectStartDungeon(game); // Queued; the frame's late tick applies it.
			                     }
		                     });
	    });

	ASSERT_EQ(booted.backend->frames.size(), 3u);
	EXPECT_TRUE(game.shouldRenderScene);
	EXPECT_EQ(booted.backend->frames[2].uiElementCount, booted.backend->frames[1].uiElementCount + 7);

	const int leafX = static_cast<int>(std::floor(eye.point.x));
	const int leafZ = static_cast<int>(std::floor(eye.point.z));
	const TestKit::RecordingRenderBackend::TextureRecord *leaves = booted.backend->tryGetUiTexture(quadtree.textureIDs[6]);
	ASSERT_NE(leaves, nullptr);
	const std::byte *texel = leaves->texels.data() + ((((leafZ * 64) + (63 - leafX))) * 4);
	uint32_t color = 0;
	for (int i = 3; i >= 0; i--)
	{
		color = (color << 8) | std::to_integer<uint32_t>(texel[i]);
	}

	EXPECT_EQ(color, GameWorldUiView::QUADTREE_PLAYER_COLOR);
}

namespace
{
	// A game booted over the complete synthetic installation, its input read from a fake keyboard and mouse.
	class QuickStartedLoopTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;
		TestKit::FakeInputState input;
		TestKit::FakeFrameClock clock;

		// Lets a test change the installation before the game starts.
		virtual void changeInstallation() {}

		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(this->booted.folders.installation, &error)) << error;
			this->changeInstallation();
			bool started = false;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			this->game().inputManager.setStateSource(this->input.makeSource());
		}

		Game &game() { return *this->booted.game; }

		bool hasMap() { return this->game().gameState.getActiveMapDef().getMapType() != MapType::None; }

		// The active contexts but "Global", in pool order, then whether the scene is drawn and a map is loaded.
		std::string describeScreens()
		{
			const UiManager &uiManager = this->game().uiManager;
			std::string text;
			for (const int contextID : uiManager.getActiveContextIDs())
			{
				const std::string &name = uiManager.getContext(contextID).name;
				if (name != UiManager::GlobalContextName)
				{
					text += (text.empty() ? "" : ",") + name;
				}
			}

			return text + (this->game().shouldRenderScene ? " scene" : "") + (this->hasMap() ? " map" : "");
		}

		void click(const Int2 &classicPoint)
		{
			const Int2 point = TestKit::getWindowPoint(this->game().window, classicPoint);
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
		}
	};
} // namespace

// A slow frame gathers a player's quick inputs: V (the status pop-up) and Escape reach the quick-started game world in
// one frame. Escape is the pop-up's, which it closes; the game world stays alone and the pause menu doesn't open. The
// rest of the route that once left the game world running under the pause menu and ended the game then takes its plain
// course: a click in the scene, N and back to the automap, Escape, the pause menu's New, Escape in the main menu. Each
// frame shows one screen, and nothing is fatal or logged as an error.
TEST_F(QuickStartedLoopTest, AScreenKeyInTheFrameOfAPopUpReachesThePopUp)
{
	const Int2 sceneCorner(20, 20);
	const Int2 pauseMenuNew(43, 128);
	struct Step
	{
		std::function<void()> input; // Pushed into the frame.
		std::string expected;        // The screens after the frame.
	};

	const Step steps[] = { { [this]() { TestKit::selectStartDungeon(this->game()); }, "GameWorld scene map" },
		                   { []()
		                     {
		                         TestKit::pushKeyPress(SDLK_v);
		                         TestKit::pushKeyPress(SDLK_ESCAPE);
		                     },
		                     "GameWorld scene map" },
		                   { [&]() { this->click(sceneCorner); }, "GameWorld scene map" },
		                   { []() { TestKit::pushKeyPress(SDLK_n); }, "Automap map" },
		                   { [&]() { this->click(pauseMenuNew); }, "Automap map" },
		                   { []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, "GameWorld scene map" },
		                   { []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, "PauseMenu map" },
		                   { [&]() { this->click(pauseMenuNew); }, "MainMenu" },
		                   { []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, "MainMenu" } };
	constexpr int stepCount = static_cast<int>(std::size(steps));

	std::vector<std::string> shown;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(stepCount + 1, this->clock.makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame > 1)
			                                  {
				                                  shown.push_back(this->describeScreens());
				                                  EXPECT_EQ(shown.back(), steps[frame - 2].expected) << "after step " << (frame - 1);
			                                  }

			                                  if (frame <= stepCount)
			                                  {
				                                  steps[frame - 1].input();
			                                  }
		                                  });
	    });

	EXPECT_EQ(static_cast<int>(shown.size()), stepCount);
	EXPECT_EQ(this->booted.backend->frames.size(), static_cast<size_t>(stepCount + 1));
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_TRUE(this->game().getNextContextName().empty());
}

// The main menu's Test opens the game world at once, but its scene comes only in the frame's late tick: a game-world
// key or click in the same frame waits for the next frame and then acts on the loaded start dungeon. Each case starts
// from the main menu with no game, pressing F and the input in one frame.
TEST_F(QuickStartedLoopTest, AGameWorldInputInTheFrameOfTheQuickStartWaitsForTheScene)
{
	struct Case
	{
		const char *name;
		std::function<void()> input;    // Pushed after F.
		std::string expectedAfterStart; // The screens after the quick start's frame.
		std::string expectedAfterWait;  // And after the next frame, with no input of its own.
	};

	// In the start dungeon M (no travel from an interior) and R (no camping there) refuse in a pop-up, as V shows the
	// status there.
	const std::string world = "GameWorld scene map";
	const std::string popUp = "GameWorld,GameWorldTextPopUp scene map";
	const Case cases[] = {
		{ "V", []() { TestKit::pushKeyPress(SDLK_v); }, world, popUp },
		{ "M", []() { TestKit::pushKeyPress(SDLK_m); }, world, popUp },
		{ "N", []() { TestKit::pushKeyPress(SDLK_n); }, world, "Automap map" },
		{ "Tab", []() { TestKit::pushKeyPress(SDLK_TAB); }, world, "Character map" },
		{ "L", []() { TestKit::pushKeyPress(SDLK_l); }, world, "Logbook map" },
		{ "R", []() { TestKit::pushKeyPress(SDLK_r); }, world, popUp },
		{ "Escape", []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, world, "PauseMenu map" },
		{ "status button", [this]() { this->click(Int2(190, 160)); }, world, popUp },
	};
	constexpr int caseCount = static_cast<int>(std::size(cases));

	std::vector<std::string> shown;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(caseCount * 2 + 1, this->clock.makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame > 1)
			                                  {
				                                  shown.push_back(this->describeScreens());
			                                  }

			                                  const int caseIndex = (frame - 1) / 2;
			                                  if ((caseIndex < caseCount) && (((frame - 1) % 2) == 0))
			                                  {
				                                  // Back to the main menu as the pause menu's New goes there, the last game cleared.
				                                  PauseMenuUiController::onNewGameButtonSelected(this->game());
				                                  this->game().handleContextChanges();
				                                  TestKit::pushKeyPress(SDLK_f);
				                                  cases[caseIndex].input();
			                                  }
		                                  });
	    });

	ASSERT_EQ(static_cast<int>(shown.size()), caseCount * 2) << log;
	for (int i = 0; i < caseCount; i++)
	{
		EXPECT_EQ(shown[i * 2], cases[i].expectedAfterStart) << cases[i].name;
		EXPECT_EQ(shown[(i * 2) + 1], cases[i].expectedAfterWait) << cases[i].name;
	}

	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

// The frame's scene is drawn only while a map is loaded, as the world is ticked only then: a game world screen whose
// map has gone (cleared under it) draws its interface over no scene.
TEST_F(QuickStartedLoopTest, TheRenderStageDrawsNoSceneWithoutAMap)
{
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFrames(3, this->clock.makeHost(),
		                           [&](int frame, FrameStage stage)
		                           {
			                           if ((frame == 1) && (stage == FrameStage::Input))
			                           {
				                           TestKit::selectStartDungeon(this->game());
			                           }
			                           else if ((frame == 3) && (stage == FrameStage::LateTick))
			                           {
				                           this->game().gameState.clearPlayState();
			                           }
		                           });
	    });

	ASSERT_EQ(this->booted.backend->frames.size(), 3u) << log;
	EXPECT_TRUE(this->game().shouldRenderScene);
	EXPECT_FALSE(this->hasMap());
	const TestKit::RecordingRenderBackend::FrameRecord &withMap = this->booted.backend->frames[1];
	const TestKit::RecordingRenderBackend::FrameRecord &withoutMap = this->booted.backend->frames[2];
	EXPECT_GT(withMap.drawCallCount, 0);
	EXPECT_GT(withMap.cameraFovY, 0.0);
	EXPECT_EQ(withoutMap.drawCallCount, 0);
	EXPECT_EQ(withoutMap.cameraFovY, 0.0);
	EXPECT_GT(withoutMap.uiElementCount, 0);
}

namespace
{
	// What the player meets at a stop of a walk through a city's gate.
	struct GateWalkStop
	{
		MapType mapType = MapType::None;
		std::string place; // Province and location.
		Double2 feet;      // X and Z.
	};

	// A gate of the template's north wall (row 0) faces the level's +X inward, one of its west wall (column 0) +Z: the
	// level's X runs down the template's rows and its Z along the columns.
	Double2 getGateInward(const Int2 &gate)
	{
		return (gate.y == 0) ? Double2(1.0, 0.0) : Double2(0.0, 1.0);
	}

	GateWalkStop makeGateWalkStop(const Game &game)
	{
		const GameState &gameState = game.gameState;
		const Double3 feet = game.player.getFeetPosition();
		return { gameState.getActiveMapDef().getMapType(),
			     std::to_string(gameState.getProvinceIndex()) + " " + gameState.getLocationDefinition().getName(),
			     Double2(feet.x, feet.z) };
	}

	// Walks the player of the running game world with W held until a wall stops it, then clicks the middle of the scene,
	// as a player goes up to a gate and opens it.
	class GateWalker
	{
	private:
		Game &game;
		TestKit::FakeInputState &input;
		std::optional<Double3> lastFeet;
		int frames = 0;

	public:
		static constexpr int MAX_WALK_FRAMES = 600;
		static constexpr double STOPPED_STEP = 1e-4; // Voxels a frame; a walking player makes hundreds of times that.

		GateWalker(Game &game, TestKit::FakeInputState &input) : game(game), input(input) {}

		// The player standing still with its feet at (X, Z), facing the direction (X, Z), W held from now on.
		void start(const Double2 &feet, const Double2 &direction)
		{
			Player &player = this->game.player;
			player.setFeetPosition(Double3(feet.x, this->game.gameState.getActiveCeilingScale(), feet.y));
			player.setPhysicsVelocity(Double3::Zero);
			player.yaw = std::atan2(direction.x, direction.y) * Constants::RAD_TO_DEG;
			player.pitch = 0.0;
			player.updateCameraFrame();
			this->input.keysDown = { SDL_SCANCODE_W };
			this->lastFeet.reset();
			this->frames = 0;
		}

		// One input stage: true once the player has stopped (or the frames have run out) and the click is made.
		bool step()
		{
			const Double3 feet = this->game.player.getFeetPosition();
			const bool stopped = this->lastFeet.has_value() && (std::abs(feet.x - this->lastFeet->x) < STOPPED_STEP) &&
			                     (std::abs(feet.z - this->lastFeet->z) < STOPPED_STEP);
			this->lastFeet = feet;
			this->frames++;
			if (!stopped && (this->frames < MAX_WALK_FRAMES))
			{
				return false;
			}

			this->input.keysDown.clear();
			const Int2 sceneMiddle = TestKit::getWindowPoint(this->game.window, Int2(160, 73));
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, sceneMiddle);
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, sceneMiddle);
			return true;
		}
	};
} // namespace

// Every kind of city has gates in its walls. Quick-started into one, the player walks up to a gate from inside and
// clicks it: the frame loop takes the player into the wilderness around the same city, standing just outside the
// gate. Walking back into the gate from there and clicking it leads into the city again, at its start point. Then the
// pause menu's New leads back to the main menu for the next city. No error line on the way.
TEST(GameLoopCityGateTest, ThePlayerWalksOutOfEveryKindOfCityThroughAGateAndBackIn)
{
	TestKit::BootedGame booted;
	std::string error;
	ASSERT_TRUE(TestKit::CompleteInstallation::add(booted.folders.installation, &error)) << error;
	bool started = false;
	const std::string bootLog = TestKit::captureStderr([&]() { started = booted.boot(false, &error); });
	ASSERT_TRUE(started) << error << bootLog;

	// Gates as (column, row) of the template, in the north or the west wall.
	using TestKit::QuickStartPlaces::CityGates;
	const struct
	{
		const char *city;
		Int2 gate;
	} walks[] = { { MainMenuUiModel::ImperialMIF, CityGates[0] },
		          { MainMenuUiModel::RandomCity, CityGates[1] },
		          { MainMenuUiModel::RandomTown, CityGates[0] },
		          { MainMenuUiModel::RandomVillage, CityGates[1] } };
	constexpr int walkCount = static_cast<int>(std::size(walks));

	struct Stops
	{
		GateWalkStop city, outside, back;
	};

	std::vector<Stops> stops(walkCount);
	Game &game = *booted.game;
	TestKit::FakeInputState input;
	game.inputManager.setStateSource(input.makeSource());
	GateWalker walker(game, input);
	int walkIndex = 0, step = 0;
	TestKit::FakeFrameClock clock;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    booted.runFrames(walkCount * ((GateWalker::MAX_WALK_FRAMES * 2) + 5), clock.makeHost(),
		                     [&](int, FrameStage stage)
		                     {
			                     if ((stage != FrameStage::Input) || (walkIndex >= walkCount))
			                     {
				                     return;
			                     }

			                     const Int2 &gate = walks[walkIndex].gate;
			                     const Double2 inward = getGateInward(gate);
			                     Stops &walkStops = stops[walkIndex];
			                     switch (step++)
			                     {
			                     case 0:
				                     if (walkIndex == 0)
				                     {
					                     game.setNextContext(MainMenuUI::ContextName);
					                     game.handleContextChanges();
				                     }

				                     game.random.init(static_cast<uint32_t>(walkIndex));
				                     MainMenuUiController::onQuickStartButtonSelected(
				                         game, MainMenuUiModel::TestType_City, 0, walks[walkIndex].city, std::nullopt,
				                         DovraWeatherType::Clear, MapType::City,
				                         [walkIndex]() { return std::optional<uint32_t>(walkIndex); });
				                     break;
			                     case 1:
				                     // In the voxel inside the gate, facing it.
				                     walkStops.city = makeGateWalkStop(game);
				                     walker.start(Double2(gate.y + 0.5, gate.x + 0.5) + inward, -inward);
				                     break;
			                     case 2:
			                     case 4:
				                     if (!walker.step())
				                     {
					                     step--; // Still walking.
				                     }

				                     break;
			                     case 3:
				                     walkStops.outside = makeGateWalkStop(game);
				                     walker.start(walkStops.outside.feet, inward);
				                     break;
			                     case 5:
				                     walkStops.back = makeGateWalkStop(game);
				                     game.setNextContext(PauseMenuUI::ContextName);
				                     break;
			                     default:
				                     PauseMenuUI::onNewGameButtonSelected(MouseButtonType::Left);
				                     walkIndex++;
				                     step = 0;
				                     if (walkIndex == walkCount)
				                     {
					                     TestKit::pushQuitEvent();
				                     }
			                     }
		                     });
	    });

	ASSERT_EQ(walkIndex, walkCount) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	const Double2 cityStart(TestKit::QuickStartPlaces::CityStart.y, TestKit::QuickStartPlaces::CityStart.x);
	constexpr double wildOffset = MapLogic::CITY_WILD_CHUNK_OFFSET * Chunk::WIDTH;
	for (int i = 0; i < walkCount; i++)
	{
		SCOPED_TRACE(walks[i].city);
		const Stops &walkStops = stops[i];
		ASSERT_EQ(walkStops.city.mapType, MapType::City);

		// Just outside the gate, in the wilderness of the same place.
		const Int2 &gate = walks[i].gate;
		const Double2 outside = Double2(gate.y + wildOffset + 0.5, gate.x + wildOffset + 0.5) - getGateInward(gate);
		EXPECT_EQ(walkStops.outside.mapType, MapType::Wilderness);
		EXPECT_EQ(walkStops.outside.place, walkStops.city.place);
		EXPECT_EQ(walkStops.outside.feet.x, outside.x);
		EXPECT_EQ(walkStops.outside.feet.y, outside.y);

		// Back in the city, at its start.
		EXPECT_EQ(walkStops.back.mapType, MapType::City);
		EXPECT_EQ(walkStops.back.place, walkStops.city.place);
		EXPECT_EQ(walkStops.back.feet.x, cityStart.x);
		EXPECT_EQ(walkStops.back.feet.y, cityStart.y);
	}
}

namespace
{
	// From the main menu, the quick start into a random village (seed 1): its template holds the equipment store and the
	// taverns by the start point.
	void quickStartTheVillage(Game &game)
	{
		game.random.init(1);
		MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomVillage,
		                                                 std::nullopt, DovraWeatherType::Clear, MapType::City,
		                                                 []() { return std::optional<uint32_t>(1); });
	}

	// What a jump's click on an entrance's top led to.
	struct EntranceVisit
	{
		MapType entered = MapType::None;
		MapType left = MapType::None;
		Double2 feet; // X and Z after leaving.
		DovraVoxelType returnVoxelType = DovraVoxelType::Wall;
		DovraVoxelType returnFloorType = DovraVoxelType::None; // Of the voxel under it.
		double eyeOverTop = 0.0;                               // When clicking.
	};

	// The village's right tavern has water beside it, on the side away from the store.
	class QuickStartedWaterfrontLoopTest : public QuickStartedLoopTest
	{
	protected:
		void changeInstallation() override
		{
			const Int2 &tavern = TestKit::QuickStartPlaces::CityTavernEntrances[1];
			TestKit::QuickStartPlaces::addCityWater(this->booted.folders.installation, { Int2(tavern.x + 1, tavern.y) });
		}
	};
} // namespace

// The city templates' walls are one voxel tall, lower than a jumping player's eye. Jumping in front of the equipment
// store's entrance and clicking its top leads into the store without an error line; its way out leads back out beside
// the entrance, to the open voxel with a floor nearest the jump: in front of the clicked voxel, also when the player
// stood nearer the entrance's other voxel beside it, and past the water beside the right tavern's entrance to the
// ground beside it.
TEST_F(QuickStartedWaterfrontLoopTest, AnEntranceClickedOnItsTopFromAJumpIsLeftBesideIt)
{
	// The level's X runs down the template's rows and its Z along the columns: the store's entrance is at X 0, Z 89 and
	// 90, with the taverns' entrances at X 1, Z 88 and 91 on either side of the two open voxels before it; the water is
	// at X 1, Z 92.
	const Int2 &store = TestKit::QuickStartPlaces::CityEquipmentStoreEntrance;
	const Int2 &tavern = TestKit::QuickStartPlaces::CityTavernEntrances[1];
	const struct
	{
		const char *name;
		Double2 feet;       // Where the jump starts (X, Z).
		Double2 topPoint;   // The clicked point of the entrance's top (X, Z).
		Int2 expectedVoxel; // Where the player comes back out (X, Z).
	} cases[] = { { "in front", Double2(store.y + 1.5, store.x + 1.5), Double2(store.y + 0.5, store.x + 1.5),
		            Int2(store.y + 1, store.x + 1) },
		          { "nearer the other voxel", Double2(store.y + 1.25, store.x + 1.75), Double2(store.y + 0.7, store.x + 0.6),
		            Int2(store.y + 1, store.x) },
		          // Nearest the jump lies the voxel over the water.
		          { "beside the water", Double2(tavern.y + 1.4, tavern.x + 1.9), Double2(tavern.y + 0.6, tavern.x + 0.8),
		            Int2(tavern.y + 1, tavern.x) } };
	constexpr int caseCount = static_cast<int>(std::size(cases));
	constexpr int maxJumpFrames = 60;
	constexpr int maxWaitFrames = 5;

	Game &game = this->game();
	TestKit::FakeInputState &input = this->input;
	std::vector<EntranceVisit> visits(caseCount);
	int caseIndex = 0, step = 0, jumpFrames = 0, waitFrames = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(
		        caseCount * (maxJumpFrames + maxWaitFrames + 3) + 2, this->clock.makeHost(),
		        [&](int frame)
		        {
			        if (frame == 1)
			        {
				        game.setNextContext(MainMenuUI::ContextName);
				        game.handleContextChanges();
				        quickStartTheVillage(game);
				        return;
			        }

			        if (caseIndex >= caseCount)
			        {
				        return;
			        }

			        const double ceilingScale = game.gameState.getActiveCeilingScale();
			        const double top = 2.0 * ceilingScale; // Of a wall on the ground.
			        EntranceVisit &visit = visits[caseIndex];
			        Player &player = game.player;
			        switch (step)
			        {
			        case 0:
				        // Standing, Space held: the player jumps once on the ground.
				        player.setFeetPosition(Double3(cases[caseIndex].feet.x, ceilingScale, cases[caseIndex].feet.y));
				        player.setPhysicsVelocity(Double3::Zero);
				        input.keysDown = { SDL_SCANCODE_SPACE };
				        jumpFrames = 0;
				        waitFrames = 0;
				        step++;
				        break;
			        case 1:
				        // Clicked once the eye is well over the entrance's top.
				        if ((player.getEyePosition().y < (top + 0.1)) && (++jumpFrames < maxJumpFrames))
				        {
					        break;
				        }

				        input.keysDown.clear();
				        visit.eyeOverTop = player.getEyePosition().y - top;
				        TestKit::clickWorldPoint(game, Double3(cases[caseIndex].topPoint.x, top - 0.01, cases[caseIndex].topPoint.y));
				        step++;
				        break;
			        case 2:
				        visit.entered = game.gameState.getActiveMapDef().getMapType();
				        TestKit::clickWorldPoint(game, Double3(TestKit::StaticNpcHall::WAY_OUT.x + 0.25, player.getEyePosition().y,
				                                               TestKit::StaticNpcHall::WAY_OUT.y + 0.5));
				        step++;
				        break;
			        default:
			        {
				        // The click may be heard a frame late, behind the event the entering click's frame left waiting.
				        visit.left = game.gameState.getActiveMapDef().getMapType();
				        if ((visit.left == MapType::Interior) && (++waitFrames < maxWaitFrames))
				        {
					        break;
				        }

				        const Double3 feet = player.getFeetPosition();
				        visit.feet = Double2(feet.x, feet.z);
				        const CoordInt3 voxel = VoxelUtils::worldVoxelToCoord(
				            Int3(static_cast<int>(std::floor(feet.x)), 1, static_cast<int>(std::floor(feet.z))));
				        const VoxelChunk &chunk = game.sceneManager.voxelChunkManager.getChunkAtPosition(voxel.chunk);
				        visit.returnVoxelType = chunk.getTraitsDef(chunk.getTraitsDefID(voxel.voxel.x, voxel.voxel.y, voxel.voxel.z)).type;
				        visit.returnFloorType = chunk.getTraitsDef(chunk.getTraitsDefID(voxel.voxel.x, 0, voxel.voxel.z)).type;
				        caseIndex++;
				        step = 0;
				        if (caseIndex == caseCount)
				        {
					        TestKit::pushQuitEvent();
				        }
			        }
			        }
		        });
	    });

	ASSERT_EQ(caseIndex, caseCount) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	for (int i = 0; i < caseCount; i++)
	{
		SCOPED_TRACE(cases[i].name);
		const EntranceVisit &visit = visits[i];
		EXPECT_GT(visit.eyeOverTop, 0.0);
		EXPECT_EQ(visit.entered, MapType::Interior);
		EXPECT_EQ(visit.left, MapType::City);
		EXPECT_EQ(visit.feet.x, cases[i].expectedVoxel.x + 0.5);
		EXPECT_EQ(visit.feet.y, cases[i].expectedVoxel.y + 0.5);
		EXPECT_EQ(visit.returnVoxelType, DovraVoxelType::None);
		EXPECT_EQ(visit.returnFloorType, DovraVoxelType::Floor);
	}
}

namespace
{
	// The text of the active text box of the name; empty when none is shown.
	std::string getShownText(const Game &game, const char *textBoxName)
	{
		const UiManager &uiManager = game.uiManager;
		const int id = uiManager.getElementByName(textBoxName);
		return ((id >= 0) && uiManager.getElement(id).active) ? uiManager.getTextBox(id).text : std::string();
	}
} // namespace

// A player reads names, not the kit's placeholders: V in the start dungeon shows its name on the status pop-up's first
// line; in a village, a right click on the equipment store's entrance and on each tavern's beside it names the
// building; and inside the store, a click on its keeper heads the conversation with the store's name.
TEST_F(QuickStartedLoopTest, ThePlayerReadsTheNamesOfTheStartDungeonAndTheVillagesBuildings)
{
	struct Read
	{
		const char *what;
		std::string text;
	};

	const Int2 &store = TestKit::QuickStartPlaces::CityEquipmentStoreEntrance;
	const Int2(&taverns)[2] = TestKit::QuickStartPlaces::CityTavernEntrances;
	constexpr int maxWaitFrames = 5;
	Game &game = this->game();
	std::vector<Read> reads;
	std::string dungeonName;
	int step = 0, waitFrames = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(
		        20, this->clock.makeHost(),
		        [&](int)
		        {
			        // Points of the entrances' faces toward the player at the village's start, half way up the ground's wall
			        // (level X is the template's row, Z its column).
			        const double middle = game.player.getFeetPosition().y + 0.5;
			        const Double3 storeFace(store.y + 0.99, middle, store.x + 0.5);
			        const Double3 tavernFaces[] = { Double3(taverns[0].y + 0.5, middle, taverns[0].x + 0.99),
				                                    Double3(taverns[1].y + 0.5, middle, taverns[1].x + 0.01) };
			        switch (step)
			        {
			        case 0:
				        TestKit::selectStartDungeon(game);
				        break;
			        case 1:
				        dungeonName = game.gameState.getLocationInstance().getName(game.gameState.getLocationDefinition());
				        TestKit::pushKeyPress(SDLK_v);
				        break;
			        case 2:
				        reads.push_back({ "the status pop-up", getShownText(game, GameWorldUI::TextPopUpTextBoxName) });
				        TestKit::pushKeyPress(SDLK_ESCAPE);
				        break;
			        case 3:
				        PauseMenuUiController::onNewGameButtonSelected(game);
				        game.handleContextChanges();
				        quickStartTheVillage(game);
				        break;
			        case 4:
				        TestKit::clickWorldPoint(game, storeFace, SDL_BUTTON_RIGHT);
				        break;
			        case 5:
				        reads.push_back({ "the store's entrance", getShownText(game, GameWorldUI::ActionTextBoxName) });
				        TestKit::clickWorldPoint(game, tavernFaces[0], SDL_BUTTON_RIGHT);
				        break;
			        case 6:
				        reads.push_back({ "the first tavern's entrance", getShownText(game, GameWorldUI::ActionTextBoxName) });
				        TestKit::clickWorldPoint(game, tavernFaces[1], SDL_BUTTON_RIGHT);
				        break;
			        case 7:
				        reads.push_back({ "the second tavern's entrance", getShownText(game, GameWorldUI::ActionTextBoxName) });
				        TestKit::clickWorldPoint(game, storeFace);
				        break;
			        case 8:
				        // The click may be heard a frame late.
				        if ((game.gameState.getActiveMapDef().getMapType() != MapType::Interior) && (++waitFrames < maxWaitFrames))
				        {
					        return;
				        }

				        break;
			        case 9:
				        // The hall's people stand in it from the frame after the entering one.
				        TestKit::clickWorldPoint(game, Double3(TestKit::StaticNpcHall::SHOPKEEPER.x, game.player.getFeetPosition().y + 0.3,
				                                               TestKit::StaticNpcHall::SHOPKEEPER.y));
				        break;
			        case 10:
				        reads.push_back(
				            { "the store's keeper", getShownText(game, GameWorldUiController::ShopkeeperBackgroundTitleTextBoxName) });
				        TestKit::pushQuitEvent();
				        break;
			        default:
				        return;
			        }

			        step++;
		        });
	    });

	ASSERT_EQ(step, 11) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	ASSERT_EQ(reads.size(), 5u);

	// The pop-up's first line names the dungeon, in words.
	const std::string firstLine = reads[0].text.substr(0, reads[0].text.find('\n'));
	EXPECT_NE(firstLine.find(dungeonName), std::string::npos) << reads[0].text;
	EXPECT_EQ(TestKit::findNameFault(dungeonName), "") << reads[0].what;
	for (size_t i = 1; i < reads.size(); i++)
	{
		EXPECT_EQ(TestKit::findNameFault(reads[i].text), "") << reads[i].what;
	}

	// Each entrance its own building's name, which the store's keeper shows too.
	EXPECT_EQ(std::set<std::string>({ reads[1].text, reads[2].text, reads[3].text }).size(), 3u)
	    << reads[1].text << ", " << reads[2].text << ", " << reads[3].text;
	EXPECT_EQ(reads[4].text, reads[1].text);
}

// A level gained in the start dungeon: the pop-up's close (a click, with Escape in the same frame) opens the level-up
// screen, under which the world stands still, as under every other screen: the clock keeps its time, and experience a
// kill there would have brought (given by hand) raises no level until the game world is back. Every point given with a
// burst of clicks and Done, the world moves again, the next level's pop-up opens, and its close opens the level-up
// screen anew. Nothing ends the game, and no error line is written.
TEST_F(QuickStartedLoopTest, TheWorldWaitsUnderTheLevelUpScreen)
{
	Game &game = this->game();
	Player &player = game.player;
	// The experience that reaches the level.
	const auto getExperienceOfLevel = [&player](int level)
	{
		const int cap = CharacterClassLibrary::getInstance().getDefinition(player.classID).initialExperienceCap;
		return static_cast<int>(DovraLevelUpUtils::getExperienceThreshold(level - 1, cap).value_or(0));
	};

	const Int2 popUpPoint(160, 100);
	const Int2 strengthUp(42, 52);
	const Int2 done(26, 188);
	const auto getSeconds = [&game]()
	{
		const Clock &clock = game.gameState.getClock();
		return (clock.hours * 3600.0) + (clock.minutes * 60.0) + clock.seconds + clock.currentSecond;
	};

	std::vector<std::string> shown;
	double levelUpSeconds = 0.0;
	std::vector<double> secondsUnderLevelUp;
	int levelUnderLevelUp = 0;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(10, this->clock.makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame > 1)
			                                  {
				                                  shown.push_back(this->describeScreens());
			                                  }

			                                  switch (frame)
			                                  {
			                                  case 1:
				                                  TestKit::selectStartDungeon(game);
				                                  break;
			                                  case 2:
				                                  player.experience = getExperienceOfLevel(2);
				                                  break;
			                                  case 3:
				                                  this->click(popUpPoint);
				                                  TestKit::pushKeyPress(SDLK_ESCAPE); // Done with points left: the points-left pop-up.
				                                  break;
			                                  case 4:
				                                  levelUpSeconds = getSeconds();
				                                  player.experience = getExperienceOfLevel(3);
				                                  TestKit::pushKeyPress(SDLK_ESCAPE);
				                                  break;
			                                  case 5:
			                                  case 6:
				                                  secondsUnderLevelUp.push_back(getSeconds());
				                                  levelUnderLevelUp = player.level;
				                                  break;
			                                  case 7:
				                                  if (game.charLevelUpState != nullptr)
				                                  {
					                                  for (int i = 0; i < game.charLevelUpState->bonusPoints; i++)
					                                  {
						                                  this->click(strengthUp);
					                                  }
				                                  }

				                                  this->click(done);
				                                  break;
			                                  case 8:
				                                  this->click(popUpPoint);
				                                  break;
			                                  default:
				                                  break;
			                                  }
		                                  });
	    });

	const std::vector<std::string> expected = { "GameWorld scene map",
		                                        "GameWorld,GameWorldTextPopUp scene map",
		                                        "LevelUp,LevelUpRemainingPointsPopUp map",
		                                        "LevelUp map",
		                                        "LevelUp map",
		                                        "LevelUp map",
		                                        "GameWorld,GameWorldTextPopUp scene map",
		                                        "LevelUp map",
		                                        "LevelUp map" };
	EXPECT_EQ(shown, expected) << log;
	EXPECT_EQ(secondsUnderLevelUp, std::vector<double>(2, levelUpSeconds));
	EXPECT_EQ(levelUnderLevelUp, 2);
	EXPECT_EQ(player.level, 3);
	EXPECT_NE(game.charLevelUpState, nullptr);
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

namespace
{
	// What the shop's gold line showed after a frame of shopping.
	struct GoldLineRead
	{
		const char *what;
		bool shown = false;
		std::string text;
		int gold = 0; // The player's.
	};

	GoldLineRead readGoldLine(const Game &game, const char *what)
	{
		const UiManager &uiManager = game.uiManager;
		const int id = uiManager.getElementByName(GameWorldUI::ConversationPlayerGoldTextBoxName);
		GoldLineRead read { what };
		read.shown = (id >= 0) && uiManager.getElement(id).active && !uiManager.getTextBox(id).dirty;
		read.text = (id >= 0) ? uiManager.getTextBox(id).text : std::string();
		read.gold = game.player.gold;
		return read;
	}

	// A left click at a point of the classic screen.
	void clickClassic(const Game &game, const Int2 &classicPoint)
	{
		const Int2 point = TestKit::getWindowPoint(game.window, classicPoint);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
	}

	// The middle of the open conversation list's first row.
	Int2 getFirstRowPoint(const Game &game)
	{
		const UiManager &uiManager = game.uiManager;
		const int listBoxID = uiManager.getElementByName(GameWorldUI::ConversationListBoxName);
		return (listBoxID >= 0) ? uiManager.getListBoxItemGlobalRect(listBoxID, 0).getCenter() : Int2(-1, -1);
	}
} // namespace

// A player shops in the village's equipment store and one of its taverns, clicks at a time: two purchases in one frame
// (the first weapon, a click that closes the pop-up, B, W and the weapon again), then a sale, then a drink, then a room. After
// each frame the shop's gold line is on the screen with the gold the player has then.
TEST_F(QuickStartedLoopTest, TheShopsGoldLineShowsTheGoldAfterEveryPurchaseSaleDrinkAndRoom)
{
	constexpr int startGold = 1000;
	constexpr int maxWaitFrames = 5;
	const Int2 &store = TestKit::QuickStartPlaces::CityEquipmentStoreEntrance;
	const Int2 &tavern = TestKit::QuickStartPlaces::CityTavernEntrances[0];
	const Int2 anywhere(160, 100);
	Game &game = this->game();
	std::vector<GoldLineRead> reads;
	std::string title;
	int step = 0, waitFrames = 0;
	Int2 firstRow;

	// Into a building of the village by its entrance's face and to its keeper, a step a frame; true once the keeper talks.
	auto visit = [&](int firstStep, const Double3 &face)
	{
		switch (step - firstStep)
		{
		case 0:
			// From the main menu: the first screen's, or the pause menu's New.
			if (this->hasMap())
			{
				PauseMenuUiController::onNewGameButtonSelected(game);
			}
			else
			{
				game.setNextContext(MainMenuUI::ContextName);
			}

			game.handleContextChanges();
			quickStartTheVillage(game);
			break;
		case 1:
			TestKit::clickWorldPoint(game, Double3(face.x, game.player.getFeetPosition().y + 0.5, face.z));
			break;
		case 2:
			// The click may be heard a frame late.
			if ((game.gameState.getActiveMapDef().getMapType() != MapType::Interior) && (++waitFrames < maxWaitFrames))
			{
				return false;
			}

			waitFrames = 0;
			break;
		case 3:
			TestKit::clickWorldPoint(game, Double3(TestKit::StaticNpcHall::SHOPKEEPER.x, game.player.getFeetPosition().y + 0.3,
			                                       TestKit::StaticNpcHall::SHOPKEEPER.y));
			break;
		default:
			return true;
		}

		step++;
		return false;
	};

	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(30, this->clock.makeHost(),
		                                  [&](int)
		                                  {
			                                  constexpr int storeFirstStep = 0, tavernFirstStep = 9;
			                                  if ((step < storeFirstStep + 4) &&
			                                      !visit(storeFirstStep, Double3(store.y + 0.99, 0.0, store.x + 0.5)))
			                                  {
				                                  return;
			                                  }

			                                  if ((step >= tavernFirstStep) && (step < tavernFirstStep + 4) &&
			                                      !visit(tavernFirstStep, Double3(tavern.y + 0.5, 0.0, tavern.x + 0.99)))
			                                  {
				                                  return;
			                                  }

			                                  switch (step)
			                                  {
			                                  case 4:
				                                  title = getShownText(game, GameWorldUI::ConversationTitleTextBoxName);
				                                  game.player.gold = startGold;
				                                  TestKit::pushKeyPress(SDLK_b);
				                                  TestKit::pushKeyPress(SDLK_w);
				                                  break;
			                                  case 5:
				                                  firstRow = getFirstRowPoint(game);
				                                  clickClassic(game, firstRow);
				                                  clickClassic(game, anywhere);
				                                  TestKit::pushKeyPress(SDLK_b);
				                                  TestKit::pushKeyPress(SDLK_w);
				                                  clickClassic(game, firstRow);
				                                  break;
			                                  case 6:
				                                  reads.push_back(readGoldLine(game, "two purchases"));
				                                  clickClassic(game, anywhere);
				                                  TestKit::pushKeyPress(SDLK_s);
				                                  break;
			                                  case 7:
				                                  clickClassic(game, getFirstRowPoint(game));
				                                  break;
			                                  case 8:
				                                  reads.push_back(readGoldLine(game, "a sale"));
				                                  TestKit::pushKeyPress(SDLK_ESCAPE); // The pop-up.
				                                  TestKit::pushKeyPress(SDLK_ESCAPE); // The conversation.
				                                  break;
			                                  case 13:
				                                  title += ", " + getShownText(game, GameWorldUI::ConversationTitleTextBoxName);
				                                  TestKit::pushKeyPress(SDLK_b);
				                                  break;
			                                  case 14:
				                                  clickClassic(game, getFirstRowPoint(game));
				                                  break;
			                                  case 15:
				                                  reads.push_back(readGoldLine(game, "a drink"));
				                                  clickClassic(game, anywhere);
				                                  TestKit::pushKeyPress(SDLK_g);
				                                  break;
			                                  case 16:
				                                  clickClassic(game, getFirstRowPoint(game));
				                                  break;
			                                  case 17:
				                                  reads.push_back(readGoldLine(game, "a room"));
				                                  TestKit::pushQuitEvent();
				                                  break;
			                                  default:
				                                  return;
			                                  }

			                                  step++;
		                                  });
	    });

	ASSERT_EQ(step, 18) << title << "\n" << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	ASSERT_EQ(reads.size(), 4u);

	// Two of the first weapon bought, then an item sold, a drink and a room bought: the gold changed every time.
	const std::vector<int> weaponIDs =
	    ItemLibrary::getInstance().getDefinitionIDsIf([](const ItemDefinition &def) { return def.type == ItemType::Weapon; });
	ASSERT_FALSE(weaponIDs.empty());
	EXPECT_EQ(reads[0].gold, startGold - (2 * ItemLibrary::getInstance().getDefinition(weaponIDs[0]).getGoldValue()));
	EXPECT_GT(reads[1].gold, reads[0].gold);
	EXPECT_LT(reads[2].gold, reads[1].gold);
	EXPECT_LT(reads[3].gold, reads[2].gold);

	const std::string &label = BinaryAssetLibrary::getInstance().getExeData().services.playerGoldRemaining;
	for (const GoldLineRead &read : reads)
	{
		EXPECT_TRUE(read.shown) << read.what;
		EXPECT_EQ(read.text, label + std::to_string(read.gold)) << read.what;
	}
}
