#ifndef SCREEN_TEST_UTILS_H
#define SCREEN_TEST_UTILS_H

#include <string>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Math/Vector2i.h"
#include "Rendering/Window.h"
#include "kit/BootedGame.h"
#include "kit/TestPatterns.h"

namespace ScreenTestUtils
{
	// The first window pixel point that the window maps to the point of the classic screen; -1 in a coordinate
	// no pixel maps to.
	inline Int2 getWindowPoint(const Window &window, const Int2 &classicPoint)
	{
		const Int2 dims = window.getPixelDimensions();
		Int2 windowPoint(-1, -1);
		for (int x = 0; (x < dims.x) && (windowPoint.x < 0); x++)
		{
			windowPoint.x = (window.nativeToOriginal(Int2(x, dims.y / 2)).x == classicPoint.x) ? x : -1;
		}

		for (int y = 0; (y < dims.y) && (windowPoint.y < 0); y++)
		{
			windowPoint.y = (window.nativeToOriginal(Int2(dims.x / 2, y)).y == classicPoint.y) ? y : -1;
		}

		return windowPoint;
	}

	// A game started from the synthetic installation of the CD edition (its layouts, pictures and animations) whose screens
	// are opened by the context switch, as the frame loop opens them.
	class ScreenTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;

		// Lets a test change the installation's files first.
		virtual void beforeBoot() { }

		void SetUp() override
		{
			this->beforeBoot();
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
		}

		Game &game()
		{
			return *this->booted.game;
		}

		// Runs the switch to the context; the log of it.
		std::string openContext(const char *contextName)
		{
			return TestKit::captureStderr([&]()
			{
				this->game().setNextContext(contextName);
				this->game().handleContextChanges();
			});
		}

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		int getUiTextureCount() const
		{
			return this->booted.backend->getCount(TestKit::RecordingRenderBackend::ResourceKind::UiTexture);
		}

		bool isCursorShown()
		{
			return this->game().uiManager.getElement(this->game().cursorImageElementID).active;
		}

		int getImageTexture(const char *elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getImageTextureID(uiManager.getElementByName(elementName));
		}
	};
}

#endif
