#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "benchmark/benchmark.h"

#include "Game/FrameStage.h"
#include "Game/Game.h"
#include "Interface/CinematicUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "UI/UiManager.h"
#include "Weather/DovraWeatherType.h"
#include "World/MapDefinition.h"
#include "World/MapType.h"
#include "kit/BootedGame.h"
#include "kit/QuickStartPlaces.h"

// The program's start as a player meets it, on the synthetic installation with the quick start's places, the
// program's own backends, the dummy video driver and the null audio driver. Every iteration is a new Game made,
// started and looped as the program does it; writing the installation and closing the game aren't measured.
// The frame loop runs on a fake clock, so the pacer's wait for the first frame (up to 1/60 s) isn't counted.

namespace
{
	using SteadyClock = std::chrono::steady_clock;

	class ProgramRun
	{
	public:
		TestKit::BootedGame booted { false };

		// The edition's installation and the program's folders, with the intro on or off.
		bool write(bool floppyVersion, bool showIntro)
		{
			setenv("SDL_VIDEODRIVER", "dummy", 0);
			setenv("ALSOFT_DRIVERS", "null", 0);
			TestKit::QuickStartPlaces::add(this->booted.folders.installation);
			std::string error;
			if (!this->booted.folders.write(floppyVersion, &error))
			{
				return false;
			}

			if (!showIntro)
			{
				this->booted.folders.writeChangesFile("[Misc]\nShowIntro=false\n");
			}

			return true;
		}

		// A new game made and started as the program's main does it, and its frame loop up to the end of the render
		// stage of lastFrame, after which the loop ends. onInput is called at the start of every frame's input
		// stage. The time the last render stage ended, or nothing when start-up fails.
		std::optional<SteadyClock::time_point> start(int lastFrame, const std::function<void(int frame)> &onInput = {})
		{
			this->booted.game = std::make_unique<Game>();
			if (!this->booted.game->init())
			{
				return std::nullopt;
			}

			SteadyClock::time_point renderEnd;
			TestKit::FakeFrameClock clock;
			this->booted.runFrames(lastFrame, clock.makeHost(),
			                       [&](int frame, FrameStage stage)
			                       {
				                       if ((stage == FrameStage::Input) && onInput)
				                       {
					                       onInput(frame);
				                       }
				                       else if ((stage == FrameStage::CleanUp) && (frame == lastFrame))
				                       {
					                       renderEnd = SteadyClock::now();
				                       }
			                       });

			return renderEnd;
		}

		std::string getTopContextName() const
		{
			const UiManager &uiManager = this->booted.game->uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		void close() { this->booted.game = nullptr; }
	};

	double secondsSince(SteadyClock::time_point begin, SteadyClock::time_point end)
	{
		return std::chrono::duration<double>(end - begin).count();
	}

	// From making the Game to the end of the first frame's render stage: options, folders, the virtual file system,
	// the executable unpacked and its tables read, GLOBAL.BSA, fonts, libraries, layouts, window, renderer, audio and
	// the first screen made and drawn. Arguments: the edition (0 CD, 1 floppy) and the intro (0 off, so the first
	// screen is the main menu; 1 on, the CD edition's book animation or the floppy edition's title picture).
	void BM_StartUpToFirstFrame(benchmark::State &state)
	{
		const bool floppyVersion = state.range(0) != 0;
		const bool showIntro = state.range(1) != 0;
		const std::string expectedContext =
		    !showIntro ? MainMenuUI::ContextName : (floppyVersion ? ImageUI::ContextName : CinematicUI::ContextName);
		ProgramRun run;
		if (!run.write(floppyVersion, showIntro))
		{
			state.SkipWithError("Couldn't write the installation.");
			return;
		}

		for (auto _ : state)
		{
			const SteadyClock::time_point begin = SteadyClock::now();
			const std::optional<SteadyClock::time_point> end = run.start(1);
			if (!end.has_value() || (run.getTopContextName() != expectedContext))
			{
				state.SkipWithError("The program didn't start into its first screen.");
				break;
			}

			state.SetIterationTime(secondsSince(begin, *end));
			run.close();
		}

		state.SetLabel(expectedContext);
	}

	BENCHMARK(BM_StartUpToFirstFrame)
	    ->ArgNames({ "floppy", "intro" })
	    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
	    ->UseManualTime()
	    ->Unit(benchmark::kMillisecond);

	// From the main menu (its first frame drawn, not measured) the quick start into a city of the kit, up to the end
	// of the render stage of the frame that made the click: the new game and its player, the city built, the game
	// world screen, the scene of the start point (chunks, physics, render resources) and its first frame drawn.
	// Argument: the edition (0 CD, 1 floppy).
	void BM_QuickStartCityToFirstFrame(benchmark::State &state)
	{
		const bool floppyVersion = state.range(0) != 0;
		ProgramRun run;
		if (!run.write(floppyVersion, false))
		{
			state.SkipWithError("Couldn't write the installation.");
			return;
		}

		for (auto _ : state)
		{
			SteadyClock::time_point begin;
			auto clickQuickStart = [&run, &begin](int frame)
			{
				if (frame != 2)
				{
					return;
				}

				begin = SteadyClock::now();
				Game &game = *run.booted.game;
				game.random.init(1);
				MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity,
				                                                 std::nullopt, DovraWeatherType::Clear, MapType::City,
				                                                 []() { return std::optional<uint32_t>(77); });
			};

			const std::optional<SteadyClock::time_point> end = run.start(2, clickQuickStart);
			const Game *game = run.booted.game.get();
			if (!end.has_value() || !game->shouldRenderScene || (game->gameState.getActiveMapDef().getMapType() != MapType::City))
			{
				state.SkipWithError("The quick start didn't draw a city.");
				break;
			}

			state.SetIterationTime(secondsSince(begin, *end));
			run.close();
		}
	}

	BENCHMARK(BM_QuickStartCityToFirstFrame)->ArgName("floppy")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
