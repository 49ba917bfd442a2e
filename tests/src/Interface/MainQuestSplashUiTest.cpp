#include <functional>
#include <string>

#include "gtest/gtest.h"

#include "Interface/MainQuestSplashUiState.h"
#include "kit/WorldMapTravel.h"

#include "ScreenTestUtils.h"

namespace
{
	using TestKit::captureStderr;
	namespace Kit = TestKit::WorldMapTravel;

	// A staff dungeon's splash opened by the context switch, as the arrival opens it.
	class MainQuestSplashUiTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		void beforeBoot() override { Kit::add(this->booted.folders.installation); }

		void TearDown() override
		{
			if (MainQuestSplashUI::state.contextInstID >= 0)
			{
				captureStderr([]() { MainQuestSplashUI::destroy(); });
			}

			MainQuestSplashUI::state.provinceID = -1;
		}

		std::string open(int provinceID)
		{
			MainQuestSplashUI::state.provinceID = provinceID;
			return this->openContext(MainQuestSplashUI::ContextName);
		}

		std::string getText()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(MainQuestSplashUI::TextBoxName));
		}
	};

	class MainQuestSplashWithoutDungeonMusicTest : public MainQuestSplashUiTest
	{
	protected:
		void beforeInit() override { this->booted.folders.writeBaseFile("data/audio/MusicDefinitions.txt", "[MainMenu]\nMenu=MENU.MID\n"); }
	};

	// Province 0's splash number lies past the pictures and province 1's past the three dungeon texts.
	class MainQuestSplashOutOfRangeTest : public MainQuestSplashUiTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			Kit::add(installation);
			installation.exePlants[{ "Travel", "StaffDungeonSplashIndices" }] = { 8, 5, 1, 3, 4, 5, 6, 7 };
			installation.assets.dungeons.resize(3);
			installation.files["DUNGEON.TXT"] = installation.assets.writeFiles().at("DUNGEON.TXT");
		}
	};
} // namespace

TEST_F(MainQuestSplashUiTest, TheProvincesSplashShowsItsPictureAndTheDungeonsText)
{
	const std::string log = this->open(0);
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(this->getTopMostContextName(), "MainQuestSplash");
	EXPECT_TRUE(this->isCursorShown());

	// Province 0 has splash 2, whose picture the executable names in lower case.
	const int splash = Kit::SPLASH_NUMBERS[0];
	const int textureID = this->getImageTexture(MainQuestSplashUI::BackgroundImageName);
	ASSERT_GE(textureID, 0);
	EXPECT_EQ(this->getUiTexel(textureID, 100, 150),
	          this->getPaletteColor(Kit::getSplashFilename(splash).c_str(), Kit::SPLASH_INDEX_BASE + splash));
	const UiManager &uiManager = this->game().uiManager;
	const Rect rect = uiManager.getTransformGlobalRect(uiManager.getElementByName(MainQuestSplashUI::BackgroundImageName));
	EXPECT_EQ(rect, Rect(0, 0, 320, 200));
	EXPECT_EQ(this->getText(), "Staff dungeon 2\nThe way to piece 2.\nIt is dark.");

	captureStderr([]() { MainQuestSplashUI::destroy(); });
	EXPECT_EQ(MainQuestSplashUI::state.provinceID, -1);
	EXPECT_EQ(MainQuestSplashUI::state.contextInstID, -1);
	EXPECT_EQ(this->game().uiManager.getContextByName("MainQuestSplash"), -1);

	// Every opening needs its province again: without one it is the caller's error.
	EXPECT_DEATH(MainQuestSplashUI::create(this->game()), "this->provinceID >= 0");
}

TEST_F(MainQuestSplashUiTest, ExitAndBackGoIntoTheDungeonToItsMusic)
{
	this->open(3);
	Game &game = this->game();
	UiManager &uiManager = game.uiManager;
	EXPECT_EQ(this->getText().rfind("Staff dungeon 3\n", 0), 0u);

	// Back that is only held does nothing. The installation has no music files: the log names the one asked for.
	const std::string heldLog =
	    captureStderr([&]() { MainQuestSplashUI::onBackInputAction(InputActionCallbackValues(&game, false, true, false)); });
	EXPECT_TRUE(game.getNextContextName().empty());
	EXPECT_EQ(heldLog.find("music"), std::string::npos) << heldLog;

	auto exitButton = [&]() { uiManager.invokeButtonCallback(uiManager.getElementByName("ExitButton"), MouseButtonType::Right); };
	auto back = [&]() { MainQuestSplashUI::onBackInputAction(InputActionCallbackValues(&game, true, false, false)); };
	for (const std::function<void()> &leave : { std::function<void()>(exitButton), std::function<void()>(back) })
	{
		game.setNextContext("");
		const std::string log = captureStderr(leave);
		EXPECT_EQ(game.getNextContextName(), "GameWorld");
		EXPECT_NE(log.find("music DUNGEON"), std::string::npos) << log;
	}
}

TEST_F(MainQuestSplashWithoutDungeonMusicTest, WithoutDungeonMusicItWarnsAndGoesOnInSilence)
{
	this->open(1);
	Game &game = this->game();
	game.audioManager.playMusic("MENU.MID", true);
	const std::string log = captureStderr([&]() { MainQuestSplashUI::onExitButtonSelected(MouseButtonType::Left); });
	EXPECT_NE(log.find("Warning: Missing main quest dungeon music."), std::string::npos) << log;
	EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), "");
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
}

TEST_F(MainQuestSplashOutOfRangeTest, ASplashNumberOutsideThePicturesOrTextsShowsNeither)
{
	const std::string log = this->open(0);
	EXPECT_NE(log.find("Error: Province 0's staff dungeon splash 8 is outside the 8 splash pictures."), std::string::npos) << log;
	EXPECT_NE(log.find("Error: Province 0's staff dungeon splash 8 is outside the 3 dungeon texts."), std::string::npos) << log;
	EXPECT_EQ(this->game().uiManager.getElementByName(MainQuestSplashUI::BackgroundImageName), -1);
	EXPECT_EQ(this->getText(), "");
	captureStderr([]() { MainQuestSplashUI::destroy(); });

	// Splash 5 has its picture but no text.
	const std::string secondLog = this->open(1);
	EXPECT_NE(secondLog.find("Error: Province 1's staff dungeon splash 5 is outside the 3 dungeon texts."), std::string::npos) << secondLog;
	EXPECT_GE(this->getImageTexture(MainQuestSplashUI::BackgroundImageName), 0);
	EXPECT_EQ(this->getText(), "");
}
