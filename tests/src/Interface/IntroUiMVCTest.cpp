#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/CinematicUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/IntroUiMVC.h"
#include "kit/BootedGame.h"
#include "kit/ByteFile.h"
#include "kit/CountingFileRoot.h"
#include "kit/ScreenPictures.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::captureStderr;

	const char *const IntroFiles[] =
	{
		"INTRO.FLC", "TITLE.IMG", "QUOTE.IMG", "SCROLL.FLC", "SCROLL01.IMG", "SCROLL02.IMG", "SCROLL03.IMG"
	};

	using FilesChange = std::function<void(std::map<std::string, std::string>&)>;

	void boot(TestKit::BootedGame &booted, bool floppyVersion, const FilesChange &changeFiles = {})
	{
		if (changeFiles)
		{
			changeFiles(booted.folders.installation.files);
		}

		bool started = false;
		std::string error;
		const std::string log = captureStderr([&]() { started = booted.boot(floppyVersion, &error); });
		ASSERT_TRUE(started) << error << log;
	}

	// The first context as the frame loop applies it; the log of preparing and opening it.
	std::string startChain(Game &game, std::string *outContextName)
	{
		return captureStderr([&]()
		{
			*outContextName = IntroUiModel::prepareStartupContext(game);
			game.setNextContext(outContextName->c_str());
			game.handleContextChanges();
		});
	}

	std::string getTopMostContextName(const Game &game)
	{
		return game.uiManager.getContext(game.uiManager.getTopMostActiveContext()).name;
	}

	// Applies the switch a screen's callback asked for.
	void applySwitch(Game &game)
	{
		ASSERT_FALSE(game.getNextContextName().empty());
		captureStderr([&]() { game.handleContextChanges(); });
	}
}

TEST(IntroUiMVCTest, TheFirstScreenFollowsTheEditionAndShowIntroAndReadsNoIntroFileWithoutIt)
{
	struct EditionCase
	{
		bool floppyVersion;
		bool showIntro;
		const char *contextName;
		const char *firstFile; // The only intro file read; null for none.
	};

	const EditionCase cases[] =
	{
		{ false, false, "MainMenu", nullptr },
		{ true, false, "MainMenu", nullptr },
		{ false, true, "Cinematic", "INTRO.FLC" },
		{ true, true, "Image", nullptr } // The title picture is read when its screen opens.
	};

	for (const EditionCase &editionCase : cases)
	{
		SCOPED_TRACE(std::string(editionCase.floppyVersion ? "floppy" : "CD") + (editionCase.showIntro ? ", intro" : ", no intro"));
		TestKit::BootedGame booted;
		boot(booted, editionCase.floppyVersion);
		Game &game = *booted.game;
		game.options.setMisc_ShowIntro(editionCase.showIntro);

		// The intro files as loose files of a game folder that counts their opens.
		TestKit::CountingFileRoot root;
		ASSERT_TRUE(root.isCounting()) << "inotify can't watch the test folder; the opens can't be counted.";

		for (const auto &[name, bytes] : TestKit::ScreenPictures::writeFiles())
		{
			root.writeFile(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
		}

		std::string contextName;
		captureStderr([&]() { contextName = IntroUiModel::prepareStartupContext(game); });
		EXPECT_EQ(contextName, editionCase.contextName);
		for (const char *filename : IntroFiles)
		{
			const bool isFirstFile = (editionCase.firstFile != nullptr) && (std::string(filename) == editionCase.firstFile);
			EXPECT_EQ(root.getOpenCount(filename) > 0, isFirstFile) << filename;
		}

		if (std::string(editionCase.contextName) == "Cinematic")
		{
			EXPECT_EQ(CinematicUI::state.initInfo.sequenceFilename, "INTRO.FLC");
			EXPECT_EQ(CinematicUI::state.initInfo.paletteFilename, "INTRO.FLC");
			EXPECT_EQ(CinematicUI::state.initInfo.secondsPerImage, 0.1); // The file's own frame time.
		}
		else if (std::string(editionCase.contextName) == "Image")
		{
			EXPECT_EQ(ImageUI::state.initInfo.filename, "TITLE.IMG");
			EXPECT_EQ(ImageUI::state.initInfo.secondsToDisplay, 5.0);
		}
	}
}

TEST(IntroUiMVCTest, SkipsWalkTheChainToTheMainMenu)
{
	TestKit::BootedGame booted;
	boot(booted, false);
	Game &game = *booted.game;
	std::string contextName;
	startChain(game, &contextName);
	ASSERT_EQ(getTopMostContextName(game), "Cinematic");

	CinematicUI::onSkipInputAction(InputActionCallbackValues(&game, true, false, false));
	applySwitch(game);
	ASSERT_EQ(getTopMostContextName(game), "Image");
	EXPECT_EQ(ImageUI::state.initInfo.filename, "TITLE.IMG");

	ImageUI::update(2.0);
	ImageUI::onSkipButtonSelected(MouseButtonType::Left);
	applySwitch(game);
	ASSERT_EQ(getTopMostContextName(game), "Image");
	EXPECT_EQ(ImageUI::state.initInfo.filename, "QUOTE.IMG");
	EXPECT_EQ(ImageUI::state.currentSeconds, 0.0);

	ImageUI::update(5.5);
	applySwitch(game);
	ASSERT_EQ(getTopMostContextName(game), "Cinematic");
	EXPECT_EQ(CinematicUI::state.initInfo.sequenceFilename, "SCROLL.FLC");

	CinematicUI::onSkipButtonSelected(MouseButtonType::Left);
	applySwitch(game);
	ASSERT_EQ(getTopMostContextName(game), "ImageSequence");
	const ImageSequenceUiInitInfo &pages = ImageSequenceUI::state.initInfo;
	ASSERT_EQ(pages.filenames.getCount(), 3);
	EXPECT_EQ(pages.filenames[2], "SCROLL03.IMG");
	EXPECT_EQ(pages.paletteNames[0], "SCROLL03.IMG");
	EXPECT_EQ(pages.imageDurations[0], 13.0);
	EXPECT_EQ(pages.imageDurations[2], 10.0);

	// Two clicks reach the last page, a third the main menu.
	ImageSequenceUI::onSkipButtonSelected(MouseButtonType::Left);
	ImageSequenceUI::onSkipButtonSelected(MouseButtonType::Left);
	EXPECT_TRUE(game.getNextContextName().empty());
	ImageSequenceUI::onSkipButtonSelected(MouseButtonType::Left);
	applySwitch(game);
	EXPECT_EQ(getTopMostContextName(game), "MainMenu");
	EXPECT_EQ(ImageSequenceUI::state.contextInstID, -1);
}

TEST(IntroUiMVCTest, TheSkipActionOnTheScrollPagesGoesStraightToTheMainMenu)
{
	TestKit::BootedGame booted;
	boot(booted, true);
	Game &game = *booted.game;
	captureStderr([&]() { IntroUiController::onIntroQuoteFinished(game); });
	applySwitch(game);
	CinematicUI::update(10.0);
	applySwitch(game);
	ASSERT_EQ(getTopMostContextName(game), "ImageSequence");
	ImageSequenceUI::onSkipInputAction(InputActionCallbackValues(&game, true, false, false));
	applySwitch(game);
	EXPECT_EQ(getTopMostContextName(game), "MainMenu");
}

TEST(IntroUiMVCTest, MissingAnimationsAreLoggedOnceAndTheChainGoesOn)
{
	// Without the book the chain starts at the title.
	{
		TestKit::BootedGame booted;
		boot(booted, false, [](std::map<std::string, std::string> &files) { files.erase("INTRO.FLC"); });
		std::string contextName;
		const std::string log = startChain(*booted.game, &contextName);
		EXPECT_EQ(contextName, "Image");
		EXPECT_EQ(ImageUI::state.initInfo.filename, "TITLE.IMG");
		EXPECT_NE(log.find("Error: Couldn't get texture file metadata for start-up cinematic \"INTRO.FLC\"."), std::string::npos) << log;
	}

	// Without the scroll animation the quote picture is followed by the pages, after one error line.
	TestKit::BootedGame booted;
	boot(booted, false, [](std::map<std::string, std::string> &files) { files.erase("SCROLL.FLC"); });
	Game &game = *booted.game;
	IntroUiController::onIntroTitleFinished(game);
	applySwitch(game);
	const std::string log = captureStderr([&]()
	{
		ImageUI::update(6.0);
		game.handleContextChanges();
		ImageUI::update(1.0); // The quote's screen is gone; nothing calls the link again.
	});

	const std::string error = "Error: Couldn't get texture file metadata for opening scroll animation \"SCROLL.FLC\".";
	const size_t first = log.find(error);
	EXPECT_NE(first, std::string::npos) << log;
	EXPECT_EQ(log.find(error, first + 1), std::string::npos) << log;
	EXPECT_EQ(getTopMostContextName(game), "ImageSequence");
}

TEST(IntroUiMVCTest, AnAnimationWithoutAFrameTimeIsShownAtTheDefaultOne)
{
	TestKit::BootedGame booted;
	boot(booted, false, [](std::map<std::string, std::string> &files)
	{
		files["INTRO.FLC"] = TestKit::asString(TestKit::ScreenPictures::writeFlatAnimation(3, 0, 1, 2, 3));
	});

	std::string contextName;
	const std::string log = startChain(*booted.game, &contextName);
	EXPECT_EQ(contextName, "Cinematic");
	EXPECT_EQ(CinematicUI::state.secondsPerImage, 0.07);
	EXPECT_NE(log.find("Warning: Animation \"INTRO.FLC\" has no frame time; showing each image for 0.07 s."), std::string::npos) << log;
}
