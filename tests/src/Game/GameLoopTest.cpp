#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/GameWorldUiView.h"
#include "kit/BootedGame.h"
#include "kit/BootedGameTest.h"
#include "kit/FakeInputState.h"
#include "kit/QuickStartGame.h"
#include "kit/QuickStartPlaces.h"
#include "kit/TestPatterns.h"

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
