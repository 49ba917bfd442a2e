#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "ScreenTestUtils.h"

#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"

namespace
{
	class ImageUiStateTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		int finishCount = 0;

		void openSequence()
		{
			const std::string palettes[] = { "SCROLL03.IMG", "SCROLL03.IMG", "SCROLL03.IMG" };
			const std::string files[] = { "SCROLL01.IMG", "SCROLL02.IMG", "SCROLL03.IMG" };
			const double durations[] = { 13.0, 13.0, 10.0 };
			ImageSequenceUiInitInfo::init(Span<const std::string>(palettes, 3), Span<const std::string>(files, 3),
				Span<const double>(durations, 3), [this]() { this->finishCount++; });
			this->openContext(ImageSequenceUI::ContextName);
		}
	};

	using ImageUiStateDeathTest = ImageUiStateTest;
}

TEST_F(ImageUiStateTest, APictureCallsBackOnceItsTimeIsPassedAndOnEveryUpdateAfter)
{
	ImageUiInitInfo::init("TITLE.IMG", "TITLE.IMG", 5.0, [this]() { this->finishCount++; });
	this->openContext(ImageUI::ContextName);
	EXPECT_EQ(this->getTopMostContextName(), "Image");
	EXPECT_GE(this->getImageTexture("Image"), 0);
	EXPECT_FALSE(this->isCursorShown());

	for (int i = 0; i < 5; i++)
	{
		ImageUI::update(1.0);
	}

	EXPECT_EQ(this->finishCount, 0);
	ImageUI::update(1.0);
	EXPECT_EQ(this->finishCount, 1);
	ImageUI::update(0.0);
	EXPECT_EQ(this->finishCount, 2);

	ImageUI::onSkipButtonSelected(MouseButtonType::Right);
	ImageUI::onSkipInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_EQ(this->finishCount, 3);
	ImageUI::onSkipInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->finishCount, 4);
}

TEST_F(ImageUiStateTest, APictureReplacesItselfWithTheInitInfoItsCallbackSets)
{
	int quoteFinishCount = 0;
	ImageUiInitInfo::init("TITLE.IMG", "TITLE.IMG", 5.0, [&]()
	{
		ImageUiInitInfo::init("QUOTE.IMG", "QUOTE.IMG", 5.0, [&]() { quoteFinishCount++; });
		this->game().setNextContext(ImageUI::ContextName);
	});

	this->openContext(ImageUI::ContextName);
	const int titleTexture = this->getImageTexture("Image");
	const int contextCount = this->game().uiManager.getContextCount();
	ImageUI::update(5.5);
	EXPECT_EQ(this->game().getNextContextName(), "Image");
	this->game().handleContextChanges();

	EXPECT_EQ(this->game().uiManager.getContextCount(), contextCount);
	EXPECT_NE(this->getImageTexture("Image"), titleTexture);
	EXPECT_EQ(ImageUI::state.currentSeconds, 0.0); // A fresh 5 s.
	ImageUI::update(5.5);
	EXPECT_EQ(quoteFinishCount, 1);

	ImageUI::destroy();
	EXPECT_EQ(ImageUI::state.contextInstID, -1);
	EXPECT_TRUE(this->isCursorShown());
}

TEST_F(ImageUiStateTest, SequencePicturesAdvanceOneAtATimeAndDropTheOvershoot)
{
	const ImageSequenceUiState &state = ImageSequenceUI::state;
	this->openSequence();
	ASSERT_EQ(state.textureIDs.getCount(), 3);
	EXPECT_EQ(this->getImageTexture("ImageSequence"), state.textureIDs[0]);

	ImageSequenceUI::update(12.5);
	EXPECT_EQ(state.imageIndex, 0);
	ImageSequenceUI::update(0.5); // 13 s reached.
	EXPECT_EQ(state.imageIndex, 1);
	EXPECT_EQ(state.currentSeconds, 0.0);
	EXPECT_EQ(this->getImageTexture("ImageSequence"), state.textureIDs[1]);

	ImageSequenceUI::update(20.0); // Passes one picture only, and starts the next at 0 s.
	EXPECT_EQ(state.imageIndex, 2);
	EXPECT_EQ(state.currentSeconds, 0.0);
	ImageSequenceUI::update(9.0);
	EXPECT_EQ(this->finishCount, 0);
	ImageSequenceUI::update(1.0);
	EXPECT_EQ(this->finishCount, 1);
	EXPECT_EQ(state.imageIndex, 2);
	EXPECT_EQ(this->getImageTexture("ImageSequence"), state.textureIDs[2]);
}

TEST_F(ImageUiStateTest, AClickTurnsOnePageAndTheSkipActionEndsTheSequence)
{
	const ImageSequenceUiState &state = ImageSequenceUI::state;
	this->openSequence();
	ImageSequenceUI::update(5.0);
	ImageSequenceUI::onSkipButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(state.imageIndex, 1);
	EXPECT_EQ(state.currentSeconds, 0.0);
	EXPECT_EQ(this->getImageTexture("ImageSequence"), state.textureIDs[1]);
	ImageSequenceUI::onSkipButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->finishCount, 0);
	ImageSequenceUI::onSkipButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->finishCount, 1);
	EXPECT_EQ(state.imageIndex, 2);

	this->openSequence();
	ImageSequenceUI::onSkipInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_EQ(this->finishCount, 1);
	ImageSequenceUI::onSkipInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->finishCount, 2);
	EXPECT_EQ(state.imageIndex, 0);
}

TEST_F(ImageUiStateTest, DestroyFreesTheSequencesPictures)
{
	const int textureCount = this->getUiTextureCount();
	this->openSequence();
	EXPECT_EQ(this->getUiTextureCount(), textureCount + 3);
	ImageSequenceUI::destroy();
	EXPECT_EQ(this->getUiTextureCount(), textureCount);
	EXPECT_EQ(ImageSequenceUI::state.imageIndex, -1);
	EXPECT_EQ(ImageSequenceUI::state.textureIDs.getCount(), 0);
	EXPECT_TRUE(this->isCursorShown());
}

TEST_F(ImageUiStateTest, AMissingSequencePictureIsLoggedAndLeavesItsPageEmpty)
{
	const std::string palettes[] = { "SCROLL03.IMG", "SCROLL03.IMG" };
	const std::string files[] = { "SCROLL01.IMG", "GONE.IMG" };
	const double durations[] = { 1.0, 1.0 };
	ImageSequenceUiInitInfo::init(Span<const std::string>(palettes, 2), Span<const std::string>(files, 2), Span<const double>(durations, 2),
		[]() { });
	const std::string log = this->openContext(ImageSequenceUI::ContextName);
	EXPECT_NE(log.find("Error: Couldn't create texture for image 1 from \"GONE.IMG\" with palette \"SCROLL03.IMG\"."), std::string::npos)
		<< log;
	ImageSequenceUI::update(1.0);
	EXPECT_EQ(this->getImageTexture("ImageSequence"), -1);
}

TEST_F(ImageUiStateDeathTest, CallerErrorsEndTheProgram)
{
	ImageUiInitInfo::init("TITLE.IMG", "TITLE.IMG", 0.0, []() { });
	this->game().setNextContext(ImageUI::ContextName);
	EXPECT_DEATH(this->game().handleContextChanges(), "Assertion failed: this->initInfo.secondsToDisplay > 0.0");
	EXPECT_DEATH(ImageSequenceUiInitInfo::init(Span<const std::string>(), Span<const std::string>(), Span<const double>(), []() { }),
		"Assertion failed: paletteNames.getCount\\(\\) > 0");
}
