#include <cstdint>
#include <string>

#include "SDL_mouse.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Game/RenderStageUtils.h"
#include "Interface/AutomapUiMVC.h"
#include "Interface/AutomapUiState.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiState.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"
#include "kit/QuickStartPlaces.h"
#include "kit/XvfbGameTest.h"

namespace
{
	// The leftmost window column showing the player's arrow; -1 when none does.
	int findArrowColumn(const Surface &screenshot)
	{
		const uint32_t arrow = AutomapUiView::ColorPlayerArrow.toBits();
		const SDL_Surface *surface = screenshot.getSurface();
		for (int x = 0; x < surface->w; x++)
		{
			for (int y = 0; y < surface->h; y++)
			{
				const auto *row = static_cast<const uint32_t *>(surface->pixels) + ((y * surface->pitch) / 4);
				if (row[x] == arrow)
				{
					return x;
				}
			}
		}

		return -1;
	}

	// The start dungeon's automap, opened from the game world by its key, with frames drawn as the render stage draws
	// the interface.
	class AutomapUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		void SetUp() override
		{
			TestKit::QuickStartPlaces::add(this->booted->folders.installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));

			this->game().random.init(3);
			const std::string startLog = this->applyQuickStart();
			ASSERT_EQ(this->getTopMostContextName(), "GameWorld") << startLog;
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());

			ASSERT_TRUE(runXdotool("key n"));
			ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "Automap"; }));
		}

		void TearDown() override
		{
			if (this->booted->game != nullptr)
			{
				this->openContext(MainMenuUI::ContextName);
				this->game().player.freePhysics();
			}

			this->booted = nullptr;
			GameWorldUI::state.pendingPopUpText.clear();
		}

		// The interface drawn and presented as the render stage does it, then the screenshot of that frame.
		Surface drawAndTakeScreenshot()
		{
			Game &game = this->game();
			UiDrawCommandList uiCommandList;
			uiCommandList.addElements(game.uiManager.getRenderElements());
			game.renderer.submitFrame(RenderDrawCommandList(), uiCommandList, RenderCamera(), RenderStageUtils::makeDefaultFrameSettings());
			return this->takeScreenshot();
		}
	};
} // namespace

// The left button held down on the automap's right arrow scrolls the picture right for as long as it is held: between the
// two screenshots the arrow moves three window pixels per classic pixel the picture moved. The automap key closes it.
TEST_F(AutomapUnderXvfb, TheHeldLeftButtonScrollsThePictureAndTheKeyClosesIt)
{
	const Surface before = this->drawAndTakeScreenshot();
	ASSERT_TRUE(before.isValid());
	const int arrowBefore = findArrowColumn(before);
	const Int2 pictureBefore = AutomapUiView::getTexturePosition(AutomapUI::state.offset);
	ASSERT_GE(arrowBefore, 0);

	ASSERT_TRUE(this->moveMouse(Int2(250, 45)));
	ASSERT_TRUE(runXdotool("mousedown 1"));
	const double offsetX = AutomapUI::state.offset.x;
	const bool scrolled = this->updateUntil([offsetX]() { return AutomapUI::state.offset.x >= (offsetX + 5.0); });
	ASSERT_TRUE(runXdotool("mouseup 1"));
	ASSERT_TRUE(scrolled);
	ASSERT_TRUE(this->updateUntil([]() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0; }));

	const Surface after = this->drawAndTakeScreenshot();
	const int pictureShift = AutomapUiView::getTexturePosition(AutomapUI::state.offset).x - pictureBefore.x;
	EXPECT_GE(pictureShift, 15);
	ASSERT_LT(pictureShift, 90) << "The arrow has left the map's window.";
	EXPECT_EQ(findArrowColumn(after), arrowBefore + (3 * pictureShift));

	ASSERT_TRUE(runXdotool("key n"));
	EXPECT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "GameWorld"; }));
	EXPECT_EQ(AutomapUI::state.contextInstID, -1);
}
