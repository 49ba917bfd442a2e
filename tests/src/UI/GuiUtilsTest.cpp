#include <string>

#include "gtest/gtest.h"

#include "UI/GuiUtils.h"

#include "debug/Debug.h"

TEST(GuiUtilsTest, LetterboxRectangles)
{
	struct LetterboxCase
	{
		Int2 windowDims;
		double aspectRatio;
		Rect expected;
	};

	const LetterboxCase cases[] =
	{
		{ Int2(1920, 1080), 1.6, Rect(96, 0, 1728, 1080) }, // Bars left and right.
		{ Int2(1280, 800), 1.6, Rect(0, 0, 1280, 800) },
		{ Int2(1280, 1024), 1.6, Rect(0, 112, 1280, 800) }, // Bars above and below.
		{ Int2(641, 480), 4.0 / 3.0, Rect(0, 0, 640, 480) }, // Off by more than the tolerance: ceil(480 * 4/3) wide.
		{ Int2(640, 480), 4.0 / 3.0, Rect(0, 0, 640, 480) },
		{ Int2(1001, 500), 1.6, Rect(100, 0, 800, 500) }, // Odd bar pixel goes right.
		{ Int2(333, 1000), 1.6, Rect(0, 395, 333, 209) } // Height rounded up: 333 / 1.6 = 208.1.
	};

	for (const LetterboxCase &letterboxCase : cases)
	{
		SCOPED_TRACE(std::to_string(letterboxCase.windowDims.x) + "x" + std::to_string(letterboxCase.windowDims.y));
		EXPECT_EQ(letterboxCase.expected, GuiUtils::makeLetterboxRect(letterboxCase.windowDims, letterboxCase.aspectRatio));
	}
}

TEST(GuiUtilsTest, WindowSpaceRectangles)
{
	struct SpaceCase
	{
		Rect rect;
		UiPivotType pivot;
		UiRenderSpace space;
		Int2 windowDims;
		double aspectRatio;
		Rect expected;
	};

	const SpaceCase cases[] =
	{
		{ Rect(0, 0, 320, 200), UiPivotType::TopLeft, UiRenderSpace::Classic, Int2(1920, 1080), 1.6, Rect(96, 0, 1728, 1080) },
		{ Rect(319, 199, 1, 1), UiPivotType::TopLeft, UiRenderSpace::Classic, Int2(1920, 1080), 1.6, Rect(1819, 1075, 5, 5) },
		{ Rect(0, 0, 160, 100), UiPivotType::Middle, UiRenderSpace::Classic, Int2(1280, 800), 1.6, Rect(-320, -200, 640, 400) },
		{ Rect(320, 200, 10, 4), UiPivotType::BottomRight, UiRenderSpace::Classic, Int2(640, 400), 1.6, Rect(620, 392, 20, 8) },
		{ Rect(0, 0, 320, 200), UiPivotType::TopLeft, UiRenderSpace::Classic, Int2(1280, 1024), 1.6, Rect(0, 112, 1280, 800) },
		{ Rect(5, 6, 7, 8), UiPivotType::TopLeft, UiRenderSpace::Native, Int2(1920, 1080), 1.6, Rect(5, 6, 7, 8) },
		{ Rect(100, 50, 5, 3), UiPivotType::Middle, UiRenderSpace::Native, Int2(1280, 1024), 1.6, Rect(98, 49, 5, 3) },
		{ Rect(0, 0, 0, 0), UiPivotType::TopLeft, UiRenderSpace::Classic, Int2(1920, 1080), 1.6, Rect(96, 0, 0, 0) }
	};

	for (int i = 0; i < static_cast<int>(std::size(cases)); i++)
	{
		const SpaceCase &spaceCase = cases[i];
		SCOPED_TRACE(i);
		const Rect letterbox = GuiUtils::makeLetterboxRect(spaceCase.windowDims, spaceCase.aspectRatio);
		EXPECT_EQ(spaceCase.expected, GuiUtils::makeWindowSpaceRect(spaceCase.rect.x, spaceCase.rect.y, spaceCase.rect.width,
			spaceCase.rect.height, spaceCase.pivot, spaceCase.space, spaceCase.windowDims.x, spaceCase.windowDims.y, letterbox));
	}

	// Neighbouring classic columns and rows meet exactly, at sizes that don't divide evenly.
	const Int2 windowDims(1366, 768);
	const Rect letterbox = GuiUtils::makeLetterboxRect(windowDims, 1.6);
	for (int x = 0; x < 319; x++)
	{
		const Rect left = GuiUtils::makeWindowSpaceRect(x, x % 200, 1, 1, UiPivotType::TopLeft, UiRenderSpace::Classic, 1366, 768, letterbox);
		const Rect right = GuiUtils::makeWindowSpaceRect(x + 1, (x + 1) % 200, 1, 1, UiPivotType::TopLeft, UiRenderSpace::Classic, 1366, 768,
			letterbox);
		ASSERT_EQ(left.getRight(), right.x) << x;
		if (((x + 1) % 200) != 0)
		{
			ASSERT_EQ(left.getBottom(), right.y) << x;
		}
	}

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(GuiUtils::makeWindowSpaceRect(0, 0, 1, 1, UiPivotType::TopLeft, static_cast<UiRenderSpace>(2), 320, 200, letterbox),
		testing::ExitedWithCode(1), "Not implemented: 2");
}
