#include <cstdlib>
#include <string>

#include "SDL_events.h"
#include "SDL_timer.h"
#include "SDL_video.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "../RenderingTestUtils.h"
#include "LavapipeBackendFixture.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/VulkanRenderBackend/VulkanLightBinGeometry.h"
#include "Rendering/Window.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"

using RenderingTest::captureStderr;
using testing::HasSubstr;

namespace
{
	class VulkanResizeOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		// One frame without draw calls or UI; its log.
		static std::string submitEmptyFrame()
		{
			const RenderDrawCommandList drawCommandList;
			const UiDrawCommandList uiCommandList;
			const RenderCamera camera;
			const RenderFrameSettings settings;
			return captureStderr([&]() { backend->submitFrame(drawCommandList, uiCommandList, camera, settings); });
		}

		// The X server takes the new window size in its own time; resizes are asked for until the surface
		// reports it, within a bounded number of tries.
		static std::string resizeWindow(int width, int height, int sceneViewHeight, int internalWidth, int internalHeight)
		{
			SDL_SetWindowSize(rig->getWindow().window, width, height);
			std::string log;
			for (int i = 0; i < 200; i++)
			{
				SDL_PumpEvents();
				log = captureStderr([&]() { backend->resize(width, height, width, sceneViewHeight, internalWidth, internalHeight); });
				if (backend->getSwapchainExtent() == vk::Extent2D(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
				{
					break;
				}

				SDL_Delay(10);
			}

			return log;
		}
	};
} // namespace

// The swapchain, render targets and light bins follow the new sizes; frames and the screenshot go on at them.
TEST_F(VulkanResizeOnLavapipe, RebuildsAtTheNewSize)
{
	EXPECT_EQ(submitEmptyFrame(), "");
	const std::string log = resizeWindow(1280, 960, 706, 640, 472);
	ASSERT_EQ(backend->getSwapchainExtent(), vk::Extent2D(1280, 960)) << log;
	EXPECT_EQ(log, "");
	EXPECT_EQ(backend->getAcquiredSwapchainImageIndex(), 0u);

	const int binCount = VulkanLightBinGeometry::make(640, 472).getBinCount();
	ASSERT_EQ(binCount, 41 * 30);
	const auto perFrameBuffers = backend->getPerFrameBuffers();
	EXPECT_EQ(perFrameBuffers[6]->stagingHostMappedBytes.getCount(), binCount * 128);
	EXPECT_EQ(perFrameBuffers[7]->stagingHostMappedBytes.getCount(), binCount * 4);
	EXPECT_EQ(backend->getUiFramebuffers().getCount(), backend->getSwapchainImageCount());

	for (int frame = 0; frame < 3; frame++)
	{
		EXPECT_EQ(submitEmptyFrame(), "") << frame;
	}

	const Surface screenshot = backend->getScreenshot();
	ASSERT_TRUE(screenshot.isValid());
	EXPECT_EQ(screenshot.getWidth(), 1280);
	EXPECT_EQ(screenshot.getHeight(), 960);
	EXPECT_EQ(backend->getProfilerData3D().width, 640);
	EXPECT_EQ(backend->getProfilerData3D().height, 472);
}

// A size the surface can't take is clamped to what it can, with a warning naming all six numbers.
TEST_F(VulkanResizeOnLavapipe, SizeOutsideTheCapabilitiesIsClamped)
{
	const vk::Extent2D before = backend->getSwapchainExtent();
	const std::string log = captureStderr([&]() { backend->resize(9000, 9000, 9000, 8000, 320, 200); });
	const std::string bounds = std::to_string(before.width) + "x" + std::to_string(before.height);
	EXPECT_THAT(log, HasSubstr("Warning: Requested window dimensions 9000x9000 are outside of capabilities (min " + bounds + ", max " +
	                           bounds + ")."));
	EXPECT_EQ(backend->getSwapchainExtent(), before);
	EXPECT_EQ(submitEmptyFrame(), "");
	const Surface screenshot = backend->getScreenshot();
	ASSERT_TRUE(screenshot.isValid());
	EXPECT_EQ(screenshot.getWidth(), static_cast<int>(before.width));
}

// The window resized from outside, as the player or a window manager does: xdotool asks the X server. The next
// frames find the swapchain suboptimal or out of date and rebuild it at the window's new size; frames and the
// screenshot go on at it.
TEST_F(VulkanResizeOnLavapipe, WindowResizedByTheXServerIsRebuiltAtItsNewSize)
{
	ASSERT_EQ(std::system("command -v xdotool > /dev/null"), 0)
	    << "xdotool is not installed (scripts/install-deps.sh --tests installs it).";
	EXPECT_EQ(submitEmptyFrame(), "");
	const int staleCountBefore = backend->getStaleSwapchainCount();
	const vk::Extent2D newExtent(400, 300);
	ASSERT_NE(backend->getSwapchainExtent(), newExtent);
	// The suite's window is the only one on its X server.
	const std::string command = "xdotool search --sync --name '^Greyvault$' windowsize --sync %1 400 300";
	ASSERT_EQ(std::system(command.c_str()), 0) << command;

	std::string log;
	for (int i = 0; (i < 200) && (backend->getSwapchainExtent() != newExtent); i++)
	{
		SDL_PumpEvents();
		log += submitEmptyFrame();
		SDL_Delay(10);
	}

	ASSERT_EQ(backend->getSwapchainExtent(), newExtent) << log;
	EXPECT_EQ(log, "");
	EXPECT_GT(backend->getStaleSwapchainCount(), staleCountBefore);
	EXPECT_EQ(backend->getUiFramebuffers().getCount(), backend->getSwapchainImageCount());

	EXPECT_EQ(submitEmptyFrame(), "");
	const Surface screenshot = backend->getScreenshot();
	ASSERT_TRUE(screenshot.isValid());
	EXPECT_EQ(screenshot.getWidth(), 400);
	EXPECT_EQ(screenshot.getHeight(), 300);
}
