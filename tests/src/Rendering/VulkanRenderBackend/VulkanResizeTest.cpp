#include <cstdlib>
#include <string>

#include "SDL_events.h"
#include "SDL_timer.h"
#include "SDL_video.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "../RenderingTestUtils.h"
#include "LavapipeBackendFixture.h"
#include "VulkanCallFaults.h"
#include "VulkanTestUtils.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/VulkanRenderBackend/VulkanLightBinGeometry.h"
#include "Rendering/Window.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"

using RenderingTest::captureStderr;
using testing::HasSubstr;
using VulkanTest::getLogMessages;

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

		// A resize to the window's own size, scene view and the suite's internal size; its log.
		static std::string resizeToWindow()
		{
			const Int2 windowDims = rig->getWindow().getPixelDimensions();
			const Int2 sceneViewDims = rig->getWindow().getSceneViewDimensions();
			return captureStderr([&]() { backend->resize(windowDims.x, windowDims.y, sceneViewDims.x, sceneViewDims.y, 64, 64); });
		}

		// Frames submitted to the graphics queue since the call counts were last reset.
		static int getSubmitCount()
		{
			return VulkanCallFaults::getCallCounts()["vkQueueSubmit"];
		}
	};
} // namespace

// A rebuild that fails logs the lines of its failing step once, the last one naming the step and the size.
// Later frames neither try the same sizes again nor draw anything; the next resize that succeeds brings the
// frames back.
TEST_F(VulkanResizeOnLavapipe, FailedRebuildIsLoggedOnceAndDrawsNothingUntilARebuildSucceeds)
{
	const Int2 windowDims = rig->getWindow().getPixelDimensions();
	const std::string forResize = " for resize to " + std::to_string(windowDims.x) + "x" + std::to_string(windowDims.y) + ".";
	struct FailureCase
	{
		const char *functionName;
		int callIndex;
		std::string expectedLastMessage;
	};

	const FailureCase cases[] =
	{
		{ "vkCreateSwapchainKHR", 0, "Error: Couldn't create swapchain" + forResize },
		{ "vkCreateImageView", 0, "Error: Couldn't create swapchain image views" + forResize },
		{ "vkCreateImage", 1, "Error: Couldn't create color buffer image" + forResize },
		{ "vkCreateSampler", 0, "Error: Couldn't create color buffer sampler" + forResize },
		{ "vkCreateFramebuffer", 2, "Error: Couldn't create UI framebuffer index 0" + forResize },
		{ "vkCreateBuffer", 0, "Error: Couldn't create light bins buffer" + forResize }
	};

	for (const FailureCase &c : cases)
	{
		SCOPED_TRACE(c.expectedLastMessage);
		EXPECT_EQ(resizeToWindow(), "");
		VulkanCallFaults::arm(c.functionName, c.callIndex, VulkanCallFaults::Kind::FailFromCall);
		const std::string log = resizeToWindow();
		std::string framesLog;
		for (int frame = 0; frame < 3; frame++)
		{
			framesLog += submitEmptyFrame();
		}

		EXPECT_TRUE(VulkanCallFaults::hasFired());
		EXPECT_EQ(getSubmitCount(), 0);
		VulkanCallFaults::reset();
		const std::vector<std::string> messages = getLogMessages(log);
		ASSERT_FALSE(messages.empty());
		EXPECT_EQ(messages.back(), c.expectedLastMessage);
		EXPECT_EQ(framesLog, "");

		// The fault gone, the same sizes still aren't tried by a frame; a resize asks for them again.
		EXPECT_EQ(submitEmptyFrame(), "");
		EXPECT_EQ(getSubmitCount(), 0);
		EXPECT_EQ(resizeToWindow(), "");
		EXPECT_EQ(submitEmptyFrame(), "");
		EXPECT_EQ(getSubmitCount(), 1);
	}
}

// A minimised window offers no image size: its resize and its frames do nothing and log nothing, and the
// swapchain stays. The first frame after the window comes back draws again.
TEST_F(VulkanResizeOnLavapipe, MinimisedWindowDrawsNothingUntilItComesBack)
{
	const vk::Extent2D extent = backend->getSwapchainExtent();
	VulkanCallFaults::arm("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", 0, VulkanCallFaults::Kind::ZeroExtents);
	std::string log = captureStderr([&]() { backend->resize(0, 0, 0, 0, 64, 64); });
	for (int frame = 0; frame < 3; frame++)
	{
		log += submitEmptyFrame();
	}

	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_EQ(getSubmitCount(), 0);
	VulkanCallFaults::reset();
	EXPECT_EQ(log, "");
	EXPECT_EQ(backend->getSwapchainExtent(), extent);

	EXPECT_EQ(submitEmptyFrame(), "");
	EXPECT_EQ(getSubmitCount(), 1);
	EXPECT_EQ(backend->getSwapchainExtent(), extent);
	EXPECT_EQ(resizeToWindow(), "");
}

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
