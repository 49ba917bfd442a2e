#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <malloc.h>
#include <sys/resource.h>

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

	constexpr int FRAME_STAGE_COUNT = static_cast<int>(FrameStage::CleanUp) + 1;

	double toSeconds(const timeval &time)
	{
		return static_cast<double>(time.tv_sec) + (static_cast<double>(time.tv_usec) / 1000000.0);
	}

	// A moment of the run: the time, the process's processor time (all threads, user and system) and its minor page
	// faults so far. The faults show the memory touched for the first time, on this machine a large share of
	// start-up; the processor time the work done, which a loaded machine stretches less than the time.
	struct Mark
	{
		SteadyClock::time_point time;
		double cpuSeconds = 0.0;
		int64_t pageFaults = 0;

		static Mark now()
		{
			rusage usage = {};
			getrusage(RUSAGE_SELF, &usage);
			return Mark { SteadyClock::now(), toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime), usage.ru_minflt };
		}
	};

	double secondsBetween(const Mark &begin, const Mark &end)
	{
		return std::chrono::duration<double>(end.time - begin.time).count();
	}

	// A figure summed over the iterations, shown as its mean.
	class MeanCounter
	{
	private:
		double sum = 0.0;

	public:
		void add(double value) { this->sum += value; }

		void addMilliseconds(const Mark &begin, const Mark &end) { this->add(secondsBetween(begin, end) * 1000.0); }

		benchmark::Counter makeCounter() const { return benchmark::Counter(this->sum, benchmark::Counter::kAvgIterations); }
	};

	// The processor time and the page faults of the measured stretches, as "cpu_ms" and "page_faults".
	class WorkCounters
	{
	private:
		MeanCounter cpuMilliseconds, pageFaults;

	public:
		void add(const Mark &begin, const Mark &end)
		{
			this->cpuMilliseconds.add((end.cpuSeconds - begin.cpuSeconds) * 1000.0);
			this->pageFaults.add(static_cast<double>(end.pageFaults - begin.pageFaults));
		}

		void report(benchmark::State &state) const
		{
			state.counters["cpu_ms"] = this->cpuMilliseconds.makeCounter();
			state.counters["page_faults"] = this->pageFaults.makeCounter();
		}
	};

	class ProgramRun
	{
	public:
		TestKit::BootedGame booted { false };

		// When the last start began and its init ended, and when each stage of its last frame began (the clean-up's
		// beginning ends the render stage).
		Mark gameBegin, initEnd;
		std::array<Mark, FRAME_STAGE_COUNT> lastFrameStageBegins;

		// The edition's installation and the program's folders, with the intro on or off.
		bool write(bool floppyVersion, bool showIntro)
		{
			this->booted.game = nullptr; // Every start makes its own.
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
		// stage of lastFrame, after which the loop ends. onLastFrame is called at the start of that frame's input
		// stage. False when start-up fails.
		bool start(int lastFrame, const std::function<void()> &onLastFrame = {})
		{
			this->gameBegin = Mark::now();
			this->booted.game = std::make_unique<Game>();
			if (!this->booted.game->init())
			{
				return false;
			}

			this->initEnd = Mark::now();
			TestKit::FakeFrameClock clock;
			this->booted.runFrames(lastFrame, clock.makeHost(),
			                       [&](int frame, FrameStage stage)
			                       {
				                       if (frame == lastFrame)
				                       {
					                       this->lastFrameStageBegins[static_cast<int>(stage)] = Mark::now();
					                       if ((stage == FrameStage::Input) && onLastFrame)
					                       {
						                       onLastFrame();
					                       }
				                       }
			                       });

			return true;
		}

		const Mark &getStageBegin(FrameStage stage) const { return this->lastFrameStageBegins[static_cast<int>(stage)]; }

		std::string getTopContextName() const
		{
			const UiManager &uiManager = this->booted.game->uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		// Closes the game and gives its freed memory back to the system, so that the next start touches fresh pages as a
		// new process does, rather than reusing this one's.
		void close()
		{
			this->booted.game = nullptr;
			malloc_trim(0);
		}
	};

	// From making the Game to the end of the first frame's render stage: options, folders, the virtual file system,
	// the executable unpacked and its tables read, GLOBAL.BSA, fonts, libraries, layouts, window, renderer, audio and
	// the first screen made and drawn. Arguments: the edition (0 CD, 1 floppy) and the intro (0 off, so the first
	// screen is the main menu; 1 on, the CD edition's book animation or the floppy edition's title picture).
	// "init_ms" is Game::init; "first_frame_ms" the frame loop's set-up and first frame after it; "cpu_ms" and
	// "page_faults" are the whole stretch's.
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

		MeanCounter init, firstFrame;
		WorkCounters work;
		for (auto _ : state)
		{
			if (!run.start(1) || (run.getTopContextName() != expectedContext))
			{
				state.SkipWithError("The program didn't start into its first screen.");
				break;
			}

			const Mark &end = run.getStageBegin(FrameStage::CleanUp);
			state.SetIterationTime(secondsBetween(run.gameBegin, end));
			init.addMilliseconds(run.gameBegin, run.initEnd);
			firstFrame.addMilliseconds(run.initEnd, end);
			work.add(run.gameBegin, end);
			run.close();
		}

		state.SetLabel(expectedContext);
		state.counters["init_ms"] = init.makeCounter();
		state.counters["first_frame_ms"] = firstFrame.makeCounter();
		work.report(state);
	}

	BENCHMARK(BM_StartUpToFirstFrame)
	    ->ArgNames({ "floppy", "intro" })
	    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
	    ->UseManualTime()
	    ->Unit(benchmark::kMillisecond);

	// From the main menu (its first frame drawn, not measured) the quick start into a city of the kit, up to the end
	// of the render stage of the frame that made the click: the new game and its player, the city built, the game
	// world screen, the scene of the start point (chunks, physics, render resources) and its first frame drawn.
	// Argument: the edition (0 CD, 1 floppy). By stage of that frame: "click_ms" (the quick start and the switch to
	// the game world screen), "tick_ms", "scene_ms" (the late tick's scene change) and "render_ms"; "cpu_ms" and
	// "page_faults" are the whole frame's.
	void BM_QuickStartCityToFirstFrame(benchmark::State &state)
	{
		const bool floppyVersion = state.range(0) != 0;
		ProgramRun run;
		if (!run.write(floppyVersion, false))
		{
			state.SkipWithError("Couldn't write the installation.");
			return;
		}

		auto clickQuickStart = [&run]()
		{
			Game &game = *run.booted.game;
			game.random.init(1);
			MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity,
			                                                 std::nullopt, DovraWeatherType::Clear, MapType::City,
			                                                 []() { return std::optional<uint32_t>(77); });
		};

		MeanCounter click, tick, scene, render;
		WorkCounters work;
		for (auto _ : state)
		{
			const bool started = run.start(2, clickQuickStart);
			const Game &game = *run.booted.game;
			if (!started || !game.shouldRenderScene || (game.gameState.getActiveMapDef().getMapType() != MapType::City))
			{
				state.SkipWithError("The quick start didn't draw a city.");
				break;
			}

			const Mark &begin = run.getStageBegin(FrameStage::Input);
			const Mark &end = run.getStageBegin(FrameStage::CleanUp);
			state.SetIterationTime(secondsBetween(begin, end));
			click.addMilliseconds(begin, run.getStageBegin(FrameStage::Tick));
			tick.addMilliseconds(run.getStageBegin(FrameStage::Tick), run.getStageBegin(FrameStage::LateTick));
			scene.addMilliseconds(run.getStageBegin(FrameStage::LateTick), run.getStageBegin(FrameStage::Render));
			render.addMilliseconds(run.getStageBegin(FrameStage::Render), end);
			work.add(begin, end);
			run.close();
		}

		state.counters["click_ms"] = click.makeCounter();
		state.counters["tick_ms"] = tick.makeCounter();
		state.counters["scene_ms"] = scene.makeCounter();
		state.counters["render_ms"] = render.makeCounter();
		work.report(state);
	}

	BENCHMARK(BM_QuickStartCityToFirstFrame)->ArgName("floppy")->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
