#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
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
#include "debug/Debug.h"
#include "debug/FatalCleanup.h"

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

		// A resize to the window's own size and scene view, at a square internal size (the suite's by default); its log.
		static std::string resizeToWindow(int internalSize = 64)
		{
			const Int2 windowDims = rig->getWindow().getPixelDimensions();
			const Int2 sceneViewDims = rig->getWindow().getSceneViewDimensions();
			return captureStderr(
			    [&]() { backend->resize(windowDims.x, windowDims.y, sceneViewDims.x, sceneViewDims.y, internalSize, internalSize); });
		}

		// Frames submitted to the graphics queue since the call counts were last reset.
		static int getSubmitCount()
		{
			return VulkanCallFaults::getCallCounts()["vkQueueSubmit"];
		}

		// Rebuilds that got as far as their swapchain since the call counts were last reset.
		static int getRebuildCount()
		{
			return VulkanCallFaults::getCallCounts()["vkCreateSwapchainKHR"];
		}

		void TearDown() override
		{
			backend->setClock(std::function<int64_t()>());
			LavapipeBackendFixture::TearDown();
		}
	};
} // namespace

// A rebuild that fails logs the lines of its failing step once, the last one naming the step and the size, and
// frames draw nothing. Frames try the same sizes again, quietly while they fail the same way, once the retry
// interval has passed since the last try, so that a fault that passes is drawn over without a resize from the
// window. New sizes are tried at once, with lines of their own.
TEST_F(VulkanResizeOnLavapipe, FailedRebuildIsLoggedOnceAndRetriedByFramesEveryInterval)
{
	const Int2 windowDims = rig->getWindow().getPixelDimensions();
	const std::string forResize = " for resize to " + std::to_string(windowDims.x) + "x" + std::to_string(windowDims.y) + ".";
	struct FailureCase
	{
		const char *functionName;
		int callIndex;
		std::string expectedLastMessage;
		// The retry's last message where it fails otherwise than the first try (the fault, counting on, now strikes
		// an earlier step); a retry that fails the same way writes nothing.
		std::string expectedRetryMessage;
	};

	const FailureCase cases[] =
	{
		{ "vkCreateSwapchainKHR", 0, "Error: Couldn't create swapchain" + forResize },
		{ "vkCreateImageView", 0, "Error: Couldn't create swapchain image views" + forResize },
		{ "vkCreateImage", 1, "Error: Couldn't create color buffer image" + forResize,
		    "Error: Couldn't allocate color buffer image memory" + forResize },
		{ "vkCreateSampler", 0, "Error: Couldn't create color buffer sampler" + forResize },
		{ "vkCreateFramebuffer", 2, "Error: Couldn't create UI framebuffer index 0" + forResize,
		    "Error: Couldn't create framebuffer 0" + forResize },
		{ "vkCreateBuffer", 0, "Error: Couldn't create light bins buffer" + forResize }
	};

	int64_t now = 0;
	backend->setClock([&now]() { return now; });
	constexpr int64_t interval = VulkanRenderBackend::REBUILD_RETRY_NANOSECONDS;
	for (const FailureCase &c : cases)
	{
		SCOPED_TRACE(c.expectedLastMessage);
		EXPECT_EQ(resizeToWindow(), "");
		VulkanCallFaults::arm(c.functionName, c.callIndex, VulkanCallFaults::Kind::FailFromCall);
		const std::string log = resizeToWindow();
		EXPECT_TRUE(VulkanCallFaults::hasFired());
		const std::vector<std::string> messages = getLogMessages(log);
		EXPECT_EQ(messages.empty() ? std::string() : messages.back(), c.expectedLastMessage);

		// Within the interval no frame tries again; the first frame at its end does, and the next one waits again.
		std::string framesLog;
		now += interval - 1;
		for (int frame = 0; frame < 3; frame++)
		{
			framesLog += submitEmptyFrame();
		}

		EXPECT_EQ(getRebuildCount(), 1);
		now += 1;
		framesLog += submitEmptyFrame();
		framesLog += submitEmptyFrame();
		EXPECT_EQ(getRebuildCount(), 2);
		EXPECT_EQ(getSubmitCount(), 0);
		const std::vector<std::string> retryMessages = getLogMessages(framesLog);
		EXPECT_EQ(retryMessages.empty() ? std::string() : retryMessages.back(), c.expectedRetryMessage);

		// A new size is tried at once and logged; frames then retry that one.
		const std::string newSizeLog = resizeToWindow(32);
		EXPECT_EQ(getRebuildCount(), 3);
		EXPECT_THAT(newSizeLog, HasSubstr(forResize));

		// The fault gone, frames draw again from the next retry on.
		VulkanCallFaults::reset();
		EXPECT_EQ(submitEmptyFrame(), "");
		EXPECT_EQ(getSubmitCount(), 0);
		now += interval;
		EXPECT_EQ(submitEmptyFrame(), "");
		EXPECT_EQ(submitEmptyFrame(), "");
		EXPECT_EQ(getSubmitCount(), 2);
		EXPECT_EQ(backend->getProfilerData3D().width, 32);
	}

	EXPECT_EQ(resizeToWindow(), "");
}

// A retry at the sizes of a logged failure is quiet only while it fails the same way: another failure at those
// sizes is logged, once, as is the first one when it comes back.
TEST_F(VulkanResizeOnLavapipe, AnotherFailureAtTheSameSizesIsLogged)
{
	int64_t now = 0;
	backend->setClock([&now]() { return now; });
	constexpr int64_t interval = VulkanRenderBackend::REBUILD_RETRY_NANOSECONDS;
	EXPECT_EQ(resizeToWindow(), "");
	VulkanCallFaults::arm("vkCreateSwapchainKHR", 0, VulkanCallFaults::Kind::FailFromCall);
	EXPECT_THAT(resizeToWindow(), HasSubstr("Error: Couldn't create swapchain for resize"));

	const struct
	{
		const char *functionName;
		int callIndex;
		const char *expectedMessage; // Empty: the retry fails as the one before it did, and says nothing.
	} retries[] =
	{
		{ "vkCreateSwapchainKHR", 0, "" },
		{ "vkCreateImage", 1, "Error: Couldn't create color buffer image for resize" },
		{ "vkCreateImage", 1, "" },
		{ "vkCreateSwapchainKHR", 0, "Error: Couldn't create swapchain for resize" }
	};

	for (const auto &retry : retries)
	{
		SCOPED_TRACE(std::string(retry.functionName) + " " + retry.expectedMessage);
		VulkanCallFaults::arm(retry.functionName, retry.callIndex, VulkanCallFaults::Kind::FailFromCall);
		now += interval;
		const std::string log = submitEmptyFrame();
		EXPECT_EQ(getRebuildCount(), 1);
		EXPECT_TRUE(VulkanCallFaults::hasFired());
		if (retry.expectedMessage[0] == '\0')
		{
			EXPECT_EQ(log, "");
		}
		else
		{
			EXPECT_THAT(log, HasSubstr(retry.expectedMessage));
		}
	}

	VulkanCallFaults::reset();
	EXPECT_EQ(resizeToWindow(), "");
}

// A quiet retry left by a fatal error or an exception leaves this thread's lines written: those of the fatal
// path's clean-up (the reason a save failed) are not lost.
TEST_F(VulkanResizeOnLavapipe, RetryLeftByAFatalErrorOrAnExceptionLeavesTheLinesOn)
{
	EXPECT_EQ(resizeToWindow(), "");
	VulkanCallFaults::arm("vkCreateSwapchainKHR", 0, VulkanCallFaults::Kind::FailFromCall);
	EXPECT_THAT(resizeToWindow(), HasSubstr("Error: Couldn't create swapchain for resize"));

	// The child starts afresh and runs the suite's set-up: a copy of this process would lack lavapipe's threads.
	const std::string deathTestStyle = GTEST_FLAG_GET(death_test_style);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
	    {
		    Debug::setMessageBoxEnabled(false);
		    // As the program's does, the clean-up releases the device, whose end the exit would otherwise find undone.
		    Debug::setFatalCleanup([]()
		    {
			    DebugLogError("Couldn't save the options: no room.");
			    backend->shutdown();
		    });
		    backend->setClock([]() -> int64_t { DebugCrash("The clock stopped."); });
		    const Int2 windowDims = rig->getWindow().getPixelDimensions();
		    const Int2 sceneViewDims = rig->getWindow().getSceneViewDimensions();
		    backend->resize(windowDims.x, windowDims.y, sceneViewDims.x, sceneViewDims.y, 64, 64);
	    },
	    testing::ExitedWithCode(1), "The clock stopped\\.\n[^\n]*Error: Couldn't save the options: no room\\.");
	GTEST_FLAG_SET(death_test_style, deathTestStyle);

	backend->setClock([]() -> int64_t { throw std::runtime_error("No clock."); });
	EXPECT_THROW(resizeToWindow(), std::runtime_error);
	EXPECT_THAT(captureStderr([]() { DebugLogError("After the exception."); }), HasSubstr("Error: After the exception.\n"));

	backend->setClock(std::function<int64_t()>());
	VulkanCallFaults::reset();
	EXPECT_EQ(resizeToWindow(), "");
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
