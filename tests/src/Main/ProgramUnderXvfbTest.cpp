#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/ByteFile.h"
#include "kit/GameWorldPictures.h"
#include "kit/LogOrder.h"
#include "kit/ProgramUnderXvfb.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScreenPictures.h"

namespace
{
	using Program = TestKit::ProgramUnderXvfb;

	constexpr int CLASSIC_LEFT = Program::CLASSIC_LEFT;

	// The program as the player starts it, on the virtual X server, with a folder of its own as home.
	class ProgramUnderXvfb : public testing::TestWithParam<bool>
	{
	protected:
		Program program { GREYVAULT_PROGRAM_PATH };

		void SetUp() override { ASSERT_TRUE(Program::checkToolsInstalled()); }

		// Starts the edition the parameter names once the installation is changed.
		void start(bool showIntro = false, Program::Renderer renderer = Program::Renderer::Software)
		{
			std::string error;
			ASSERT_TRUE(this->program.start({ GetParam(), renderer, showIntro }, &error)) << error;
		}
	};
}

// Escape walks the intro to the main menu, a selector click rewrites the test type line and E ends the program.
TEST_P(ProgramUnderXvfb, TheIntroLeadsToTheMainMenuWhichExits)
{
	// The animations last long enough to be photographed: 30 s a frame.
	const bool floppyVersion = GetParam();
	for (const char *name : { "INTRO.FLC", "SCROLL.FLC" })
	{
		const TestKit::ScreenPictures::Picture &picture = TestKit::ScreenPictures::getPicture(name);
		this->program.folders.installation.files[name] =
			TestKit::asString(TestKit::ScreenPictures::writeFlatAnimation(2, 30000, picture.red, picture.green, picture.blue));
	}

	ASSERT_NO_FATAL_FAILURE(this->start(true));

	std::vector<const char*> pictures = { "INTRO.FLC", "TITLE.IMG", "QUOTE.IMG", "SCROLL.FLC", "SCROLL01.IMG" };
	if (floppyVersion)
	{
		pictures.erase(pictures.begin());
	}

	for (const char *picture : pictures)
	{
		ASSERT_FALSE(this->program.waitForPicture(picture).empty());
		ASSERT_TRUE(this->program.key("Escape"));
	}

	const std::string menuShot = this->program.waitForPicture("MENU.IMG");
	ASSERT_FALSE(menuShot.empty());

	// The test type's Down arrow, classic (4, 28) to (12, 36), clicked in its middle in window pixels. The click
	// comes a few frames after the move, as a player's does: a press is hit-tested where the mouse was when
	// the frame began.
	const int typeLineX = CLASSIC_LEFT + (16 * 3);
	const int typeLineY = (24 * 36) / 10;
	const std::string typeLineBefore = Program::probeRegion(menuShot, typeLineX, typeLineY, 400, 25);
	ASSERT_TRUE(this->program.clickWindow(CLASSIC_LEFT + (8 * 3), (32 * 36) / 10));
	std::string typeLineAfter;
	ASSERT_TRUE(Program::waitFor([&]()
	{
		const std::string path = this->program.takeScreenshot();
		typeLineAfter = path.empty() ? std::string() : Program::probeRegion(path, typeLineX, typeLineY, 400, 25);
		return !typeLineAfter.empty() && (typeLineAfter != typeLineBefore);
	}, 20)) << this->program.getLogTail();

	ASSERT_TRUE(this->program.key("e"));
	const int exitStatus = this->program.waitForExitStatus();
	const std::string output = this->program.getLog();
	EXPECT_EQ(exitStatus, 0) << this->program.getLogTail();

	EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
	EXPECT_NE(output.find("] Closing.\n"), std::string::npos) << output;
}

// L opens the save slots from the main menu, a click on a slot shows its pop-up in the middle, Escape hides it
// and a second Escape returns to the menu.
TEST_P(ProgramUnderXvfb, TheLoadKeyOpensTheSaveSlotsWhoseClickShowsAPopUp)
{
	ASSERT_NO_FATAL_FAILURE(this->start());

	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());
	ASSERT_TRUE(this->program.key("l"));
	ASSERT_FALSE(this->program.waitForPicture("LOADSAVE.IMG").empty());

	// The middle of the classic screen, under the pop-up's dark box; the list's picture shows there without it.
	const int middleX = CLASSIC_LEFT + (160 * 3);
	const int middleY = (100 * 36) / 10;
	const std::string listColor = Program::getPictureColor("LOADSAVE.IMG");
	std::string middleColor;
	auto middleShows = [&](bool popUp)
	{
		return !this->program.waitForPixel(
		                          middleX, middleY, [&](const std::string &color) { return (color == listColor) != popUp; }, &middleColor, 20)
		            .empty();
	};

	// Slot 3's row, classic (2, 44) to (318, 57). The mouse goes there first, off the middle where the X server put it;
	// the click comes a few frames after it arrives.
	ASSERT_TRUE(this->program.moveMouse(CLASSIC_LEFT + (40 * 3), (50 * 36) / 10));
	ASSERT_TRUE(middleShows(false)) << middleColor << "\n" << this->program.getLogTail();
	ASSERT_TRUE(this->program.runXdotool("click 1"));
	ASSERT_TRUE(middleShows(true)) << middleColor << "\n" << this->program.getLogTail();

	ASSERT_TRUE(this->program.key("Escape"));
	ASSERT_TRUE(middleShows(false)) << middleColor << "\n" << this->program.getLogTail();
	ASSERT_TRUE(this->program.key("Escape"));
	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());

	ASSERT_TRUE(this->program.key("e"));
	const int exitStatus = this->program.waitForExitStatus();
	const std::string output = this->program.getLog();
	EXPECT_EQ(exitStatus, 0);
	EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
}

// F quick-starts the launcher's first place, the start dungeon, into the game world: the classic bar along the
// bottom, the arrow of the region under the mouse as the cursor, and R's camp answer in a pop-up that a right click
// closes. The program ends on the terminate signal, as on a closed window.
TEST_P(ProgramUnderXvfb, TheTestKeyQuickStartsIntoTheGameWorld)
{
	TestKit::QuickStartPlaces::add(this->program.folders.installation);
	ASSERT_NO_FATAL_FAILURE(this->start());

	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());
	ASSERT_TRUE(this->program.key("f"));

	// The bar, right of its buttons: classic (250, 195).
	const std::string barColor = Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX);
	const int barX = CLASSIC_LEFT + (250 * 3);
	const int barY = (195 * 36) / 10;
	std::string color;
	ASSERT_FALSE(this->program.waitForColorAt(barX, barY, barColor, &color).empty()) << color << "\n" << this->program.getLogTail();

	// Region 0 is the top-left of the scene; its arrow's pivot is its top-left corner, so the arrow lies under and
	// right of the mouse.
	const int mouseX = CLASSIC_LEFT + (40 * 3);
	const int mouseY = (20 * 36) / 10;
	ASSERT_TRUE(this->program.moveMouse(mouseX, mouseY));
	const std::string arrowColor = Program::getPaletteColor(TestKit::GameWorldPictures::ARROW_INDEX);
	ASSERT_FALSE(this->program.waitForColorAt(mouseX + 6, mouseY + 6, arrowColor, &color).empty()) << color << "\n" << this->program.getLogTail();

	// R asks to camp: the answer's pop-up covers the middle of the scene until a right click. The mouse moves off the
	// middle first, and the scene stands still while the world doesn't tick.
	const int middleX = CLASSIC_LEFT + (160 * 3);
	const int middleY = (73 * 36) / 10;
	const std::string before = Program::probeRegion(this->program.takeScreenshot(), middleX - 20, middleY - 5, 40, 10);
	ASSERT_FALSE(before.empty());
	ASSERT_TRUE(this->program.key("r"));
	std::string during;
	ASSERT_TRUE(Program::waitFor(
	    [&]()
	    {
		    const std::string path = this->program.takeScreenshot();
		    during = path.empty() ? std::string() : Program::probeRegion(path, middleX - 20, middleY - 5, 40, 10);
		    return !during.empty() && (during != before);
	    },
	    20))
	    << this->program.getLogTail();
	ASSERT_TRUE(this->program.runXdotool("click 3"));
	std::string after;
	ASSERT_TRUE(Program::waitFor(
	    [&]()
	    {
		    const std::string path = this->program.takeScreenshot();
		    after = path.empty() ? std::string() : Program::probeRegion(path, middleX - 20, middleY - 5, 40, 10);
		    return after == before;
	    },
	    20))
	    << this->program.getLogTail();

	this->program.terminate();
	const int exitStatus = this->program.waitForExitStatus();
	const std::string output = this->program.getLog();
	EXPECT_EQ(exitStatus, 0) << output;
	EXPECT_EQ(output.find("Couldn't init MapDefinition"), std::string::npos) << output;
}

// Escape in the quick-started game world opens the pause menu over it, and a click on its Exit button ends the
// program by itself with status 0.
TEST_P(ProgramUnderXvfb, EscapeInTheGameWorldOpensThePauseMenuWhoseExitEndsTheProgram)
{
	TestKit::QuickStartPlaces::add(this->program.folders.installation);
	ASSERT_NO_FATAL_FAILURE(this->start());

	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());
	ASSERT_TRUE(this->program.key("f"));
	std::string color;
	const std::string barColor = Program::getPaletteColor(TestKit::GameWorldPictures::BAR_INDEX);
	ASSERT_FALSE(this->program.waitForColorAt(CLASSIC_LEFT + (250 * 3), (195 * 36) / 10, barColor, &color).empty())
	    << color << "\n"
	    << this->program.getLogTail();

	// The menu's picture fills the classic screen above the bar; probed at classic (100, 100), clear of its texts and
	// of the cursor at the X server's middle. The game world shows anything but that colour there.
	const int pictureX = CLASSIC_LEFT + (100 * 3);
	const int pictureY = (100 * 36) / 10;
	const std::string pictureColor = Program::getPictureColor("OP.IMG");
	const std::string worldShot = this->program.takeScreenshot();
	ASSERT_FALSE(worldShot.empty());
	ASSERT_NE(Program::probePixel(worldShot, pictureX, pictureY), pictureColor);
	ASSERT_TRUE(this->program.key("Escape"));
	ASSERT_FALSE(this->program.waitForColorAt(pictureX, pictureY, pictureColor, &color).empty()) << color << "\n" << this->program.getLogTail();

	// Exit, classic (242, 118) to (312, 138), clicked in its middle a moment after the mouse arrives there.
	ASSERT_TRUE(this->program.clickWindow(CLASSIC_LEFT + (277 * 3), (128 * 36) / 10));
	const int exitStatus = this->program.waitForExitStatus();
	const std::string output = this->program.getLog();
	EXPECT_EQ(exitStatus, 0) << output;
	EXPECT_NE(output.find("] Closing.\n"), std::string::npos) << output;
}

// The start-up again with the Vulkan backend and its validation layer: GraphicsAPI 0 on lavapipe draws the main
// menu, whose screenshot (read back from the swapchain) shows its picture, and the program ends on the terminate
// signal with status 0, its log without an error line, so without a validation message.
TEST_P(ProgramUnderXvfb, TheVulkanBackendWithValidationBootsToTheMainMenu)
{
	ASSERT_NO_FATAL_FAILURE(this->start(false, Program::Renderer::Vulkan));
	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());

	this->program.terminate();
	const int exitStatus = this->program.waitForExitStatus();
	const std::string output = this->program.getLog();
	EXPECT_EQ(exitStatus, 0) << output;
	EXPECT_TRUE(TestKit::logHasInOrder(output, { "] Instance validation layers:\n", "Selected: llvmpipe",
	                                             "] Initializing physics with 1 threads, 250000 max bodies.\n", "] Closing.\n" }))
	    << output;
	EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramUnderXvfb, testing::Bool(), [](const testing::TestParamInfo<bool> &info)
{
	return info.param ? std::string("Floppy") : std::string("CD");
});

// A whole new game by real input: S on the main menu, Escapes through the opening scenes, clicks through the class,
// a typed name, the gender, a province with its confirmation and four pages, every bonus point given by clicks on
// strength's Up arrow, Done, S to save, a click for the second head, Done, and Escape through the vision. The game
// world's bar then shows the chosen head: the bar portraits of the kit paint their first texel with the head's
// number + 1 and the rest with the race's own index.
TEST_P(ProgramUnderXvfb, ANewGameFromTheMainMenuEndsInTheGameWorldWithTheChosenHead)
{
	TestKit::QuickStartPlaces::add(this->program.folders.installation);
	ASSERT_NO_FATAL_FAILURE(this->start());
	ASSERT_FALSE(this->program.waitForPicture("MENU.IMG").empty());

	constexpr int PROVINCE_ID = 6;
	ASSERT_TRUE(this->program.createCharacter(PROVINCE_ID));

	// The bar portrait at classic (14, 166).
	const std::string firstTexel = Program::getPaletteColor(2);
	const std::string raceColor = Program::getPaletteColor(TestKit::GameWorldPictures::getPortraitIndex(PROVINCE_ID, true));
	std::string first, inside;
	auto showsHead = [&]()
	{
		const std::string path = this->program.takeScreenshot();
		first = path.empty() ? std::string() : Program::probePixel(path, Program::toWindowX(14), Program::toWindowY(166));
		inside = path.empty() ? std::string() : Program::probePixel(path, Program::toWindowX(24), Program::toWindowY(176));
		return (first == firstTexel) && (inside == raceColor);
	};

	// The floppy edition's vision waits for the player; the CD edition's ends with its voice clips, of which the kit
	// has none.
	if (!Program::waitFor(showsHead, 5))
	{
		ASSERT_TRUE(this->program.key("Escape"));
		ASSERT_TRUE(Program::waitFor(showsHead, 30)) << first << " " << inside << "\n" << this->program.getLogTail();
	}

	EXPECT_NE(this->program.getLog().find("music DREAMGD.MID."), std::string::npos); // The vision's, asked for though the kit has no music.

	this->program.terminate();
	const int exitStatus = this->program.waitForExitStatus();
	const std::string output = this->program.getLog();
	EXPECT_EQ(exitStatus, 0) << output;

	// The kit's start dungeon lacks some of a level's files and the vision's voice clips, which are reported; the start
	// itself must have gone through.
	for (const char *failure : { "start dungeon", "main quest start", "Assertion" })
	{
		EXPECT_EQ(output.find(failure), std::string::npos) << failure << "\n" << output;
	}
}

namespace
{
	enum class Quit
	{
		Exit,     // The main menu's E.
		Terminate // The terminate signal, as a closed window.
	};

	void PrintTo(Quit quit, std::ostream *stream)
	{
		*stream << ((quit == Quit::Exit) ? "Exit" : "Terminate");
	}

	class ProgramOptionsAtTheEnd : public testing::TestWithParam<Quit>
	{
	protected:
		void SetUp() override { ASSERT_TRUE(Program::checkToolsInstalled()); }
	};
} // namespace

// The options file is rewritten at the end only after the session changed a value: the player's comment and lines stay
// while nothing changed, whichever way the program ends. F4 (the profiler's level) is a change, saved at the end.
TEST_P(ProgramOptionsAtTheEnd, TheFileIsRewrittenOnlyAfterAChange)
{
	for (const bool change : { false, true })
	{
		SCOPED_TRACE(change ? "changed" : "unchanged");
		Program program(GREYVAULT_PROGRAM_PATH);
		Program::Launch launch;
		launch.miscOptions = "# My own line.\n";
		std::string error;
		ASSERT_TRUE(program.start(launch, &error)) << error;
		const std::string written = program.getOptionsChanges();
		ASSERT_NE(written.find("# My own line.\n"), std::string::npos) << written;
		ASSERT_FALSE(program.waitForPicture("MENU.IMG").empty());
		if (change)
		{
			// The screenshot's key is handled after the one before it.
			ASSERT_TRUE(program.key("F4"));
			ASSERT_FALSE(program.takeScreenshot().empty());
		}

		if (GetParam() == Quit::Exit)
		{
			ASSERT_TRUE(program.key("e"));
		}
		else
		{
			program.terminate();
		}

		EXPECT_EQ(program.waitForExitStatus(), 0) << program.getLogTail();
		const std::string output = program.getLog();
		EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
		EXPECT_NE(output.find("] Closing.\n"), std::string::npos) << output;
		if (change)
		{
			EXPECT_EQ(program.getOptionsChanges(),
			          "# The engine saves options here that differ from the defaults.\n\n[Misc]\nProfilerLevel=1\nShowIntro=false\n\n");
			EXPECT_NE(output.find("] Saved settings in \"" + program.folders.getChangesFilePath() + "\".\n"), std::string::npos) << output;
		}
		else
		{
			EXPECT_EQ(program.getOptionsChanges(), written);
			EXPECT_EQ(output.find("Saved settings"), std::string::npos) << output;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Quits, ProgramOptionsAtTheEnd, testing::Values(Quit::Exit, Quit::Terminate),
                         [](const testing::TestParamInfo<Quit> &info)
                         { return (info.param == Quit::Exit) ? std::string("Exit") : std::string("Terminate"); });
