#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/RandomInputReach.h"
#include "kit/RandomInputReport.h"
#include "kit/TempDirectory.h"
#include "kit/VulkanRig.h"
#include "kit/XvfbServer.h"

// The program played with random input: the driver (tests/drivers/RandomInputDriver.cpp) runs the real frame loop of
// the synthetic installation on the program's own renderer and feeds it a RandomPlayer's events from a seed, in a
// process of its own, since a fatal error ends the process. A run fails on a fatal line, an error line, an assertion,
// a sanitizer's report, an exit status other than 0 or a frame loop that doesn't end; the failure names the seed, the
// command that replays it, the events of the frames that led to the first finding and the findings that followed. A
// short run of a few seeds runs with every test run; the full runs (label e2e) play seed after seed on either renderer,
// each seed aimed at the screens and acts of the game (tests/kit/RandomInputReach.h) that no seed before it reached,
// until they have reached them all; the run fails naming those none of its seeds reached, with the table of how many
// seeds reached each.
//
// The full runs read these variables: GREYVAULT_RANDOM_INPUT_FIRST_SEED (the first seed), GREYVAULT_RANDOM_INPUT_MINUTES
// (after how long they start no new seed), GREYVAULT_RANDOM_INPUT_SEEDS (how many seeds at most) and
// GREYVAULT_RANDOM_INPUT_FRAMES (the frames of a seed).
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

	// A seed aimed at the new character's vision reaches it within a few hundred frames and sits through it.
	constexpr int VISION_REPLAY_FRAMES = 600;

	// A full run plays seeds until every entry is reached, at most this many seeds and no new seed after this long, each
	// of this many frames, in a window its seed chooses.
	constexpr int FULL_RUN_SEEDS = 8;
	constexpr int FULL_RUN_MINUTES = 40;
	constexpr int FULL_RUN_FRAMES = 6000;

	// A seed's run ends within this time, or it counts as hung (a frame takes well under a second on a loaded machine).
	constexpr int SECONDS_PER_FRAME_LIMIT = 1;
	constexpr int START_SECONDS_LIMIT = 300;

	struct SeedRun
	{
		uint32_t seed = 0;
		bool floppyVersion = false;
		bool vulkan = false;
		int frameCount = 0;
		std::string windowSize; // Empty: the seed chooses.
		std::vector<std::string> aims; // RandomInputReach's entries.
		// Error lines the driver logs at these frames.
		std::vector<std::pair<int, std::string>> loggedErrors;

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

			if (!this->aims.empty())
			{
				std::string names;
				for (const std::string &aim : this->aims)
				{
					names += (names.empty() ? "" : ",") + TestKit::RandomInputReach::toAimName(aim);
				}

				arguments.insert(arguments.end(), { "--aim", names });
			}

			for (const auto &[frame, text] : this->loggedErrors)
			{
				arguments.insert(arguments.end(), { "--log-at-frame", std::to_string(frame), text });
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
				command += (argument.find(' ') == std::string::npos) ? (" " + argument) : (" '" + argument + "'");
			}

			return command;
		}
	};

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
		std::string report; // The seed, the replay command and the frames that led to the first finding, for a finding.
		std::set<std::string> screens;
		std::vector<std::string> lines;   // Standard error's.
		std::vector<std::string> account; // The driver's lines.
		std::vector<std::string> places;  // Each place reached, in order.
		std::set<std::string> reached;    // RandomInputReach's entries.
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

		const TestKit::RandomInputReport findings(commandRun, secondsLimit);
		Outcome outcome;
		outcome.finding = findings.getFirstFinding();
		outcome.report = findings.makeText(run.seed, run.getReplayCommand());
		outcome.screens = findScreens(commandRun.errors);
		outcome.lines = findings.getLines();
		for (const std::string &line : outcome.lines)
		{
			if (TestKit::RandomInputReport::isAccountLine(line))
			{
				outcome.account.push_back(line);
			}
		}

		outcome.places = findPlaces(outcome.account);
		outcome.reached = TestKit::RandomInputReach::findReached(outcome.account);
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

	// Plays seed after seed from the first, each aimed at the entries no seed before it reached, until every entry is
	// reached (or the seeds or the minutes run out); every finding fails the test, and so does an entry none of the seeds
	// reached. The table of how many seeds reached each entry ends the run's output.
	void playForReach(bool floppyVersion, bool vulkan, uint32_t defaultFirstSeed, const std::string &display = std::string())
	{
		const auto deadline =
		    std::chrono::steady_clock::now() + std::chrono::minutes(readVariable("GREYVAULT_RANDOM_INPUT_MINUTES", FULL_RUN_MINUTES));
		const int maxSeeds = readVariable("GREYVAULT_RANDOM_INPUT_SEEDS", FULL_RUN_SEEDS);
		SeedRun run;
		run.seed = static_cast<uint32_t>(readVariable("GREYVAULT_RANDOM_INPUT_FIRST_SEED", static_cast<int>(defaultFirstSeed)));
		run.floppyVersion = floppyVersion;
		run.vulkan = vulkan;
		run.frameCount = readVariable("GREYVAULT_RANDOM_INPUT_FRAMES", FULL_RUN_FRAMES);

		const std::vector<std::string> &entries = TestKit::RandomInputReach::getEntries();
		std::map<std::string, int> seedsReaching;
		std::vector<uint32_t> seeds;
		const auto findUnreached = [&]()
		{
			std::vector<std::string> unreached;
			std::copy_if(entries.begin(), entries.end(), std::back_inserter(unreached),
			             [&](const std::string &entry) { return seedsReaching[entry] == 0; });
			return unreached;
		};

		while (!findUnreached().empty() && (static_cast<int>(seeds.size()) < maxSeeds) &&
		       (seeds.empty() || (std::chrono::steady_clock::now() < deadline)))
		{
			run.aims = findUnreached();
			const Outcome outcome = play(run, display);
			int newCount = 0;
			for (const std::string &entry : outcome.reached)
			{
				newCount += (seedsReaching[entry]++ == 0) ? 1 : 0;
			}

			std::printf("Seed %u, aimed at %zu entries: %s; reached %zu entries, %d of them new; places %s.\n", run.seed, run.aims.size(),
			            outcome.finding.empty() ? "no finding" : outcome.finding.c_str(), outcome.reached.size(), newCount,
			            joinScreens(findPlaceKinds(outcome.places)).c_str());
			EXPECT_EQ(outcome.finding, "") << outcome.report;
			seeds.push_back(run.seed);
			run.seed++;
		}

		std::string table = "Reach of seeds " + std::to_string(seeds.front()) + " to " + std::to_string(seeds.back()) + " (" +
		                    (floppyVersion ? "floppy" : "CD") + " edition, " + (vulkan ? "Vulkan" : "software") + " renderer):\n";
		for (const std::string &entry : entries)
		{
			table += "  " + entry + ": " + std::to_string(seedsReaching[entry]) + "\n";
		}

		std::fputs(table.c_str(), stdout);
		const std::vector<std::string> unreached = findUnreached();
		std::string names;
		for (const std::string &entry : unreached)
		{
			names += "\n  " + entry;
		}

		EXPECT_TRUE(unreached.empty()) << unreached.size() << " entries none of " << seeds.size() << " seeds reached:" << names;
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

// The new character's vision on the CD edition, spoken: its pages turn as each voice clip ends, and the seed's frames
// run on a clock of their own, so the clips must end by that clock for the seed to play the same run again. A seed
// aimed at the vision that sits through it (no stray key skips it) gives the same account when played twice.
TEST(RandomInputReplay, ACdSeedReplaysTheSpokenVision)
{
	// Two clips of the complete installation's vision, 1.5 seconds each, take 60 frames at an aimed seed's 20 frames a second
	// (fewer after slow frames); a skipped vision ends within a few.
	constexpr int VISION_FRAMES = 30;
	constexpr int SEARCH_SEEDS = 6;
	SeedRun run;
	run.frameCount = VISION_REPLAY_FRAMES;
	run.windowSize = SHORT_RUN_WINDOW;
	run.aims = { std::string(TestKit::RandomInputReach::SCREEN_PREFIX) + "TextCinematic",
		         std::string(TestKit::RandomInputReach::SCREEN_PREFIX) + "Automap" };

	// The frames from the vision's start to the game world after it.
	const auto findVisionFrames = [](const Outcome &outcome)
	{
		int begin = -1;
		for (const std::string &line : outcome.account)
		{
			if ((begin < 0) && (line.find(" reach: screen TextCinematic") != std::string::npos))
			{
				begin = std::atoi(line.c_str() + 6);
			}
			else if ((begin >= 0) && (line.find(" [GameWorld]") != std::string::npos))
			{
				return std::atoi(line.c_str() + 6) - begin;
			}
		}

		return -1;
	};

	Outcome first;
	for (int i = 0; (i < SEARCH_SEEDS) && (findVisionFrames(first) < VISION_FRAMES); i++)
	{
		run.seed = SHORT_RUN_FIRST_SEED + static_cast<uint32_t>(i);
		first = play(run);
		EXPECT_EQ(first.finding, "") << first.report;
	}

	ASSERT_GE(findVisionFrames(first), VISION_FRAMES)
	    << "No seed from " << SHORT_RUN_FIRST_SEED << " to " << (SHORT_RUN_FIRST_SEED + SEARCH_SEEDS - 1) << " sat through the vision.";
	const Outcome replay = play(run);
	const auto difference = std::mismatch(first.account.begin(), first.account.end(), replay.account.begin(), replay.account.end());
	EXPECT_TRUE((difference.first == first.account.end()) && (difference.second == replay.account.end()))
	    << "Seed " << run.seed << "'s account differs when played again, first at:\n  "
	    << ((difference.first != first.account.end()) ? *difference.first : std::string("(its end)")) << "\nagainst\n  "
	    << ((difference.second != replay.account.end()) ? *difference.second : std::string("(its end)"))
	    << "\nReplay: " << run.getReplayCommand();
}

// Seeds on the software renderer until they have reached every screen and act.
TEST_P(RandomInput, FullRunOfSeedsOnTheSoftwareRenderer)
{
	playForReach(GetParam(), false, GetParam() ? 2000 : 1000);
}

// Seeds on Vulkan, drawn by lavapipe on an X server of the test's own, until they have reached every screen and act.
TEST_P(RandomInputOnLavapipe, FullRunOfSeedsOnVulkan)
{
	TestKit::XvfbServer server;
	ASSERT_TRUE(TestKit::XvfbServer::isInstalled()) << "Xvfb is not installed (scripts/install-deps.sh installs it).";
	ASSERT_TRUE(server.start(1280, 800));
	playForReach(GetParam(), true, GetParam() ? 4000 : 3000, server.getDisplayName());
}

// A run that logs error lines in its middle, after the spellbook's intended one: its failure names the first, shows the
// frames that led there (not the run's end) and counts the findings that followed.
TEST(RandomInputReport, ShowsTheFramesBeforeTheFirstFindingAndCountsTheRest)
{
	constexpr int FIRST_FINDING_FRAME = 150;
	SeedRun run;
	run.seed = SHORT_RUN_FIRST_SEED;
	run.frameCount = 300;
	run.windowSize = SHORT_RUN_WINDOW;
	run.loggedErrors = { { 60, "Not implemented: spellbook" },
		                 { FIRST_FINDING_FRAME, "Planted finding one" },
		                 { 200, "Planted finding two" },
		                 { 250, "Planted finding three" } };
	const Outcome outcome = play(run);
	const auto findingLine = std::find_if(outcome.lines.begin(), outcome.lines.end(),
	                                      [](const std::string &line) { return line.find("Planted finding one") != std::string::npos; });
	ASSERT_NE(findingLine, outcome.lines.end()) << "The run ended before frame " << FIRST_FINDING_FRAME << ":\n" << outcome.report;
	EXPECT_EQ(outcome.finding, *findingLine);

	// The lines from the last account line of an earlier frame through the finding, as the run wrote them.
	const auto isEarlierFrame = [](const std::string &line)
	{ return (line.rfind("frame ", 0) == 0) && (std::atoi(line.c_str() + 6) < FIRST_FINDING_FRAME); };
	const auto earlierFrame = std::find_if(std::make_reverse_iterator(findingLine), outcome.lines.rend(), isEarlierFrame);
	ASSERT_NE(earlierFrame, outcome.lines.rend());
	std::string linesBefore;
	for (auto line = std::prev(earlierFrame.base()); line != std::next(findingLine); ++line)
	{
		linesBefore += *line + "\n";
	}

	EXPECT_NE(outcome.report.find(linesBefore), std::string::npos) << "Missing:\n" << linesBefore << "Report:\n" << outcome.report;
	EXPECT_EQ(outcome.report.find(TestKit::RandomInputReport::LOOP_ENDED_LINE), std::string::npos) << outcome.report;
	EXPECT_NE(outcome.report.find("2 more findings followed"), std::string::npos) << outcome.report;
	EXPECT_NE(outcome.report.find("Planted finding two"), std::string::npos) << outcome.report;
}

// The first finding of runs that ended in different ways, the findings after it and what the report shows: a line
// of the run comes first, the way the run ended last; typed text and the spellbook's intended error are no findings.
TEST(RandomInputReport, FindsLinesBeforeHowTheRunEnded)
{
	struct Case
	{
		const char *name;
		int status;
		std::vector<std::string> lines;
		std::string firstFinding;
		size_t firstFindingLineIndex;
		std::vector<std::string> laterFindings;
		std::vector<std::string> linesShown;
	};

	const std::string seedLine = "Seed 1, CD edition, software renderer, 2 frames; options ";
	const std::string typedLine = "frame 1 [MainMenu]: text \"Error: \"";
	const std::string spellbookLine = "[Interface/CharacterEquipmentUiController.cpp(9)] Error: Not implemented: spellbook";
	const std::string endLine = "The frame loop ended at frame 2.";
	const std::string errorLine = "[Interface/GameWorldUiController.cpp(5)] Error: Broken.";
	const std::string sanitizerLine = "==77==ERROR: AddressSanitizer: heap-use-after-free on address 0x1";
	constexpr size_t NO_LINE = TestKit::RandomInputReport::NO_LINE;
	const std::vector<Case> cases = {
		{ "clean", 0, { seedLine, typedLine, spellbookLine, endLine }, "", NO_LINE, {}, {} },
		{ "killed", 137, { seedLine, typedLine }, "No end within 60 seconds: killed.", NO_LINE, {}, { typedLine } },
		{ "exit status", 1, { seedLine, typedLine }, "Exit status 1.", NO_LINE, {}, { typedLine } },
		{ "loop without end", 0, { seedLine, typedLine }, "The frame loop didn't end.", NO_LINE, {}, { typedLine } },
		{ "error, then a crash",
		  134,
		  { seedLine, spellbookLine, errorLine, "frame 2 [GameWorld]: key-down A", sanitizerLine },
		  errorLine,
		  2,
		  { sanitizerLine, "Exit status 134." },
		  { spellbookLine, errorLine } },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		TestKit::CommandRun commandRun;
		commandRun.status = testCase.status;
		for (const std::string &line : testCase.lines)
		{
			commandRun.errors += line + "\n";
		}

		const TestKit::RandomInputReport findings(commandRun, 60);
		EXPECT_EQ(findings.getFirstFinding(), testCase.firstFinding);
		EXPECT_EQ(findings.getFirstFindingLineIndex(), testCase.firstFindingLineIndex);
		EXPECT_EQ(findings.getLaterFindingCount(), static_cast<int>(testCase.laterFindings.size()));
		const std::string text = findings.makeText(1, "replay");
		EXPECT_EQ(text.empty(), testCase.firstFinding.empty()) << text;
		for (const std::string &part : testCase.laterFindings)
		{
			EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
		}

		for (const std::string &line : testCase.linesShown)
		{
			EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << " in:\n" << text;
		}

		if (testCase.firstFindingLineIndex != NO_LINE)
		{
			EXPECT_EQ(text.find(testCase.lines[testCase.firstFindingLineIndex + 1]), std::string::npos) << text;
		}
	}
}

// A long run shows the lines that led to its first finding, up to a bound, and nothing after it.
TEST(RandomInputReport, ShowsABoundedStretchUpToTheFinding)
{
	constexpr size_t FINDING_INDEX = 200;
	TestKit::CommandRun commandRun;
	commandRun.status = 0;
	for (size_t i = 0; i < 300; i++)
	{
		const std::string line =
		    (i == FINDING_INDEX) ? std::string("[A.cpp(1)] Error: Broken.") : ("frame " + std::to_string(i) + " [GameWorld]: key-down A");
		commandRun.errors += line + "\n";
	}

	commandRun.errors += std::string(TestKit::RandomInputReport::LOOP_ENDED_LINE) + "300.\n";
	const std::string text = TestKit::RandomInputReport(commandRun, 60).makeText(1, "replay");
	const size_t firstShown = FINDING_INDEX + 1 - TestKit::RandomInputReport::LINES_SHOWN;
	EXPECT_NE(text.find("\nframe " + std::to_string(firstShown) + " ["), std::string::npos) << text;
	EXPECT_NE(text.find("\nframe " + std::to_string(FINDING_INDEX - 1) + " ["), std::string::npos) << text;
	EXPECT_EQ(text.find("\nframe " + std::to_string(firstShown - 1) + " ["), std::string::npos) << text;
	EXPECT_EQ(text.find("\nframe " + std::to_string(FINDING_INDEX + 1) + " ["), std::string::npos) << text;
	EXPECT_NE(text.find("No more findings followed."), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Editions, RandomInput, testing::Bool(), getEditionName);
INSTANTIATE_TEST_SUITE_P(Editions, RandomInputOnLavapipe, testing::Bool(), getEditionName);
