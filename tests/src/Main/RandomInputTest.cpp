#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"
#include "kit/VulkanRig.h"
#include "kit/XvfbServer.h"

// The program played with random input: the driver (tests/drivers/RandomInputDriver.cpp) runs the real frame loop of
// the synthetic installation on the program's own renderer and feeds it a RandomPlayer's events from a seed, in a
// process of its own, since a fatal error ends the process. A run fails on a fatal line, an error line, an assertion,
// a sanitizer's report, an exit status other than 0 or a frame loop that doesn't end; the failure names the seed, the
// command that replays it and the events of the frames that led there. A short run of a few seeds runs with every test
// run; the full runs (label e2e) play seed after seed for minutes, on either renderer.
//
// The full runs read these variables: GREYVAULT_RANDOM_INPUT_FIRST_SEED (the first seed), GREYVAULT_RANDOM_INPUT_MINUTES
// (how long they start new seeds) and GREYVAULT_RANDOM_INPUT_FRAMES (the frames of a seed).
namespace
{
	// The short run plays seeds from the first, each a few hundred frames in a small window, until between them they have
	// started games by New and by Test; a change of the menus changes where a seed leads, so no seed is fixed.
	constexpr uint32_t SHORT_RUN_FIRST_SEED = 1;
	constexpr int SHORT_RUN_MAX_SEEDS = 8;
	constexpr int SHORT_RUN_FRAMES = 250;
	constexpr const char *SHORT_RUN_WINDOW = "640x400";

	// The replay test's seeds quick-start into the launcher's random places within a few frames (the player sets the
	// launcher and starts soon after the main menu shows); a change of the player or the menus may move that, and the
	// test then looks on from its seed for another.
	constexpr int REPLAY_FRAMES = 60;
	constexpr int REPLAY_SEARCH_SEEDS = 12;

	// A full run starts seeds for this long, each of this many frames, in a window its seed chooses.
	constexpr int FULL_RUN_MINUTES = 4;
	constexpr int FULL_RUN_FRAMES = 4000;

	// A seed's run ends within this time, or it counts as hung (a frame takes well under a second on a loaded machine).
	constexpr int SECONDS_PER_FRAME_LIMIT = 1;
	constexpr int START_SECONDS_LIMIT = 300;

	// How much of a failed run's account and log a failure shows.
	constexpr size_t LINES_SHOWN = 100;

	// Log lines that are findings, wherever they stand in a line.
	constexpr const char *FINDING_MARKS[] = { "Error: ", "Assertion failed", "Sanitizer", "runtime error:" };

	// Error lines the program writes by design at a player's action: the equipment screen's Spellbook button, which does
	// nothing else.
	constexpr const char *INTENDED_ERROR_LINES[] = { "] Error: Not implemented: spellbook" };

	constexpr const char *LOOP_ENDED_LINE = "The frame loop ended at frame ";

	struct SeedRun
	{
		uint32_t seed = 0;
		bool floppyVersion = false;
		bool vulkan = false;
		int frameCount = 0;
		std::string windowSize; // Empty: the seed chooses.

		std::vector<std::string> getArguments() const
		{
			std::vector<std::string> arguments = { "--seed",     std::to_string(this->seed),
				                                   "--edition",  this->floppyVersion ? "floppy" : "cd",
				                                   "--renderer", this->vulkan ? "vulkan" : "software",
				                                   "--frames",   std::to_string(this->frameCount) };
			if (!this->windowSize.empty())
			{
				arguments.insert(arguments.end(), { "--window", this->windowSize });
			}

			return arguments;
		}

		// The command line that plays the run again outside the test.
		std::string getReplayCommand() const
		{
			std::string command = this->vulkan
			                          ? (std::string("xvfb-run -a -s '-screen 0 1280x800x24' env SDL_VIDEODRIVER=x11 VK_ICD_FILENAMES=") +
			                             TestKit::VulkanRig::LAVAPIPE_ICD_PATH + " LP_NUM_THREADS=2")
			                          : std::string("env SDL_VIDEODRIVER=dummy");
			command += " ALSOFT_DRIVERS=null " + std::string(GREYVAULT_RANDOM_INPUT_PATH);
			for (const std::string &argument : this->getArguments())
			{
				command += " " + argument;
			}

			return command;
		}
	};

	std::string joinLastLines(const std::vector<std::string> &lines, size_t count)
	{
		std::string text;
		for (size_t i = (lines.size() > count) ? (lines.size() - count) : 0; i < lines.size(); i++)
		{
			text += lines[i] + "\n";
		}

		return text;
	}

	// The driver's account among the log's lines: the run's first line and each frame's.
	bool isAccountLine(const std::string &line)
	{
		return (line.rfind("frame ", 0) == 0) || (line.rfind("Seed ", 0) == 0);
	}

	// What went wrong in a run; empty when nothing did.
	std::string findFinding(const TestKit::CommandRun &commandRun, int secondsLimit)
	{
		for (const std::string &line : TestKit::CommandRun::splitLines(commandRun.errors))
		{
			const bool intended = std::any_of(std::begin(INTENDED_ERROR_LINES), std::end(INTENDED_ERROR_LINES),
			                                  [&line](const char *intendedLine) { return line.find(intendedLine) != std::string::npos; });
			if (isAccountLine(line) || intended)
			{
				continue; // Typed text is the player's.
			}

			for (const char *mark : FINDING_MARKS)
			{
				if (line.find(mark) != std::string::npos)
				{
					return line;
				}
			}
		}

		if (commandRun.status == (128 + 9))
		{
			return "No end within " + std::to_string(secondsLimit) + " seconds: killed.";
		}
		else if (commandRun.status != 0)
		{
			return "Exit status " + std::to_string(commandRun.status) + ".";
		}
		else if (commandRun.errors.find(LOOP_ENDED_LINE) == std::string::npos)
		{
			return "The frame loop didn't end.";
		}

		return std::string();
	}

	// The screens (top-most contexts) the run's account names.
	std::set<std::string> findScreens(const std::string &account)
	{
		std::set<std::string> screens;
		for (const std::string &line : TestKit::CommandRun::splitLines(account))
		{
			const size_t open = line.find(" [");
			const size_t close = line.find(']', open);
			if ((line.rfind("frame ", 0) == 0) && (open != std::string::npos) && (close != std::string::npos))
			{
				screens.insert(line.substr(open + 2, close - open - 2));
			}
		}

		return screens;
	}

	// The places the run's account names as the player reaches them ("city, town \"...\" (location 3 of province 2 ...), rain").
	constexpr const char *PLACE_MARK = " place: ";
	std::vector<std::string> findPlaces(const std::vector<std::string> &account)
	{
		std::vector<std::string> places;
		for (const std::string &line : account)
		{
			const size_t mark = line.find(PLACE_MARK);
			if (mark != std::string::npos)
			{
				places.push_back(line.substr(mark + std::strlen(PLACE_MARK)));
			}
		}

		return places;
	}

	// The kinds of the places ("city, town", "interior, tavern", "wilderness, by village", "travel"), without their names.
	std::set<std::string> findPlaceKinds(const std::vector<std::string> &places)
	{
		std::set<std::string> kinds;
		for (const std::string &place : places)
		{
			std::string kind = place.substr(0, std::min(place.find('"'), place.find(", level")));
			while (!kind.empty() && ((kind.back() == ' ') || (kind.back() == ',')))
			{
				kind.pop_back();
			}

			kinds.insert(kind);
			if (place.find("; travelled") != std::string::npos)
			{
				kinds.insert("travel");
			}
		}

		return kinds;
	}

	// What a run left: its finding (empty when none), the screens it showed and the frames it ran.
	struct Outcome
	{
		std::string finding;
		std::string report; // The seed, the replay command, the last events and the log's end, for a finding.
		std::set<std::string> screens;
		std::vector<std::string> account; // The driver's lines.
		std::vector<std::string> places;  // Each place reached, in order.
	};

	// Plays the run in the driver, with the temporary folders of the run (screenshots, options, logs and the installation
	// of a run that ended by a fatal error) inside one of the test's own. Vulkan draws on the X server.
	Outcome play(const SeedRun &run, const std::string &display = std::string())
	{
		const TestKit::TempDirectory temp;
		std::vector<std::string> environment = { "TMPDIR=" + temp.getPath(), "ALSOFT_DRIVERS=null" };
		if (run.vulkan)
		{
			// The X client libraries keep allocations at exit that aren't the program's; its own leaks are checked by the
			// software runs.
			environment.insert(environment.end(), { "DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
			                                        std::string("VK_ICD_FILENAMES=") + TestKit::VulkanRig::LAVAPIPE_ICD_PATH,
			                                        "LP_NUM_THREADS=2", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0" });
		}
		else
		{
			environment.push_back("SDL_VIDEODRIVER=dummy");
		}

		const int secondsLimit = START_SECONDS_LIMIT + (run.frameCount * SECONDS_PER_FRAME_LIMIT);
		std::vector<std::string> arguments = { "--signal=KILL", std::to_string(secondsLimit), GREYVAULT_RANDOM_INPUT_PATH };
		const std::vector<std::string> driverArguments = run.getArguments();
		arguments.insert(arguments.end(), driverArguments.begin(), driverArguments.end());
		const TestKit::CommandRun commandRun = TestKit::CommandRun::run("timeout", arguments, temp, environment);

		Outcome outcome;
		outcome.finding = findFinding(commandRun, secondsLimit);
		outcome.screens = findScreens(commandRun.errors);
		for (const std::string &line : TestKit::CommandRun::splitLines(commandRun.errors))
		{
			if (isAccountLine(line))
			{
				outcome.account.push_back(line);
			}
		}

		outcome.places = findPlaces(outcome.account);
		if (!outcome.finding.empty())
		{
			outcome.report =
			    "Seed " + std::to_string(run.seed) + " found: " + outcome.finding + "\nReplay: " + run.getReplayCommand() +
			    "\nThe run's end: its account of the frames with events and of each change of screen, among the log's lines:\n" +
			    joinLastLines(TestKit::CommandRun::splitLines(commandRun.errors), LINES_SHOWN) + commandRun.output;
		}

		return outcome;
	}

	int readVariable(const char *name, int defaultValue)
	{
		const char *value = std::getenv(name);
		return ((value != nullptr) && (*value != '\0')) ? std::atoi(value) : defaultValue;
	}

	std::string joinScreens(const std::set<std::string> &screens)
	{
		std::string text;
		for (const std::string &screen : screens)
		{
			text += (text.empty() ? "" : ", ") + screen;
		}

		return text;
	}

	// Plays seed after seed from the first until the minutes have passed; every finding fails the test.
	void playForMinutes(bool floppyVersion, bool vulkan, uint32_t defaultFirstSeed, const std::string &display = std::string())
	{
		const auto deadline =
		    std::chrono::steady_clock::now() + std::chrono::minutes(readVariable("GREYVAULT_RANDOM_INPUT_MINUTES", FULL_RUN_MINUTES));
		SeedRun run;
		run.seed = static_cast<uint32_t>(readVariable("GREYVAULT_RANDOM_INPUT_FIRST_SEED", static_cast<int>(defaultFirstSeed)));
		run.floppyVersion = floppyVersion;
		run.vulkan = vulkan;
		run.frameCount = readVariable("GREYVAULT_RANDOM_INPUT_FRAMES", FULL_RUN_FRAMES);
		int seedCount = 0;
		while ((seedCount == 0) || (std::chrono::steady_clock::now() < deadline))
		{
			const Outcome outcome = play(run, display);
			std::printf("Seed %u: %s; screens %s; places %s.\n", run.seed, outcome.finding.empty() ? "no finding" : outcome.finding.c_str(),
			            joinScreens(outcome.screens).c_str(), joinScreens(findPlaceKinds(outcome.places)).c_str());
			EXPECT_EQ(outcome.finding, "") << outcome.report;
			run.seed++;
			seedCount++;
		}
	}

	std::string getEditionName(const testing::TestParamInfo<bool> &info)
	{
		return info.param ? "Floppy" : "CD";
	}

	class RandomInput : public testing::TestWithParam<bool>
	{
	};

	class RandomInputOnLavapipe : public testing::TestWithParam<bool>
	{
	};
} // namespace

// A few seeds of a few hundred frames each: no finding, and between them they make a new character and reach the game
// world.
TEST_P(RandomInput, AFewSeedsPlayWithoutAFinding)
{
	std::set<std::string> screens;
	const auto hasStartedBoth = [&screens]() { return (screens.count("ChooseClassCreation") == 1) && (screens.count("GameWorld") == 1); };
	for (int i = 0; (i < SHORT_RUN_MAX_SEEDS) && !hasStartedBoth(); i++)
	{
		SeedRun run;
		run.seed = SHORT_RUN_FIRST_SEED + static_cast<uint32_t>(i);
		run.floppyVersion = GetParam();
		run.frameCount = SHORT_RUN_FRAMES;
		run.windowSize = SHORT_RUN_WINDOW;
		const Outcome outcome = play(run);
		EXPECT_EQ(outcome.finding, "") << outcome.report;
		screens.insert(outcome.screens.begin(), outcome.screens.end());
	}

	EXPECT_TRUE(hasStartedBoth()) << "Screens of " << SHORT_RUN_MAX_SEEDS << " seeds: " << joinScreens(screens);
}

// The launcher's places drawn at random: a random city, town and village, a named dungeon and the wilderness by a random
// city. A seed that quick-starts into one goes to the same place when it is played again, with the same account.
TEST(RandomInputReplay, ASeedReplaysTheLaunchersRandomPlaces)
{
	struct DrawnPlace
	{
		const char *name;
		const char *start;  // How its place begins in the account.
		const char *at;     // What else it holds.
		uint32_t firstSeed; // Where the search for a seed that goes there starts.
		uint32_t seed = 0;
		Outcome outcome;
	};

	DrawnPlace drawnPlaces[] = { { "a random city", "city, city-state ", "", 44 },
		                         { "a random town", "city, town ", "", 57 },
		                         { "a random village", "city, village ", "", 14 },
		                         { "a named dungeon", "interior, dungeon", ", at dungeon \"", 22 },
		                         { "the wilderness", "wilderness, by ", "", 2 } };
	const auto findPlace = [](const DrawnPlace &drawnPlace, const Outcome &outcome)
	{
		return std::find_if(outcome.places.begin(), outcome.places.end(),
		                    [&drawnPlace](const std::string &place)
		                    { return (place.rfind(drawnPlace.start, 0) == 0) && (place.find(drawnPlace.at) != std::string::npos); });
	};

	SeedRun run;
	run.frameCount = REPLAY_FRAMES;
	run.windowSize = SHORT_RUN_WINDOW;
	for (const DrawnPlace &sought : drawnPlaces)
	{
		for (int i = 0; (i < REPLAY_SEARCH_SEEDS) && (sought.seed == 0); i++)
		{
			run.seed = sought.firstSeed + static_cast<uint32_t>(i);
			const Outcome outcome = play(run);
			EXPECT_EQ(outcome.finding, "") << outcome.report;
			for (DrawnPlace &drawnPlace : drawnPlaces)
			{
				if ((drawnPlace.seed == 0) && (findPlace(drawnPlace, outcome) != outcome.places.end()))
				{
					drawnPlace.seed = run.seed;
					drawnPlace.outcome = outcome;
				}
			}
		}
	}

	for (const DrawnPlace &drawnPlace : drawnPlaces)
	{
		if (drawnPlace.seed == 0)
		{
			ADD_FAILURE() << "No seed from " << drawnPlace.firstSeed << " to " << (drawnPlace.firstSeed + REPLAY_SEARCH_SEEDS - 1)
			              << " quick-started into " << drawnPlace.name << ".";
			continue;
		}

		run.seed = drawnPlace.seed;
		const Outcome replay = play(run);
		const auto place = findPlace(drawnPlace, drawnPlace.outcome);
		const auto replayPlace = findPlace(drawnPlace, replay);
		EXPECT_TRUE((replayPlace != replay.places.end()) && (*replayPlace == *place))
		    << "Seed " << run.seed << " went to " << drawnPlace.name << ": " << *place << "; played again it went to "
		    << ((replayPlace != replay.places.end()) ? *replayPlace
		                                             : ("no such place (" + std::to_string(replay.places.size()) + " places)"))
		    << ".\nReplay: " << run.getReplayCommand();

		const auto difference = std::mismatch(drawnPlace.outcome.account.begin(), drawnPlace.outcome.account.end(), replay.account.begin(),
		                                      replay.account.end());
		EXPECT_TRUE((difference.first == drawnPlace.outcome.account.end()) && (difference.second == replay.account.end()))
		    << "Seed " << run.seed << "'s account differs when played again, first at:\n  "
		    << ((difference.first != drawnPlace.outcome.account.end()) ? *difference.first : std::string("(its end)")) << "\nagainst\n  "
		    << ((difference.second != replay.account.end()) ? *difference.second : std::string("(its end)"));
	}
}

// Minutes of seeds on the software renderer.
TEST_P(RandomInput, FullRunOfSeedsOnTheSoftwareRenderer)
{
	playForMinutes(GetParam(), false, GetParam() ? 2000 : 1000);
}

// Minutes of seeds on Vulkan, drawn by lavapipe on an X server of the test's own.
TEST_P(RandomInputOnLavapipe, FullRunOfSeedsOnVulkan)
{
	TestKit::XvfbServer server;
	ASSERT_TRUE(TestKit::XvfbServer::isInstalled()) << "Xvfb is not installed (scripts/install-deps.sh installs it).";
	ASSERT_TRUE(server.start(1280, 800));
	playForMinutes(GetParam(), true, GetParam() ? 4000 : 3000, server.getDisplayName());
}

INSTANTIATE_TEST_SUITE_P(Editions, RandomInput, testing::Bool(), getEditionName);
INSTANTIATE_TEST_SUITE_P(Editions, RandomInputOnLavapipe, testing::Bool(), getEditionName);
