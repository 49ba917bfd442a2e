#ifndef TESTKIT_PROGRAM_UNDER_XVFB_H
#define TESTKIT_PROGRAM_UNDER_XVFB_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

#include "gtest/gtest.h"

#include "ScopedEnvironmentVariable.h"
#include "StartUpFolders.h"
#include "SyntheticInstallation.h"
#include "XvfbServer.h"

namespace TestKit
{
	// The real program as a player starts it: a copy of the built program in the start-up folders, on a virtual X
	// server of its own, with a temporary home and OpenAL's wave output writing what it plays to a file. Keys and clicks
	// reach it through the X server's test extension (xdotool), screenshots come from its "Screenshot" action and are
	// read by ImageMagick, and sox measures the audio. A test changes `folders.installation` before start; the program
	// is killed on destruction when it still runs.
	class ProgramUnderXvfb
	{
	public:
		// The window's size, as the default options give it; the classic screen is letterboxed to 4:3 in it.
		static constexpr int WINDOW_WIDTH = 1280;
		static constexpr int WINDOW_HEIGHT = 720;
		static constexpr int CLASSIC_LEFT = 160; // 960 x 720: three window pixels per classic pixel across, 3.6 down.

		// Where a full-screen picture is probed: inside the classic screen, clear of the main menu's launcher and of
		// the mouse cursor, which the X server puts in the middle of its screen.
		static constexpr int PROBE_X = 900;
		static constexpr int PROBE_Y = 600;

		enum class Renderer
		{
			Software,
			Vulkan // On lavapipe, with the validation layer on.
		};

		// For GoogleTest's names of parameters.
		friend void PrintTo(Renderer renderer, std::ostream *stream)
		{
			*stream << ((renderer == Renderer::Vulkan) ? "Vulkan" : "Software");
		}

		struct Launch
		{
			bool floppyVersion = false;
			Renderer renderer = Renderer::Software;
			bool showIntro = false;
			std::vector<std::string> speechClips; // The CD edition's voice clips to write ("1400_00A.VOC").
			std::string miscOptions;              // More lines of the options' [Misc] section ("Key=value\n").
			std::string inputOptions;             // Lines of the options' [Input] section.
		};

		StartUpFolders folders;

		// The program is copied from the build's path.
		explicit ProgramUnderXvfb(std::string builtProgramPath);
		ProgramUnderXvfb(const ProgramUnderXvfb &) = delete;
		~ProgramUnderXvfb();

		ProgramUnderXvfb &operator=(const ProgramUnderXvfb &) = delete;

		// How long a step waits for its effect before it fails: long enough for frames that take seconds on a loaded
		// machine.
		static constexpr int PATIENCE_SECONDS = 120;

		// Checks the condition every 50 ms until it holds (true) or the seconds pass (false).
		static bool waitFor(const std::function<bool()> &condition, int seconds);

		// Fails naming the outside commands the runs need that aren't installed, and how to install them.
		static testing::AssertionResult checkToolsInstalled();

		// Writes the folders and the edition's installation with the options the launch asks for, starts the server
		// and the program, waits for its frame loop and gives its window the focus (no window manager runs to do it).
		// False with a reason when any of it fails.
		bool start(const Launch &launch, std::string *outError);

		// What the program has written to its standard output and error so far.
		std::string getLog() const;

		// The player's options file as the program left it.
		std::string getOptionsChanges() const;

		// The first line of the log that reports an error; empty when there is none.
		std::string findErrorLine() const;

		// The log's last few thousand characters, for failure messages.
		std::string getLogTail() const;

		// Waits until the log holds the text after its first `from` characters; false when the seconds pass or the
		// program ends first.
		bool waitForLog(const std::string &text, int seconds = PATIENCE_SECONDS, size_t from = 0) const;

		// xdotool keys by X key names ("Escape", "w"): a press and release, or a press held until its release.
		bool key(const std::string &keyName) const;
		bool keyDown(const std::string &keyName) const;
		bool keyUp(const std::string &keyName) const;

		// The window point in the middle of the pixels that show the point of the classic screen.
		static int toWindowX(int classicX);
		static int toWindowY(int classicY);

		// Moves the mouse over the window point, and clicks there (1 left, 3 right).
		bool moveMouse(int windowX, int windowY) const;
		bool clickWindow(int windowX, int windowY, int button = 1) const;
		bool clickClassic(int classicX, int classicY, int button = 1) const;

		// Runs xdotool with the arguments, "%w" standing for the program's window.
		bool runXdotool(const std::string &arguments) const;

		// Runs xdotool with the arguments once the classic screen stands still (two screenshots alike, or it is given up
		// after a while for a screen that moves by itself) and waits for it to change; false with the test failed when it
		// doesn't.
		bool actAndWaitForChange(const std::string &xdotoolArguments);

		// clickClassic, then waits for the classic screen to change.
		bool clickAndWaitForChange(int classicX, int classicY, int button = 1);

		// The first pixel of the world map picture (y * 320 + x) that the province's mask alone marks, as the kit paints
		// the map by the masks; -1 when there is none.
		int findProvincePixel(int provinceID) const;

		// A new character by real input from the main menu: S, Escape through the opening scenes, the first class of
		// the list, the name "Ayla", male, the province (by a point of the world map that its mask alone marks) with
		// its confirmation and four pages, every bonus point to strength, Done, S to save, the second head and Done,
		// which begins the vision. False with the test failed at the first step that shows no change.
		bool createCharacter(int provinceID);

		// Takes a screenshot with the "Screenshot" key and returns its path; empty when none comes in time. The key reaches
		// the program after every input sent before it, so a screenshot also tells that those have been handled; it shows
		// the frame drawn before, which may be from before them.
		std::string takeScreenshot();

		// ImageMagick's reading of one window pixel of a screenshot, as "#RRGGBB".
		static std::string probePixel(const std::string &path, int x, int y);

		// A signature of the pixels of a window rectangle.
		static std::string probeRegion(const std::string &path, int x, int y, int width, int height);

		// The share (0 to 1) of the screenshot's pixels that have the colour.
		static double getColorShare(const std::string &path, const std::string &color);

		// Where any of the colours shows in a window rectangle of a screenshot: the share (0 to 1) of the rectangle's
		// pixels that have one of them, and the window rectangle around those pixels (all 0 when there are none).
		struct ColorArea
		{
			double share = 0.0;
			int x = 0, y = 0, width = 0, height = 0;
		};

		static ColorArea findColors(const std::string &path, const std::vector<std::string> &colors, int x, int y, int width, int height);

		// The percentage (0 to 100) of the pixels two screenshots of one size have alike in colour, alpha aside; -1 when
		// ImageMagick can't compare them.
		static double getSamePercent(const std::string &path, const std::string &otherPath);

		// "#RRGGBB" of the components, of a kit screen picture and of entry i of the kit's PAL.COL, which is
		// (i, 255 - i, i / 2).
		static std::string toHexColor(int red, int green, int blue);
		static std::string getPictureColor(const std::string &filename);
		static std::string getPaletteColor(int index);

		// Screenshots until the window pixel's colour ("#RRGGBB") is wanted, for up to the seconds: the screenshot's
		// path, or empty with the last colour read in outColor.
		std::string waitForPixel(int x, int y, const std::function<bool(const std::string &color)> &isWanted, std::string *outColor,
		                         int seconds = PATIENCE_SECONDS);

		// Screenshots until the window pixel shows the colour; as waitForPixel.
		std::string waitForColorAt(int x, int y, const std::string &color, std::string *outColor, int seconds = PATIENCE_SECONDS);

		// Screenshots until the frame shows the kit picture at PROBE_X, PROBE_Y: the path, or empty with the test failed.
		std::string waitForPicture(const std::string &filename);

		// The wave file's size now; the loudness of what was written after such a mark, once a second of it is there or
		// a minute has passed (sox's RMS amplitude, 0 to 1), or -1 when sox can't read it.
		size_t getAudioMark() const;
		double getLoudnessSince(size_t mark) const;

		// The mark the seconds of audio after (or before, when negative) the mark end at.
		static size_t getAudioMarkAfter(size_t mark, double seconds);

		// The loudness of the audio between two marks, as getLoudnessSince gives it, and of its loudest window of the
		// seconds (the windows overlapping by half), once the wave file reaches the later mark or a minute has passed; -1
		// when the file holds none of it.
		double getLoudnessBetween(size_t fromMark, size_t toMark) const;
		double getLoudestWindowBetween(size_t fromMark, size_t toMark, double windowSeconds) const;

		// Sends the terminate signal, as a closed window does.
		void terminate() const;

		// Waits for the program to end: its exit status, or -1 with the test failed when it didn't end within the
		// seconds (it is killed on destruction) or didn't exit by itself.
		int waitForExitStatus(int seconds = PATIENCE_SECONDS);

		// Clicks a button that ends the program and waits for its exit status as waitForExitStatus does.
		int clickClassicAndWaitForExit(int classicX, int classicY);

	private:
		std::string builtProgramPath;
		XvfbServer server;
		pid_t pid = -1;
		std::string windowID;
		int screenshotCount = 0;
		std::optional<ScopedEnvironmentVariable> display;

		// Copies the log and the last screenshots of a failed test's run out of the temporary folders.
		void keepFailedRun() const;

		std::string getLogPath() const;
		std::string getWavePath() const;
		bool spawn(std::string *outError);
		bool hasEnded() const;
		std::string getFrameSignature();
		std::string readSamples(size_t fromMark, size_t toMark) const;
	};
} // namespace TestKit

#endif
