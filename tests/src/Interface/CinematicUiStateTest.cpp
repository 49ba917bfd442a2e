#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "ScreenTestUtils.h"

#include "Interface/CinematicUiState.h"
#include "kit/ByteFile.h"
#include "kit/ScreenPictures.h"

namespace
{
	// Five images, which the tests show at their own frame times.
	constexpr char FIVE_FRAMES_NAME[] = "FIVE.FLC";

	class CinematicUiStateTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		int finishCount = 0;

		void beforeBoot() override
		{
			this->booted.folders.installation.files[FIVE_FRAMES_NAME] =
				TestKit::asString(TestKit::ScreenPictures::writeFlatAnimation(5, 70, 10, 20, 30));
		}

		std::string openCinematic(const char *filename, double secondsPerImage)
		{
			CinematicUiInitInfo::init(filename, filename, secondsPerImage, [this]() { this->finishCount++; });
			return this->openContext(CinematicUI::ContextName);
		}
	};

	using CinematicUiStateDeathTest = CinematicUiStateTest;
}

TEST_F(CinematicUiStateTest, ImagesAdvanceOncePerPassedFrameTime)
{
	const CinematicUiState &state = CinematicUI::state;
	this->openCinematic(FIVE_FRAMES_NAME, 0.1);
	EXPECT_EQ(this->getTopMostContextName(), "Cinematic");
	ASSERT_EQ(state.textureIDs.getCount(), 5);
	EXPECT_EQ(this->getImageTexture("VideoImage"), state.textureIDs[0]);
	EXPECT_FALSE(this->isCursorShown());

	// Several images in one update, the remainder kept.
	CinematicUI::update(0.35);
	EXPECT_EQ(state.imageIndex, 3);
	EXPECT_NEAR(state.currentSeconds, 0.05, 1e-9);
	EXPECT_EQ(this->getImageTexture("VideoImage"), state.textureIDs[3]);
	EXPECT_EQ(this->finishCount, 0);

	// Exactly one frame time is not past it.
	this->openContext(CinematicUI::ContextName);
	CinematicUI::update(0.1);
	EXPECT_EQ(state.imageIndex, 0);
	EXPECT_EQ(this->getImageTexture("VideoImage"), state.textureIDs[0]);
}

TEST_F(CinematicUiStateTest, TheCallbackComesOnceTheLastImageHasHadItsTimeAndTheLastImageStays)
{
	// 0.25 s and updates of 0.125 s: exact, so 1.25 s is reached in the tenth update and passed in the eleventh.
	const CinematicUiState &state = CinematicUI::state;
	this->openCinematic(FIVE_FRAMES_NAME, 0.25);
	for (int i = 0; i < 10; i++)
	{
		CinematicUI::update(0.125);
	}

	EXPECT_EQ(this->finishCount, 0);
	EXPECT_EQ(state.imageIndex, 4);
	CinematicUI::update(0.125);
	EXPECT_EQ(this->finishCount, 1);
	EXPECT_EQ(state.imageIndex, 4);
	EXPECT_EQ(this->getImageTexture("VideoImage"), state.textureIDs[4]);

	// Until the context changes, each further frame time calls it again.
	CinematicUI::update(0.125);
	EXPECT_EQ(this->finishCount, 1);
	CinematicUI::update(0.25);
	EXPECT_EQ(this->finishCount, 2);
}

TEST_F(CinematicUiStateTest, SkipsCallTheCallbackOnAnyClickAndOnAPerformedActionOnly)
{
	this->openCinematic(FIVE_FRAMES_NAME, 0.1);
	CinematicUI::onSkipButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->finishCount, 1);

	const InputActionCallbackValues notPerformed[] = { { &this->game(), false, true, false }, { &this->game(), false, false, true } };
	for (const InputActionCallbackValues &values : notPerformed)
	{
		CinematicUI::onSkipInputAction(values);
	}

	EXPECT_EQ(this->finishCount, 1);
	CinematicUI::onSkipInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->finishCount, 2);

	// The layout's skip button covers the whole screen and takes either mouse button.
	UiManager &uiManager = this->game().uiManager;
	const int skipButtonID = uiManager.getElementByName("SkipButton");
	ASSERT_GE(skipButtonID, 0);
	EXPECT_EQ(uiManager.getTransformGlobalRect(skipButtonID), Rect(0, 0, 320, 200));
	uiManager.handleMouseButtonPressed(MouseButtonType::Right, Int2(300, 190));
	EXPECT_EQ(this->finishCount, 3);
}

TEST_F(CinematicUiStateTest, DestroyFreesTheImagesAndShowsTheCursor)
{
	const int textureCount = this->getUiTextureCount();
	this->openCinematic(FIVE_FRAMES_NAME, 0.1);
	EXPECT_EQ(this->getUiTextureCount(), textureCount + 5);

	this->openContext(CinematicUI::ContextName); // Replaced by a new instance of itself: the old one's images go.
	EXPECT_EQ(this->getUiTextureCount(), textureCount + 5);

	CinematicUI::destroy();
	const CinematicUiState &state = CinematicUI::state;
	EXPECT_EQ(this->getUiTextureCount(), textureCount);
	EXPECT_EQ(state.imageIndex, -1);
	EXPECT_EQ(state.contextInstID, -1);
	EXPECT_EQ(state.textureIDs.getCount(), 0);
	EXPECT_TRUE(this->isCursorShown());

	// The init info outlives the screen; the finish callback does not.
	EXPECT_EQ(state.initInfo.sequenceFilename, FIVE_FRAMES_NAME);
	state.onFinished();
	EXPECT_EQ(this->finishCount, 0);
}

TEST_F(CinematicUiStateTest, AnAnimationWithoutMetadataShowsNothingAndFinishesInItsFirstUpdate)
{
	const int textureCount = this->getUiTextureCount();
	const std::string log = this->openCinematic("NONE.FLC", 0.1);
	EXPECT_NE(log.find("Error: Couldn't get texture file metadata for \"NONE.FLC\"."), std::string::npos) << log;
	EXPECT_EQ(this->getUiTextureCount(), textureCount);
	EXPECT_EQ(this->game().uiManager.getElementByName("VideoImage"), -1);

	CinematicUI::update(0.0);
	EXPECT_EQ(this->finishCount, 1);
	CinematicUI::destroy();
	EXPECT_TRUE(this->isCursorShown());
}

TEST_F(CinematicUiStateDeathTest, AFrameTimeOfZeroIsACallerError)
{
	CinematicUiInitInfo::init(FIVE_FRAMES_NAME, FIVE_FRAMES_NAME, 0.0, []() { });
	this->game().setNextContext(CinematicUI::ContextName);
	EXPECT_DEATH(this->game().handleContextChanges(), "Assertion failed: this->initInfo.secondsPerImage > 0.0");
}
