#include <filesystem>
#include <string>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"
#include "kit/GameRig.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

using TestKit::captureStderr;

namespace
{
	namespace fs = std::filesystem;

	// A started game with its "Global" context; SDL's preference folders lie in a temporary folder.
	class GlobalListenersTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory temp;
		TestKit::GameRig rig;

		void SetUp() override
		{
			PlatformHost host = PlatformHost::makeSystem();
			const std::string prefsFolder = this->temp.file("prefs/");
			host.getPrefPath = [prefsFolder](const char*, const char *app) -> std::optional<std::string>
			{
				return prefsFolder + app + "/";
			};

			Platform::setHost(&host);
			ASSERT_TRUE(this->rig.init());
			this->rig.initGlobalContext();
		}

		void TearDown() override
		{
			Platform::setHost(nullptr);
		}

		Game &game()
		{
			return *this->rig.game;
		}

		std::string getScreenshotFolder() const
		{
			return this->temp.file("prefs/screenshots/");
		}

		int countScreenshots() const
		{
			const std::string folder = this->getScreenshotFolder();
			if (!fs::exists(folder))
			{
				return 0;
			}

			return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
		}
	};
}

TEST_F(GlobalListenersTest, QuittingEndsTheFrameLoop)
{
	EXPECT_TRUE(this->game().running);
	SDL_Event quit = { };
	quit.type = SDL_QUIT;
	TestKit::pushEvent(quit);
	this->rig.updateInput();
	EXPECT_FALSE(this->game().running);
}

TEST_F(GlobalListenersTest, ResizesAndResetsTakeTheSizesFromTheWindow)
{
	// Each of the two events of one resize resizes; the event's own size is not used.
	this->rig.backend->clearCalls();
	TestKit::pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 1000, 1000);
	TestKit::pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 1000);
	SDL_Event reset = { };
	reset.type = SDL_RENDER_TARGETS_RESET;
	TestKit::pushEvent(reset);
	this->rig.updateInput();

	// 640 x 400 with the classic interface: the scene is 294 high, the internal buffer 288.
	const std::vector<std::string> &calls = this->rig.backend->getCalls();
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "resize 640 400 640 294 640 288"), 2);
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "handleRenderTargetsReset 640 400 640 294 640 288"), 1);
}

TEST_F(GlobalListenersTest, TheProfilerKeyCyclesThroughTheFourLevels)
{
	this->game().options.setMisc_ProfilerLevel(2);
	std::vector<int> levels;
	for (int i = 0; i < 4; i++)
	{
		TestKit::pushKeyPress(SDLK_F4);
		this->rig.updateInput();
		levels.push_back(this->game().options.getMisc_ProfilerLevel());
	}

	EXPECT_EQ(levels, std::vector<int>({ 3, 0, 1, 2 }));
}

TEST_F(GlobalListenersTest, PrintScreenSavesTheFrameAsTheNextScreenshot)
{
	// One file per press, whatever the key's release and repeats do.
	TestKit::pushKeyEvent(SDLK_PRINTSCREEN, true);
	TestKit::pushKeyEvent(SDLK_PRINTSCREEN, true, 0, true);
	TestKit::pushKeyEvent(SDLK_PRINTSCREEN, false);
	std::string log = captureStderr([this]() { this->rig.updateInput(); });
	const std::string firstPath = this->getScreenshotFolder() + "screenshot0000.bmp";
	EXPECT_NE(log.find("Screenshot saved to \"" + firstPath + "\".\n"), std::string::npos) << log;
	EXPECT_EQ(this->countScreenshots(), 1);

	// The frame's size: the recording backend's picture is the window's.
	const Surface saved = Surface::loadBMP(firstPath.c_str());
	ASSERT_TRUE(saved.isValid());
	EXPECT_EQ(saved.getWidth(), 640);
	EXPECT_EQ(saved.getHeight(), 400);

	TestKit::pushKeyPress(SDLK_PRINTSCREEN);
	this->rig.updateInput();
	EXPECT_TRUE(fs::is_regular_file(this->getScreenshotFolder() + "screenshot0001.bmp"));

	// A renderer without a picture: an error line and no file.
	this->rig.backend->failures.screenshot = true;
	TestKit::pushKeyPress(SDLK_PRINTSCREEN);
	log = captureStderr([this]() { this->rig.updateInput(); });
	EXPECT_NE(log.find("Error: Couldn't take screenshot: the renderer gave no image.\n"), std::string::npos) << log;
	EXPECT_EQ(this->countScreenshots(), 2);
}
