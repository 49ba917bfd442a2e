#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gtest/gtest.h"

#include "kit/ByteFile.h"
#include "kit/GameWorldPictures.h"
#include "kit/LogOrder.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScreenPictures.h"
#include "kit/StartUpFolders.h"
#include "kit/VulkanRig.h"
#include "kit/XvfbServer.h"

namespace
{
	namespace fs = std::filesystem;
	using Clock = std::chrono::steady_clock;

	// The window's size, as the default options give it; the classic screen is letterboxed to 4:3 in it.
	constexpr int WINDOW_WIDTH = 1280;
	constexpr int WINDOW_HEIGHT = 720;
	constexpr int CLASSIC_LEFT = 160; // 960 x 720, three window pixels per classic pixel across, 3.6 down.

	// Where the pictures are probed: inside the classic screen, clear of the main menu's launcher and of the
	// mouse cursor, which the X server puts in the middle of its screen.
	constexpr int PROBE_X = 900;
	constexpr int PROBE_Y = 600;

	std::string readFile(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	// What a shell command printed; empty when it failed.
	std::string runCommand(const std::string &command)
	{
		std::string output;
		FILE *pipe = popen((command + " 2>/dev/null").c_str(), "r");
		if (pipe == nullptr)
		{
			return output;
		}

		char buffer[256];
		while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
		{
			output += buffer;
		}

		return (pclose(pipe) == 0) ? output : std::string();
	}

	// Palette entry i of the kit's PAL.COL is (i, 255 - i, i / 2).
	std::string makePaletteColor(int index)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "#%02X%02X%02X", index, 255 - index, index / 2);
		return text;
	}

	bool waitFor(const std::function<bool()> &condition, int seconds)
	{
		const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
		while (Clock::now() < deadline)
		{
			if (condition())
			{
				return true;
			}

			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}

		return false;
	}

	// The program as the player starts it, on the virtual X server, with a folder of its own as home.
	class ProgramUnderXvfb : public testing::TestWithParam<bool>
	{
	protected:
		TestKit::StartUpFolders folders;
		TestKit::XvfbServer server;
		pid_t pid = -1;
		std::string outputPath;
		std::string windowID;
		int screenshotCount = 0;
		std::optional<TestKit::ScopedEnvironmentVariable> displayVariable;

		void SetUp() override
		{
			if (!TestKit::XvfbServer::isInstalled() || runCommand("command -v xdotool").empty() || runCommand("command -v convert").empty())
			{
				FAIL() << "Xvfb, xdotool and ImageMagick are needed (scripts/install-deps.sh --tests installs them).";
			}
		}

		void TearDown() override
		{
			if (this->pid > 0)
			{
				kill(this->pid, SIGKILL);
				waitpid(this->pid, nullptr, 0);
			}
		}

		std::string getOutput() const
		{
			return readFile(this->outputPath);
		}

		// Waits up to 30 s for the program to end: its exit status, or -1 with the test failed when it didn't end
		// (TearDown then kills it) or didn't exit by itself.
		int waitForExitStatus()
		{
			int status = -1;
			if (!waitFor([&]() { return waitpid(this->pid, &status, WNOHANG) == this->pid; }, 30))
			{
				ADD_FAILURE() << "The program didn't end.\n" << this->getOutput();
				return -1;
			}

			this->pid = -1;
			if (!WIFEXITED(status))
			{
				ADD_FAILURE() << "The program didn't exit by itself.\n" << this->getOutput();
				return -1;
			}

			return WEXITSTATUS(status);
		}

		bool start()
		{
			const std::string programPath = this->folders.getBasePath() + "Greyvault";
			fs::copy_file(GREYVAULT_PROGRAM_PATH, programPath);
			this->outputPath = this->folders.getBasePath() + "output.txt";

			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, this->outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
			const std::string home = "HOME=" + this->folders.getHomePath();
			const std::string configHome = "XDG_CONFIG_HOME=" + this->folders.getConfigHomePath();
			const std::string dataHome = "XDG_DATA_HOME=" + this->folders.getHomePath() + "data";
			const std::string display = "DISPLAY=" + this->server.getDisplayName();
			// The X client libraries leave allocations at exit that aren't the program's; the program's own leaks
			// are checked by its run on the dummy video driver.
			const std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0";
			// A start with the Vulkan backend draws with Mesa's lavapipe, the one driver the tests count on.
			const std::string vulkanDriver = std::string("VK_ICD_FILENAMES=") + TestKit::VulkanRig::LAVAPIPE_ICD_PATH;
			const char *const environment[] = {
				home.c_str(),          configHome.c_str(),  dataHome.c_str(),     display.c_str(),    "SDL_VIDEODRIVER=x11",
				"ALSOFT_DRIVERS=null", asanOptions.c_str(), vulkanDriver.c_str(), "LP_NUM_THREADS=2", nullptr
			};
			const char *const arguments[] = { programPath.c_str(), nullptr };
			const int result = posix_spawn(&this->pid, programPath.c_str(), &actions, nullptr, const_cast<char *const *>(arguments),
				const_cast<char *const *>(environment));
			posix_spawn_file_actions_destroy(&actions);
			return result == 0;
		}

		// Starts the program on a new X server once the installation is written, waits for its frame loop and gives
		// its window the focus: no window manager runs to do it.
		void startFocused()
		{
			ASSERT_TRUE(this->server.start(WINDOW_WIDTH, WINDOW_HEIGHT + 80)) << "Xvfb didn't start.";
			ASSERT_TRUE(this->start());
			bool hasEnded = false;
			auto isLoopingOrEnded = [this, &hasEnded]()
			{
				hasEnded = waitpid(this->pid, nullptr, WNOHANG) == this->pid;
				return hasEnded || (this->getOutput().find("Initializing physics with") != std::string::npos);
			};

			const bool isReady = waitFor(isLoopingOrEnded, 120);
			if (hasEnded)
			{
				this->pid = -1;
			}

			ASSERT_TRUE(isReady && !hasEnded) << this->getOutput();

			this->displayVariable.emplace("DISPLAY", this->server.getDisplayName().c_str());
			this->windowID = runCommand("xdotool search --sync --name '^Greyvault$' | head -n 1");
			ASSERT_FALSE(this->windowID.empty());
			this->windowID.erase(this->windowID.find_last_not_of("\n") + 1);
			ASSERT_EQ(std::system(("xdotool windowfocus --sync " + this->windowID).c_str()), 0);
		}

		// To the focused window, through the X server's test extension, as a real key press arrives.
		static void sendKey(const char *key)
		{
			ASSERT_EQ(std::system((std::string("xdotool key ") + key + " > /dev/null 2>&1").c_str()), 0) << key;
		}

		// Takes a screenshot with the "Screenshot" key and returns its path; empty when none comes.
		std::string takeScreenshot()
		{
			const std::string countBefore = std::to_string(this->screenshotCount);
			this->sendKey("Print");
			const std::string marker = "Screenshot saved to \"";
			std::string path;
			waitFor([&]()
			{
				const std::string output = this->getOutput();
				size_t position = 0;
				int count = 0;
				while ((position = output.find(marker, position)) != std::string::npos)
				{
					position += marker.size();
					count++;
					if (count > this->screenshotCount)
					{
						path = output.substr(position, output.find('"', position) - position);
						return fs::is_regular_file(path);
					}
				}

				return false;
			}, 10);

			this->screenshotCount += path.empty() ? 0 : 1;
			return path;
		}

		// ImageMagick's reading of one pixel, as "#RRGGBB".
		static std::string probePixel(const std::string &path, int x, int y)
		{
			const std::string output = runCommand("convert '" + path + "[1x1+" + std::to_string(x) + "+" + std::to_string(y) +
				"]' -depth 8 txt:-");
			const size_t hash = output.find('#', output.find('\n'));
			return (hash == std::string::npos) ? output : output.substr(hash, 7);
		}

		// A signature of the pixels of a window rectangle.
		static std::string probeRegion(const std::string &path, int x, int y, int width, int height)
		{
			return runCommand("convert '" + path + "' -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
				std::to_string(x) + "+" + std::to_string(y) + " +repage -format '%#' info:");
		}

		static std::string makeHexColor(const TestKit::ScreenPictures::Picture &picture)
		{
			char text[8];
			std::snprintf(text, sizeof(text), "#%02X%02X%02X", picture.red, picture.green, picture.blue);
			return text;
		}

		// Screenshots until the window pixel shows the colour; the last colour read is left in `color`.
		bool waitForColorAt(int x, int y, const std::string &expected, std::string &color)
		{
			return waitFor(
			    [&]()
			    {
				    const std::string path = this->takeScreenshot();
				    color = path.empty() ? std::string("no screenshot") : probePixel(path, x, y);
				    return color == expected;
			    },
			    30);
		}

		// Screenshots until the frame shows the picture; the last screenshot's path.
		std::string waitForPicture(const char *filename)
		{
			const std::string expected = makeHexColor(TestKit::ScreenPictures::getPicture(filename));
			std::string path, color;
			for (int attempt = 0; attempt < 20; attempt++)
			{
				path = this->takeScreenshot();
				color = path.empty() ? std::string("no screenshot") : probePixel(path, PROBE_X, PROBE_Y);
				if (color == expected)
				{
					return path;
				}
			}

			ADD_FAILURE() << filename << ": the frame shows " << color << ", not " << expected << "\n" << this->getOutput();
			return std::string();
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
		this->folders.installation.files[name] =
			TestKit::asString(TestKit::ScreenPictures::writeFlatAnimation(2, 30000, picture.red, picture.green, picture.blue));
	}

	std::string error;
	ASSERT_TRUE(this->folders.write(floppyVersion, &error)) << error;
	ASSERT_NO_FATAL_FAILURE(this->startFocused());

	std::vector<const char*> pictures = { "INTRO.FLC", "TITLE.IMG", "QUOTE.IMG", "SCROLL.FLC", "SCROLL01.IMG" };
	if (floppyVersion)
	{
		pictures.erase(pictures.begin());
	}

	for (const char *picture : pictures)
	{
		ASSERT_FALSE(this->waitForPicture(picture).empty());
		this->sendKey("Escape");
	}

	const std::string menuShot = this->waitForPicture("MENU.IMG");
	ASSERT_FALSE(menuShot.empty());

	// The test type's Down arrow, classic (4, 28) to (12, 36), clicked in its middle in window pixels. The click
	// comes a few frames after the move, as a player's does: a press is hit-tested where the mouse was when
	// the frame began.
	const int typeLineX = CLASSIC_LEFT + (16 * 3);
	const int typeLineY = (24 * 36) / 10;
	const std::string typeLineBefore = probeRegion(menuShot, typeLineX, typeLineY, 400, 25);
	ASSERT_EQ(std::system(("xdotool mousemove --window " + this->windowID + " " + std::to_string(CLASSIC_LEFT + (8 * 3)) + " " +
		std::to_string((32 * 36) / 10) + " sleep 0.5 click 1").c_str()), 0);
	std::string typeLineAfter;
	ASSERT_TRUE(waitFor([&]()
	{
		const std::string path = this->takeScreenshot();
		typeLineAfter = path.empty() ? std::string() : probeRegion(path, typeLineX, typeLineY, 400, 25);
		return !typeLineAfter.empty() && (typeLineAfter != typeLineBefore);
	}, 20)) << this->getOutput();

	this->sendKey("e");
	const int exitStatus = this->waitForExitStatus();
	const std::string output = this->getOutput();
	EXPECT_EQ(exitStatus, 0) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);

	EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
	EXPECT_NE(output.find("] Closing.\n"), std::string::npos) << output;
}

// L opens the save slots from the main menu, a click on a slot shows its pop-up in the middle, Escape hides it
// and a second Escape returns to the menu.
TEST_P(ProgramUnderXvfb, TheLoadKeyOpensTheSaveSlotsWhoseClickShowsAPopUp)
{
	std::string error;
	ASSERT_TRUE(this->folders.write(GetParam(), &error)) << error;
	this->folders.writeChangesFile("[Misc]\nShowIntro=false\n");
	ASSERT_NO_FATAL_FAILURE(this->startFocused());

	ASSERT_FALSE(this->waitForPicture("MENU.IMG").empty());
	this->sendKey("l");
	ASSERT_FALSE(this->waitForPicture("LOADSAVE.IMG").empty());

	// The middle of the classic screen, under the pop-up's dark box; the list's picture shows there without it.
	const int middleX = CLASSIC_LEFT + (160 * 3);
	const int middleY = (100 * 36) / 10;
	const std::string listColor = makeHexColor(TestKit::ScreenPictures::getPicture("LOADSAVE.IMG"));
	std::string middleColor;
	auto middleShows = [&](bool popUp)
	{
		return waitFor(
		    [&]()
		    {
			    const std::string path = this->takeScreenshot();
			    middleColor = path.empty() ? std::string("no screenshot") : probePixel(path, middleX, middleY);
			    return !path.empty() && ((middleColor == listColor) != popUp);
		    },
		    20);
	};

	// Slot 3's row, classic (2, 44) to (318, 57). The mouse goes there first, off the middle where the X server put it;
	// the click comes a few frames after it arrives.
	const std::string slotX = std::to_string(CLASSIC_LEFT + (40 * 3));
	const std::string slotY = std::to_string((50 * 36) / 10);
	ASSERT_EQ(std::system(("xdotool mousemove --window " + this->windowID + " " + slotX + " " + slotY).c_str()), 0);
	ASSERT_TRUE(middleShows(false)) << middleColor << "\n" << this->getOutput();
	ASSERT_EQ(std::system("xdotool click 1"), 0);
	ASSERT_TRUE(middleShows(true)) << middleColor << "\n" << this->getOutput();

	this->sendKey("Escape");
	ASSERT_TRUE(middleShows(false)) << middleColor << "\n" << this->getOutput();
	this->sendKey("Escape");
	ASSERT_FALSE(this->waitForPicture("MENU.IMG").empty());

	this->sendKey("e");
	const int exitStatus = this->waitForExitStatus();
	const std::string output = this->getOutput();
	EXPECT_EQ(exitStatus, 0);
	EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
}

// F quick-starts the launcher's first place, the start dungeon, into the game world: the classic bar along the
// bottom, the arrow of the region under the mouse as the cursor, and R's camp answer in a pop-up that a right click
// closes. The program ends on the terminate signal, as on a closed window.
TEST_P(ProgramUnderXvfb, TheTestKeyQuickStartsIntoTheGameWorld)
{
	TestKit::QuickStartPlaces::add(this->folders.installation);
	std::string error;
	ASSERT_TRUE(this->folders.write(GetParam(), &error)) << error;
	this->folders.writeChangesFile("[Misc]\nShowIntro=false\n");
	ASSERT_NO_FATAL_FAILURE(this->startFocused());

	ASSERT_FALSE(this->waitForPicture("MENU.IMG").empty());
	this->sendKey("f");

	// The bar, right of its buttons: classic (250, 195).
	const std::string barColor = makePaletteColor(TestKit::GameWorldPictures::BAR_INDEX);
	const int barX = CLASSIC_LEFT + (250 * 3);
	const int barY = (195 * 36) / 10;
	std::string color;
	ASSERT_TRUE(this->waitForColorAt(barX, barY, barColor, color)) << color << "\n" << this->getOutput();

	// Region 0 is the top-left of the scene; its arrow's pivot is its top-left corner, so the arrow lies under and
	// right of the mouse.
	const int mouseX = CLASSIC_LEFT + (40 * 3);
	const int mouseY = (20 * 36) / 10;
	ASSERT_EQ(std::system(("xdotool mousemove --window " + this->windowID + " " + std::to_string(mouseX) + " " + std::to_string(mouseY))
	                          .c_str()),
	          0);
	const std::string arrowColor = makePaletteColor(TestKit::GameWorldPictures::ARROW_INDEX);
	ASSERT_TRUE(this->waitForColorAt(mouseX + 6, mouseY + 6, arrowColor, color)) << color << "\n" << this->getOutput();

	// R asks to camp: the answer's pop-up covers the middle of the scene until a right click. The mouse moves off the
	// middle first, and the scene stands still while the world doesn't tick.
	const int middleX = CLASSIC_LEFT + (160 * 3);
	const int middleY = (73 * 36) / 10;
	const std::string before = probeRegion(this->takeScreenshot(), middleX - 20, middleY - 5, 40, 10);
	ASSERT_FALSE(before.empty());
	this->sendKey("r");
	std::string during;
	ASSERT_TRUE(waitFor(
	    [&]()
	    {
		    const std::string path = this->takeScreenshot();
		    during = path.empty() ? std::string() : probeRegion(path, middleX - 20, middleY - 5, 40, 10);
		    return !during.empty() && (during != before);
	    },
	    20))
	    << this->getOutput();
	ASSERT_EQ(std::system("xdotool click 3"), 0);
	std::string after;
	ASSERT_TRUE(waitFor(
	    [&]()
	    {
		    const std::string path = this->takeScreenshot();
		    after = path.empty() ? std::string() : probeRegion(path, middleX - 20, middleY - 5, 40, 10);
		    return after == before;
	    },
	    20))
	    << this->getOutput();

	kill(this->pid, SIGTERM);
	const int exitStatus = this->waitForExitStatus();
	const std::string output = this->getOutput();
	EXPECT_EQ(exitStatus, 0) << output;
	EXPECT_EQ(output.find("Couldn't init MapDefinition"), std::string::npos) << output;
}

// Escape in the quick-started game world opens the pause menu over it, and a click on its Exit button ends the
// program by itself with status 0.
TEST_P(ProgramUnderXvfb, EscapeInTheGameWorldOpensThePauseMenuWhoseExitEndsTheProgram)
{
	TestKit::QuickStartPlaces::add(this->folders.installation);
	std::string error;
	ASSERT_TRUE(this->folders.write(GetParam(), &error)) << error;
	this->folders.writeChangesFile("[Misc]\nShowIntro=false\n");
	ASSERT_NO_FATAL_FAILURE(this->startFocused());

	ASSERT_FALSE(this->waitForPicture("MENU.IMG").empty());
	this->sendKey("f");
	std::string color;
	ASSERT_TRUE(
	    this->waitForColorAt(CLASSIC_LEFT + (250 * 3), (195 * 36) / 10, makePaletteColor(TestKit::GameWorldPictures::BAR_INDEX), color))
	    << color << "\n"
	    << this->getOutput();

	// The menu's picture fills the classic screen above the bar; probed at classic (100, 100), clear of its texts and
	// of the cursor at the X server's middle. The game world shows anything but that colour there.
	const int pictureX = CLASSIC_LEFT + (100 * 3);
	const int pictureY = (100 * 36) / 10;
	const std::string pictureColor = makeHexColor(TestKit::ScreenPictures::getPicture("OP.IMG"));
	const std::string worldShot = this->takeScreenshot();
	ASSERT_FALSE(worldShot.empty());
	ASSERT_NE(probePixel(worldShot, pictureX, pictureY), pictureColor);
	this->sendKey("Escape");
	ASSERT_TRUE(this->waitForColorAt(pictureX, pictureY, pictureColor, color)) << color << "\n" << this->getOutput();

	// Exit, classic (242, 118) to (312, 138), clicked in its middle a moment after the mouse arrives there.
	ASSERT_EQ(std::system(("xdotool mousemove --window " + this->windowID + " " + std::to_string(CLASSIC_LEFT + (277 * 3)) + " " +
	                       std::to_string((128 * 36) / 10) + " sleep 0.5 click 1")
	                          .c_str()),
	          0);
	const int exitStatus = this->waitForExitStatus();
	const std::string output = this->getOutput();
	EXPECT_EQ(exitStatus, 0) << output;
	EXPECT_NE(output.find("] Closing.\n"), std::string::npos) << output;
}

// The start-up again with the Vulkan backend and its validation layer: GraphicsAPI 0 on lavapipe draws the main
// menu, whose screenshot (read back from the swapchain) shows its picture, and the program ends on the terminate
// signal with status 0, its log without an error line, so without a validation message.
TEST_P(ProgramUnderXvfb, TheVulkanBackendWithValidationBootsToTheMainMenu)
{
	std::string error;
	ASSERT_TRUE(this->folders.write(GetParam(), &error)) << error;
	this->folders.writeChangesFile("[Graphics]\nGraphicsAPI=0\n\n[Misc]\nShowIntro=false\nEnableValidationLayers=true\n");
	ASSERT_NO_FATAL_FAILURE(this->startFocused());
	ASSERT_FALSE(this->waitForPicture("MENU.IMG").empty());

	kill(this->pid, SIGTERM);
	const int exitStatus = this->waitForExitStatus();
	const std::string output = this->getOutput();
	EXPECT_EQ(exitStatus, 0) << output;
	EXPECT_TRUE(TestKit::logHasInOrder(output, { "] Instance validation layers:\n", "Selected: llvmpipe",
	                                             "] Initializing physics with 1 threads, 250000 max bodies.\n", "] Saved settings in \"",
	                                             "] Closing.\n" }))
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
	TestKit::QuickStartPlaces::add(this->folders.installation);
	std::string error;
	ASSERT_TRUE(this->folders.write(GetParam(), &error)) << error;
	this->folders.writeChangesFile("[Misc]\nShowIntro=false\n");
	ASSERT_NO_FATAL_FAILURE(this->startFocused());
	ASSERT_FALSE(this->waitForPicture("MENU.IMG").empty());

	auto toWindowX = [](int classicX) { return CLASSIC_LEFT + (classicX * 3) + 1; };
	auto toWindowY = [](int classicY) { return ((classicY * 36) + 18) / 10; };
	auto frameSignature = [this]()
	{
		const std::string path = this->takeScreenshot();
		return path.empty() ? std::string() : probeRegion(path, CLASSIC_LEFT, 0, 960, WINDOW_HEIGHT);
	};

	// Runs the input once the frame stands still and waits for the frame to change.
	auto actAndWaitForChange = [&](const std::string &xdotoolArguments)
	{
		const std::string before = frameSignature();
		EXPECT_EQ(std::system(("xdotool " + xdotoolArguments + " > /dev/null 2>&1").c_str()), 0) << xdotoolArguments;
		const bool changed = waitFor(
		    [&]()
		    {
			    const std::string after = frameSignature();
			    return !after.empty() && (after != before);
		    },
		    20);
		EXPECT_TRUE(changed) << xdotoolArguments << "\n" << this->getOutput();
		return changed;
	};

	// The mouse arrives a moment before the press: a press is hit-tested where the mouse was when its frame began.
	auto clickAt = [&](int classicX, int classicY, const char *button = "1")
	{
		const std::string move =
		    "mousemove --window " + this->windowID + " " + std::to_string(toWindowX(classicX)) + " " + std::to_string(toWindowY(classicY));
		EXPECT_EQ(std::system(("xdotool " + move + " sleep 0.5").c_str()), 0);
		return actAndWaitForChange(std::string("click ") + button);
	};

	// S, then Escape through the opening scroll and pages until the creation picture shows.
	ASSERT_TRUE(actAndWaitForChange("key s"));
	const std::string creationColor = makeHexColor(TestKit::ScreenPictures::getPicture("STARTGAM.MNU"));
	const int cornerX = toWindowX(2);
	const int cornerY = toWindowY(190);
	for (int scene = 0; scene < 12; scene++)
	{
		const std::string path = this->takeScreenshot();
		if (!path.empty() && (probePixel(path, cornerX, cornerY) == creationColor))
		{
			break;
		}

		actAndWaitForChange("key Escape");
	}

	ASSERT_TRUE(clickAt(160, 156)); // Select.
	ASSERT_TRUE(clickAt(100, 48));  // The first class of the list.
	ASSERT_TRUE(actAndWaitForChange("type --delay 50 Ayla"));
	ASSERT_TRUE(actAndWaitForChange("key Return"));
	ASSERT_TRUE(clickAt(160, 104)); // Male.
	ASSERT_TRUE(clickAt(20, 30));   // The race screen's prompt.

	// A point that province 6 alone marks first, as the map is painted by the masks.
	constexpr int PROVINCE_ID = 6;
	const std::vector<uint8_t> &map = this->folders.installation.assets.worldMapPicture.pixels;
	const auto provincePixel = std::find(map.begin(), map.end(), static_cast<uint8_t>(PROVINCE_ID + 1));
	ASSERT_NE(provincePixel, map.end());
	const int provinceIndex = static_cast<int>(provincePixel - map.begin());
	ASSERT_TRUE(clickAt(provinceIndex % 320, provinceIndex / 320));
	ASSERT_TRUE(clickAt(160, 128)); // Yes, below the confirmation's title.
	for (int page = 0; page < 4; page++)
	{
		ASSERT_TRUE(clickAt(20, 30));
	}

	// The attributes: the prompt, then strength's Up arrow until no point is left (25 at most), Done and S to save.
	ASSERT_TRUE(clickAt(20, 30));
	EXPECT_EQ(std::system(("xdotool mousemove --window " + this->windowID + " " + std::to_string(toWindowX(42)) + " " +
	                       std::to_string(toWindowY(51)) + " sleep 0.5 click --repeat 25 --delay 80 1")
	                          .c_str()),
	          0);
	ASSERT_TRUE(clickAt(26, 188)); // Done.
	ASSERT_TRUE(actAndWaitForChange("key s"));
	ASSERT_TRUE(clickAt(20, 30));   // The head pop-up.
	ASSERT_TRUE(clickAt(250, 100)); // The second head.
	ASSERT_TRUE(clickAt(26, 188));  // Done: the vision.

	// The bar portrait at classic (14, 166).
	const std::string firstTexel = makePaletteColor(2);
	const std::string raceColor = makePaletteColor(TestKit::GameWorldPictures::getPortraitIndex(PROVINCE_ID, true));
	std::string first, inside;
	auto showsHead = [&]()
	{
		const std::string path = this->takeScreenshot();
		first = path.empty() ? std::string() : probePixel(path, toWindowX(14), toWindowY(166));
		inside = path.empty() ? std::string() : probePixel(path, toWindowX(24), toWindowY(176));
		return (first == firstTexel) && (inside == raceColor);
	};

	// The floppy edition's vision waits for the player; the CD edition's ends with its voice clips, of which the kit
	// has none.
	if (!waitFor(showsHead, 5))
	{
		this->sendKey("Escape");
		ASSERT_TRUE(waitFor(showsHead, 30)) << first << " " << inside << "\n" << this->getOutput();
	}

	EXPECT_NE(this->getOutput().find("music DREAMGD.MID."), std::string::npos); // The vision's, asked for though the kit has no music.

	kill(this->pid, SIGTERM);
	const int exitStatus = this->waitForExitStatus();
	const std::string output = this->getOutput();
	EXPECT_EQ(exitStatus, 0) << output;

	// The kit's start dungeon lacks some of a level's files and the vision's voice clips, which are reported; the start
	// itself must have gone through.
	for (const char *failure : { "start dungeon", "main quest start", "Assertion" })
	{
		EXPECT_EQ(output.find(failure), std::string::npos) << failure << "\n" << output;
	}
}
