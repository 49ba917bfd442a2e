#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SDL_events.h"
#include "SDL_keyboard.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/DovraEncounterUtils.h"
#include "Game/FrameStage.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiState.h"
#include "Player/Player.h"
#include "UI/UiManager.h"
#include "kit/BootedGame.h"
#include "kit/CompleteInstallation.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/QuickStartGame.h"
#include "kit/TestPatterns.h"

namespace
{
	const ExeDataCamping &getCamping()
	{
		return BinaryAssetLibrary::getInstance().getExeData().camping;
	}

	void pushText(const char *text)
	{
		SDL_Event event = {};
		event.type = SDL_TEXTINPUT;
		std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
		TestKit::pushEvent(event);
	}

	// R opens camping, C asks for the hours, which are typed and accepted: all in one frame.
	void pushRestHours(const char *hours)
	{
		TestKit::pushKeyPress(SDLK_r);
		TestKit::pushKeyPress(SDLK_c);
		pushText(hours);
		TestKit::pushKeyPress(SDLK_RETURN);
	}

	// What a frame draws, read as its tick begins: its interface is made in its input stage, before the world's tick.
	struct Shown
	{
		std::string topMost; // The top-most context but "Global".
		bool resting = false;
		bool hoursActive = false;
		bool hoursDrawn = false;
		std::string popUpText; // While the text pop-up shows.
	};

	// A step of the player's: its events go into one frame, and it is over with the first frame from that one on that
	// draws what `until` waits for. That frame shows the top-most context, the rest (and with it the hours text shown
	// and drawn) and, when given, the text pop-up's text.
	struct Step
	{
		const char *name;
		std::function<void()> input;
		std::function<bool(const Shown &)> until;
		const char *topMost;
		bool resting;
		std::string popUpText;
	};

	bool isRestShown(const Shown &shown)
	{
		return shown.resting && shown.hoursDrawn;
	}

	bool anyFrame(const Shown &)
	{
		return true;
	}

	bool showsTextPopUp(const Shown &shown)
	{
		return shown.topMost == GameWorldUI::TextPopUpContextName;
	}

	bool showsWorld(const Shown &shown)
	{
		return shown.topMost == GameWorldUI::ContextName;
	}

	// The game booted over the complete synthetic installation, quick-started into the start dungeon in its first frame;
	// each frame is a slow one of 1/15 s, so that an hour of rest passes in a few frames.
	class GameWorldRestLoopTest : public testing::Test
	{
	protected:
		static constexpr int SETTLE_FRAMES = 8; // For the player to land in the dungeon before camping.
		static constexpr int MAX_STEP_FRAMES = 100;
		static constexpr int64_t FRAME_NANOSECONDS = 66666666;

		TestKit::BootedGame booted;
		TestKit::FakeInputState input;
		TestKit::FakeFrameClock clock;

		// Lets a test change the installation first.
		virtual void beforeBoot(TestKit::SyntheticInstallation &) {}

		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(this->booted.folders.installation, &error)) << error;
			this->beforeBoot(this->booted.folders.installation);
			bool started = false;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			this->game().inputManager.setStateSource(this->input.makeSource());
		}

		Game &game() { return *this->booted.game; }

		Shown observe()
		{
			const UiManager &uiManager = this->game().uiManager;
			Shown shown;
			shown.topMost = uiManager.getContext(uiManager.getTopMostActiveContext()).name;
			shown.resting = this->game().gameState.isResting();
			const int hoursID = uiManager.getElementByName(GameWorldUI::CampingHoursTextBoxName);
			if (hoursID >= 0)
			{
				shown.hoursActive = uiManager.getElement(hoursID).active;
				const int textureID = uiManager.getTextBox(hoursID).textureID;
				for (const RenderElement2D &element : uiManager.getRenderElements())
				{
					shown.hoursDrawn |= element.id == textureID;
				}
			}

			const int popUpContextID = uiManager.getContextByName(GameWorldUI::TextPopUpContextName);
			if ((popUpContextID >= 0) && uiManager.isContextActive(popUpContextID))
			{
				shown.popUpText = uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::TextPopUpTextBoxName));
			}

			return shown;
		}

		// Plays the steps after the quick start and the frames the player takes to land, and checks what each step's
		// last frame drew. Nothing is logged as an error.
		void play(const std::vector<Step> &steps)
		{
			std::vector<Shown> shownAtEnds;
			int stepIndex = -1;
			int stepFrames = 0;
			bool quit = false;
			const std::string log = TestKit::captureStderr(
			    [&]()
			    {
				    this->booted.runFrames(SETTLE_FRAMES + (static_cast<int>(steps.size()) * MAX_STEP_FRAMES), this->clock.makeHost(),
				                           [&](int frame, FrameStage stage)
				                           {
					                           if (stage == FrameStage::Input)
					                           {
						                           this->clock.now += FRAME_NANOSECONDS;
						                           if (frame == 1)
						                           {
							                           TestKit::selectStartDungeon(this->game());
						                           }

						                           return;
					                           }

					                           if ((stage != FrameStage::Tick) || quit || (frame < SETTLE_FRAMES))
					                           {
						                           return;
					                           }

					                           const Shown shown = this->observe();
					                           stepFrames++;
					                           if ((stepIndex >= 0) && !steps[stepIndex].until(shown))
					                           {
						                           if (stepFrames >= MAX_STEP_FRAMES)
						                           {
							                           ADD_FAILURE() << steps[stepIndex].name << ": waited too long, " << shown.topMost;
							                           quit = true;
							                           TestKit::pushQuitEvent();
						                           }

						                           return;
					                           }

					                           if (stepIndex >= 0)
					                           {
						                           shownAtEnds.push_back(shown);
					                           }

					                           // The next step's events wait in the queue for the next frame.
					                           stepIndex++;
					                           stepFrames = 0;
					                           if (stepIndex == static_cast<int>(steps.size()))
					                           {
						                           quit = true;
						                           TestKit::pushQuitEvent();
					                           }
					                           else if (steps[stepIndex].input)
					                           {
						                           steps[stepIndex].input();
					                           }
				                           });
			    });

			ASSERT_EQ(shownAtEnds.size(), steps.size()) << log;
			for (size_t i = 0; i < steps.size(); i++)
			{
				const Step &step = steps[i];
				const Shown &shown = shownAtEnds[i];
				SCOPED_TRACE(step.name);
				EXPECT_EQ(shown.topMost, step.topMost);
				EXPECT_EQ(shown.resting, step.resting);
				EXPECT_EQ(shown.hoursActive, step.resting);
				EXPECT_EQ(shown.hoursDrawn, step.resting);
				if (!step.popUpText.empty())
				{
					EXPECT_EQ(shown.popUpText, step.popUpText);
				}
			}

			EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
		}
	};

	// An encounter is sure to come to a player resting in a dungeon (and only then), and every entry of the encounter table
	// asks for twenty creatures: those whose tiles fall on open floor come, a few in the start dungeon's corridor.
	class GameWorldRestEncounterLoopTest : public GameWorldRestLoopTest
	{
	protected:
		void beforeBoot(TestKit::SyntheticInstallation &installation) override
		{
			std::vector<uint8_t> chances(13, 0);
			chances[DovraEncounterUtils::ZONE_MAIN_QUEST_DUNGEON + 5] = 100;
			chances[DovraEncounterUtils::ZONE_DUNGEON + 5] = 100;
			installation.exePlants[{ "Entities", "EnemyEncounterChances" }] = chances;

			std::vector<uint8_t> &entries = installation.exePlants[{ "Entities", "EnemyEncounterTable" }];
			ASSERT_EQ(entries.size(), static_cast<size_t>(DovraEncounterUtils::ENCOUNTER_ENTRY_COUNT * 3));
			for (size_t i = 0; i < entries.size(); i += 3)
			{
				entries[i] = 20; // The count.
			}
		}
	};
} // namespace

// The rest's hours text shows only while resting: however the rest ends (its hours run out, R, Escape, healing), the
// text is hidden and no longer drawn, also under the pop-up that tells the rest is over and under a pop-up that
// another event of the ending frame opens. A rest of hours is asked for by R, C, the hours and Return in one frame.
TEST_F(GameWorldRestLoopTest, TheHoursTextGoesWhenTheRestEnds)
{
	const char *const world = GameWorldUI::ContextName;
	const char *const textPopUp = GameWorldUI::TextPopUpContextName;
	const ExeDataCamping &camping = getCamping();
	Player &player = this->game().player;
	const std::vector<Step> steps = {
		{ "an hour's rest", []() { pushRestHours("1"); }, isRestShown, world, true, "" },
		{ "the hour passes", {}, showsTextPopUp, textPopUp, false, camping.doneRestingWakeUp },
		{ "the wake-up pop-up a frame later", {}, anyFrame, textPopUp, false, camping.doneRestingWakeUp },
		{ "the wake-up pop-up closed", []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, anyFrame, world, false, "" },
		{ "a rest of five hours", []() { pushRestHours("5"); }, isRestShown, world, true, "" },
		{ "R ends it and R again opens camping",
		  []()
		  {
		      TestKit::pushKeyPress(SDLK_r);
		      TestKit::pushKeyPress(SDLK_r);
		  },
		  anyFrame, GameWorldUI::CampModalContextName, false, "" },
		{ "camping closed", []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, showsWorld, world, false, "" },
		{ "a rest of five hours", []() { pushRestHours("5"); }, isRestShown, world, true, "" },
		{ "Escape ends it and V shows the status",
		  []()
		  {
		      TestKit::pushKeyPress(SDLK_ESCAPE);
		      TestKit::pushKeyPress(SDLK_v);
		  },
		  anyFrame, textPopUp, false, "" },
		{ "the status closed", []() { TestKit::pushKeyPress(SDLK_ESCAPE); }, showsWorld, world, false, "" },
		{ "a rest of five hours", []() { pushRestHours("5"); }, isRestShown, world, true, "" },
		{ "R ends it", []() { TestKit::pushKeyPress(SDLK_r); }, anyFrame, world, false, "" },
		{ "a rest until healed, a little hurt",
		  [&player]()
		  {
		      player.currentHealth = player.maxHealth - 1.0;
		      TestKit::pushKeyPress(SDLK_r);
		      TestKit::pushKeyPress(SDLK_u);
		  },
		  showsTextPopUp, textPopUp, false, camping.doneRestingHealed },
		{ "the healed pop-up a frame later", {}, anyFrame, textPopUp, false, camping.doneRestingHealed },
	};

	this->play(steps);
}

TEST_F(GameWorldRestEncounterLoopTest, TheHoursTextGoesWhenAnEncounterEndsTheRest)
{
	const char *const textPopUp = GameWorldUI::TextPopUpContextName;
	const std::string &enemiesNear = getCamping().enemiesNearbyAfterResting;
	this->play({
	    { "a rest of five hours", []() { pushRestHours("5"); }, isRestShown, GameWorldUI::ContextName, true, "" },
	    { "enemies come at the hour", {}, showsTextPopUp, textPopUp, false, enemiesNear },
	    { "their pop-up a frame later", {}, anyFrame, textPopUp, false, enemiesNear },
	});
}
