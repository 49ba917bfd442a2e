#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "../../../../tools/ShaderShowcaseScene.h"
#include "../../../../tools/VulkanSceneCopy.h"
#include "../RenderingTestUtils.h"
#include "ScopedBackendShutdown.h"
#include "VulkanCallFaults.h"
#include "VulkanTestUtils.h"
#include "kit/ScopedPlatformHost.h"
#include "kit/TempDirectory.h"
#include "kit/VulkanRig.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/RenderVoxelChunkManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/VulkanRenderBackend/VulkanLightBinGeometry.h"
#include "Rendering/VulkanRenderBackend/VulkanPipelineUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"
#include "Rendering/VulkanRenderBackend/VulkanSetupUtils.h"
#include "Rendering/Window.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"
#include "Voxels/DovraDoorType.h"
#include "Voxels/VoxelDoorUtils.h"

#include "debug/Debug.h"

using RenderingTest::captureStderr;
using testing::ElementsAre;
using testing::HasSubstr;
using VulkanTest::getLogMessages;

namespace
{
	constexpr int INTERNAL_WIDTH = 320;
	constexpr int INTERNAL_HEIGHT = 200;

	// The last message of every set-up stage that can fail; a failure ends with one of them.
	const std::vector<std::string> StageMessagePrefixes =
	{
		"Couldn't create VkSurfaceKHR.", "Couldn't get vk::PhysicalDevice list (", "No physical devices in vk::PhysicalDevice list.",
		"Couldn't choose physical device.", "Couldn't get queue family indices from physical device.", "Couldn't create device.",
		"Couldn't get surface format for swapchain.", "Couldn't get surface capabilities for swapchain.", "Couldn't create swapchain.",
		"Couldn't get swapchain images.", "Couldn't create swapchain image views.",
		"Couldn't allocate color buffer image memory.", "Couldn't create color buffer image.",
		"Couldn't bind color buffer image to memory.", "Couldn't create color buffer image view.", "Couldn't create color buffer sampler.",
		"Couldn't allocate depth buffer image memory.", "Couldn't create depth buffer image.",
		"Couldn't bind depth buffer image to memory.", "Couldn't create depth buffer image view.",
		"Couldn't create scene render pass.", "Couldn't create UI render pass.", "Couldn't create scene framebuffer ",
		"Couldn't create UI framebuffer index ", "Couldn't create command pool.", "Couldn't create command buffer.",
		"Couldn't create vertex shader module \"", "Couldn't create fragment shader module \"",
		"Couldn't create light binning compute shader module \"", "Couldn't create conversion fragment shader module \"",
		"Couldn't create general descriptor pool.", "Couldn't create transform descriptor pool.",
		"Couldn't create material descriptor pool.",
		"Couldn't create global descriptor set layout.", "Couldn't create light descriptor set layout.",
		"Couldn't create transform descriptor set layout.", "Couldn't create material descriptor set layout.",
		"Couldn't create light binning descriptor set layout.", "Couldn't create conversion descriptor set layout.",
		"Couldn't create UI material descriptor set layout.", "Couldn't create global descriptor set ",
		"Couldn't create light descriptor set.",
		"Couldn't create light binning descriptor set.", "Couldn't create conversion descriptor set.",
		"Couldn't create pipeline layout for graphics pipeline ", "Couldn't create graphics pipeline ",
		"Couldn't create pipeline layout for compute pipeline.", "Couldn't create compute pipeline for light binning.",
		"Couldn't create conversion graphics pipeline.", "Couldn't create texture sampler.",
		"Couldn't create image-is-available semaphore.", "Couldn't create render-is-finished semaphore.",
		"Couldn't create vertex buffer device-local heap.", "Couldn't create vertex buffer staging heap.",
		"Couldn't create index buffer device-local heap.", "Couldn't create index buffer staging heap.",
		"Couldn't create uniform buffer device-local heap.", "Couldn't create uniform buffer staging heap.",
		"Couldn't create storage buffer device-local heap.", "Couldn't create storage buffer staging heap.",
		"Couldn't create object texture device-local heap.", "Couldn't create object texture staging heap.",
		"Couldn't create UI texture device-local heap.", "Couldn't create UI texture staging heap.",
		"Couldn't create camera buffer.", "Couldn't create framebuffer dimensions buffer.", "Couldn't create ambient light buffer.",
		"Couldn't create screen space animation buffer.", "Couldn't create horizon mirror buffer.",
		"Couldn't create optimized visible lights buffer.", "Couldn't create light bins buffer.",
		"Couldn't create light bin light counts buffer.", "Couldn't create light bin dimensions buffer.",
		"Couldn't create per-pixel light mode buffer.", "Couldn't create per-mesh light mode buffer.",
		"Couldn't create conversion vertex position buffer.", "Couldn't create conversion vertex attribute buffer.",
		"Couldn't create dummy image for object materials.", "Couldn't create dummy image view for object materials.",
		"Couldn't clear dummy image for object materials."
	};

	bool isStageMessage(const std::string &message)
	{
		return std::any_of(StageMessagePrefixes.begin(), StageMessagePrefixes.end(),
			[&message](const std::string &prefix) { return message.rfind("Error: " + prefix, 0) == 0; });
	}

	bool initContext(VulkanRenderBackend &backend, const Window &window, bool enableValidationLayers)
	{
		RenderContextSettings contextSettings;
		contextSettings.init(&window, enableValidationLayers);
		return backend.initContext(contextSettings);
	}

	bool initRendering(VulkanRenderBackend &backend, const Window &window,
		const std::string &dataFolderPath = TestKit::VulkanRig::BUILT_DATA_FOLDER_PATH)
	{
		RenderInitSettings initSettings;
		initSettings.init(&window, dataFolderPath, INTERNAL_WIDTH, INTERNAL_HEIGHT, 0, DitheringMode::None);
		return backend.initRendering(initSettings);
	}

	// Shuts the backend down twice and gives its validation message count. Objects still alive at device or
	// instance destruction are reported by the layer as validation messages.
	int shutdownTwice(VulkanRenderBackend &backend)
	{
		backend.shutdown();
		backend.shutdown();
		EXPECT_FALSE(backend.getDevice());
		return backend.getValidationMessageCount();
	}

	class VulkanRenderBackendOnLavapipe : public testing::Test
	{
	protected:
		TestKit::VulkanRig rig;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.start(640, 480)) << this->rig.getError();
		}

		void TearDown() override
		{
			VulkanCallFaults::reset();
		}
	};

	// A renderer that also hands out its backend, once made, as the Vulkan backend it is (null for another).
	std::unique_ptr<Renderer> makeRendererShowingItsBackend(VulkanRenderBackend **outBackend)
	{
		return std::make_unique<Renderer>(
		    [outBackend](RenderBackendType type)
		    {
			    std::unique_ptr<RenderBackend> made = Renderer::makeBackend(type);
			    *outBackend = dynamic_cast<VulkanRenderBackend *>(made.get());
			    return made;
		    });
	}
}

TEST_F(VulkanRenderBackendOnLavapipe, StagesSucceedAndHoldTheirResources)
{
	VulkanRenderBackend backend;
	const ScopedBackendShutdown backendShutdown(backend);
	bool success = false;
	const std::string log = captureStderr([&]() { success = this->rig.initBackend(backend, true, INTERNAL_WIDTH, INTERNAL_HEIGHT); });
	ASSERT_TRUE(success) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_THAT(log, HasSubstr("Instance validation layers:\n"));
	EXPECT_THAT(log, HasSubstr("Selected: llvmpipe"));
	EXPECT_GE(backend.getSwapchainImageCount(), 1);
	EXPECT_EQ(backend.getBytesPerFloat(), 4);

	// One heap per manager, buffer heaps of at least their asked size, image heaps of exactly 16 MiB.
	const int askedHeapByteCounts[] = { 4194304, 4194304, 4194304, 4194304, 8388608, 8388608, 16777216, 16777216, 16777216, 16777216,
		16777216, 16777216 };
	const auto heapManagers = backend.getHeapManagers();
	for (int i = 0; i < VulkanRenderBackend::HEAP_MANAGER_COUNT; i++)
	{
		const VulkanHeapManager &manager = *heapManagers[i];
		const bool isImageManager = (i == 8) || (i == 10);
		const bool isStaging = (i % 2) == 1;
		ASSERT_EQ(manager.getHeapCount(), 1) << i;
		EXPECT_EQ(manager.getType(), isImageManager ? VulkanHeapType::Image : VulkanHeapType::Buffer) << i;
		EXPECT_EQ(manager.getHeap(0).hostMappedBytes.isValid(), isStaging) << i;
		if (isImageManager)
		{
			EXPECT_EQ(manager.getHeapAllocateInfo().allocationSize, 16777216u) << i;
		}
		else
		{
			EXPECT_GE(manager.getHeapAllocateInfo().allocationSize, static_cast<vk::DeviceSize>(askedHeapByteCounts[i])) << i;
		}
	}

	// Vertex heaps: the full-screen quad's two buffers; uniform heaps: the visible-light pair and six host-coherent
	// buffers; storage heaps: the two light-bin pairs and the two light-mode pairs; object texture image heap: the
	// dummy image.
	EXPECT_EQ(heapManagers[0]->getBufferMappings().size(), 2u);
	EXPECT_EQ(heapManagers[1]->getBufferMappings().size(), 2u);
	EXPECT_EQ(heapManagers[8]->getImageMappings().size(), 1u);
	EXPECT_EQ(heapManagers[4]->getBufferMappings().size(), 1u);
	EXPECT_EQ(heapManagers[5]->getBufferMappings().size(), 7u);
	EXPECT_EQ(heapManagers[6]->getBufferMappings().size(), 4u);
	EXPECT_EQ(heapManagers[7]->getBufferMappings().size(), 4u);

	// Camera, framebuffer dimensions, ambient light, screen-space animation, horizon mirror, optimized visible
	// lights, light bins, light bin light counts, light bin dimensions, per-pixel and per-mesh light modes.
	const int lightBinCount = VulkanLightBinGeometry::make(INTERNAL_WIDTH, INTERNAL_HEIGHT).getBinCount();
	ASSERT_EQ(lightBinCount, 273);
	const int expectedByteCounts[] = { 176, 16, 4, 4, 8, 8192, lightBinCount * 128, lightBinCount * 4, 24, 4, 4 };
	const bool expectedHostCoherent[] = { true, true, true, true, true, false, false, false, true, false, false };
	const auto perFrameBuffers = backend.getPerFrameBuffers();
	for (int i = 0; i < VulkanRenderBackend::PER_FRAME_BUFFER_COUNT; i++)
	{
		const VulkanBuffer &buffer = *perFrameBuffers[i];
		EXPECT_TRUE(buffer.stagingBuffer) << i;
		EXPECT_EQ(!buffer.deviceLocalBuffer, expectedHostCoherent[i]) << i;
		EXPECT_EQ(buffer.stagingHostMappedBytes.getCount(), expectedByteCounts[i]) << i;
	}

	// The light modes are written once and copied by the first frame, per-pixel first.
	const VulkanBuffer &perPixelLightModeBuffer = *perFrameBuffers[9];
	const VulkanBuffer &perMeshLightModeBuffer = *perFrameBuffers[10];
	int32_t perPixelLightMode = -1;
	int32_t perMeshLightMode = -1;
	std::memcpy(&perPixelLightMode, perPixelLightModeBuffer.stagingHostMappedBytes.begin(), sizeof(int32_t));
	std::memcpy(&perMeshLightMode, perMeshLightModeBuffer.stagingHostMappedBytes.begin(), sizeof(int32_t));
	EXPECT_EQ(perPixelLightMode, 1);
	EXPECT_EQ(perMeshLightMode, 0);

	// Then the full-screen quad's positions and texture coordinates: 6 pairs of floats each.
	const std::vector<VulkanBufferTransferCommand> &transferCommands = backend.getBufferTransferCommands();
	ASSERT_EQ(transferCommands.size(), 4u);
	const VulkanBuffer *lightModeBuffers[] = { &perPixelLightModeBuffer, &perMeshLightModeBuffer };
	for (int i = 0; i < 2; i++)
	{
		EXPECT_EQ(transferCommands[i].srcBuffer, lightModeBuffers[i]->stagingBuffer);
		EXPECT_EQ(transferCommands[i].dstBuffer, lightModeBuffers[i]->deviceLocalBuffer);
		EXPECT_EQ(transferCommands[i].dstStageFlags, vk::PipelineStageFlagBits::eFragmentShader);
		EXPECT_EQ(transferCommands[i].dstAccessFlags, vk::AccessFlagBits::eShaderRead);
		EXPECT_EQ(transferCommands[i].byteOffset, 0);
		EXPECT_EQ(transferCommands[i].byteCount, 4);
	}

	const VulkanBuffer *quadBuffers[] = { backend.tryGetVertexPositionBuffer(backend.getConversionVertexPositionBufferID()),
		backend.tryGetVertexAttributeBuffer(backend.getConversionVertexAttributeBufferID()) };
	for (int i = 0; i < 2; i++)
	{
		ASSERT_NE(quadBuffers[i], nullptr) << i;
		EXPECT_EQ(quadBuffers[i]->vertexCount, 6);
		EXPECT_EQ(transferCommands[2 + i].dstBuffer, quadBuffers[i]->deviceLocalBuffer);
		EXPECT_EQ(transferCommands[2 + i].byteCount, 48);
		EXPECT_EQ(transferCommands[2 + i].dstStageFlags, vk::PipelineStageFlagBits::eVertexInput);
		std::vector<float> values(12);
		std::memcpy(values.data(), quadBuffers[i]->stagingHostMappedBytes.begin(), 48);
		EXPECT_THAT(values, ElementsAre(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f)) << i;
	}

	// One pipeline per required row, found by its packed key; one UI framebuffer per swapchain image.
	const Span<const VulkanPipeline> pipelines = backend.getGraphicsPipelines();
	ASSERT_EQ(pipelines.getCount(), VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT);
	for (int i = 0; i < pipelines.getCount(); i++)
	{
		EXPECT_TRUE(pipelines[i].pipeline) << i;
		EXPECT_EQ(pipelines[i].key, VulkanPipelineUtils::MakePipelineKey(VulkanPipelineUtils::RequiredPipelines[i])) << i;
	}

	EXPECT_EQ(backend.getUiFramebuffers().getCount(), backend.getSwapchainImageCount());
	EXPECT_TRUE(backend.getDummyImageView());

	// A screenshot before any frame is black at the window's size.
	const Surface screenshot = backend.getScreenshot();
	const Int2 windowDims = this->rig.getWindow().getPixelDimensions();
	ASSERT_TRUE(screenshot.isValid());
	ASSERT_EQ(screenshot.getWidth(), windowDims.x);
	ASSERT_EQ(screenshot.getHeight(), windowDims.y);
	const uint32_t *pixels = static_cast<const uint32_t*>(screenshot.getPixels());
	EXPECT_EQ(std::count(pixels, pixels + (windowDims.x * windowDims.y), 0xFF000000u), windowDims.x * windowDims.y);

	EXPECT_EQ(shutdownTwice(backend), 0);
	EXPECT_TRUE(backend.getBufferTransferCommands().empty());
	EXPECT_EQ(backend.getGraphicsPipelines().getCount(), 0);
	EXPECT_EQ(backend.getConversionVertexPositionBufferID(), -1);
	EXPECT_EQ(backend.tryGetVertexPositionBuffer(0), nullptr);
	for (const VulkanHeapManager *manager : backend.getHeapManagers())
	{
		EXPECT_EQ(manager->getHeapCount(), 0);
	}
}

TEST_F(VulkanRenderBackendOnLavapipe, DeviceLinesMatchVulkaninfo)
{
	if (std::system("command -v vulkaninfo > /dev/null 2>&1") != 0)
	{
		FAIL() << "vulkaninfo is not installed (Debian package vulkan-tools; scripts/install-deps.sh installs it).";
	}

	// vulkaninfo sees the same driver through the rig's environment.
	std::vector<std::string> expectedLines;
	FILE *pipe = popen("vulkaninfo --summary 2>/dev/null", "r");
	ASSERT_NE(pipe, nullptr);
	const std::map<std::string, std::string> typeNames =
	{
		{ "PHYSICAL_DEVICE_TYPE_OTHER", "Other" }, { "PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU", "Integrated GPU" },
		{ "PHYSICAL_DEVICE_TYPE_DISCRETE_GPU", "Discrete GPU" }, { "PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU", "Virtual GPU" },
		{ "PHYSICAL_DEVICE_TYPE_CPU", "CPU" }
	};

	std::map<std::string, std::string> device;
	char lineBuffer[1024];
	while (fgets(lineBuffer, sizeof(lineBuffer), pipe) != nullptr)
	{
		std::string line(lineBuffer);
		line.erase(line.find_last_not_of("\r\n") + 1);
		const size_t separator = line.find(" = ");
		if (separator == std::string::npos)
		{
			continue;
		}

		const std::string key = line.substr(line.find_first_not_of(" \t"), line.find_last_not_of(" ", separator - 1) + 1 -
			line.find_first_not_of(" \t"));
		device[key] = line.substr(separator + 3);
		if (key == "deviceName")
		{
			const unsigned long vendorID = std::stoul(device["vendorID"], nullptr, 16);
			char vendorText[32];
			std::snprintf(vendorText, sizeof(vendorText), "0x%lX", vendorID);
			expectedLines.emplace_back("- " + device[key] + " | " + typeNames.at(device["deviceType"]) + " | Vendor: " + vendorText);
		}
	}

	ASSERT_EQ(pclose(pipe), 0);
	ASSERT_FALSE(expectedLines.empty());

	VulkanRenderBackend backend;
	const ScopedBackendShutdown backendShutdown(backend);
	const std::string log = captureStderr([&]() { EXPECT_TRUE(this->rig.initBackend(backend, false, INTERNAL_WIDTH, INTERNAL_HEIGHT)); });
	const std::vector<std::string> messages = getLogMessages(log);
	const auto listStart = std::find(messages.begin(), messages.end(), "Physical devices:");
	ASSERT_NE(listStart, messages.end()) << log;
	const std::vector<std::string> loggedLines(listStart + 1, listStart + 1 + static_cast<std::ptrdiff_t>(expectedLines.size()));
	EXPECT_EQ(loggedLines, expectedLines);
	EXPECT_EQ(shutdownTwice(backend), 0);
}

// Calls of the set-up are made to fail one at a time: the chosen cases below with the messages they must end
// with, and the first and the last call of every other entry point the set-up uses, which must end with a
// stage's message. Two shutdowns after each leave no object behind for the layer to report.
TEST_F(VulkanRenderBackendOnLavapipe, FailureAtAnyCallLeavesNothing)
{
	using Kind = VulkanCallFaults::Kind;
	struct FaultCase
	{
		std::string functionName;
		int callIndex;
		Kind kind;
		int handleCount;
		bool expectsSuccess;
		std::vector<std::string> expectedLastMessages; // Empty: any stage's message.
	};

	std::vector<FaultCase> faultCases =
	{
		{ "vkEnumeratePhysicalDevices", 0, Kind::Fail, 0, false, { "Error: Couldn't get vk::PhysicalDevice list (-1)." } },
		{ "vkEnumeratePhysicalDevices", 0, Kind::NullHandles, 0, false, { "Error: No physical devices in vk::PhysicalDevice list." } },
		{ "vkEnumeratePhysicalDevices", 0, Kind::NullHandles, 1, false,
			{ "Physical devices:", "-  | Other | Vendor: 0x0", "Error: No valid physical device available.",
				"Error: Couldn't choose physical device." } },
		{ "vkGetPhysicalDeviceSurfaceSupportKHR", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't query physical device getSurfaceSupportKHR() index 0 (-1).",
				"Error: Couldn't find present queue family index.", "Error: Couldn't get queue family indices from physical device." } },
		{ "vkCreateDevice", 0, Kind::Fail, 0, false, { "Error: Couldn't create vk::Device (-1).", "Error: Couldn't create device." } },
		{ "vkGetPhysicalDeviceSurfaceFormatsKHR", 0, Kind::NullHandles, 0, false,
			{ "Error: No surface formats available.", "Error: Couldn't get surface format for swapchain." } },
		{ "vkGetPhysicalDeviceSurfaceFormatsKHR", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't query physical device getSurfaceFormatsKHR() (-1).", "Error: Couldn't get surface format for swapchain." } },
		// Without the present modes, FIFO.
		{ "vkGetPhysicalDeviceSurfacePresentModesKHR", 0, Kind::Fail, 0, true,
			{ "Error: Couldn't query physical device present modes (-1)." } },
		{ "vkGetPhysicalDeviceSurfaceCapabilitiesKHR", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't query physical device getSurfaceCapabilitiesKHR() (-1).",
				"Error: Couldn't get surface capabilities for swapchain." } },
		{ "vkCreateSwapchainKHR", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't create device swapchain (-1).", "Error: Couldn't create swapchain." } },
		{ "vkGetSwapchainImagesKHR", 0, Kind::NullHandles, 0, false,
			{ "Error: No swapchain images available.", "Error: Couldn't get swapchain images." } },
		// Views made before the failing one are released by shutdown.
		{ "vkCreateImageView", 1, Kind::Fail, 0, false,
			{ "Error: Couldn't create image view (-1).", "Error: Couldn't create swapchain image view index 1.",
				"Error: Couldn't create swapchain image views." } },
		{ "vkCreateImage", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't create dummy vk::Image with dims 320x200 and format 13 (-1).",
				"Error: Couldn't allocate color buffer image memory." } },
		{ "vkCreateSampler", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't create vk::Sampler (-1).", "Error: Couldn't create color buffer sampler." } },
		{ "vkBindImageMemory", 2, Kind::Fail, 0, false,
			{ "Error: Couldn't bind image to device memory at byte offset 0 (-1).",
				"Error: Couldn't bind depth buffer image to memory." } },
		{ "vkAllocateCommandBuffers", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't create vk::CommandBuffer list (-1).", "Error: Couldn't create command buffer." } },
		{ "vkCreateSemaphore", 1, Kind::Fail, 0, false,
			{ "Error: Couldn't create semaphore (-1).", "Error: Couldn't create render-is-finished semaphore." } },
		{ "vkMapMemory", 0, Kind::Fail, 0, false,
			{ "Error: Couldn't map device memory at byte offset 0 with 4194304 bytes.",
				"Error: Couldn't map 4194304 bytes for heap (type 0).", "Error: Couldn't create first buffer heap with 4194304 bytes.",
				"Error: Couldn't create vertex buffer staging heap." } }
	};

	std::map<std::string, int> callCounts;
	{
		VulkanRenderBackend backend;
		const ScopedBackendShutdown backendShutdown(backend);
		ASSERT_TRUE(initContext(backend, this->rig.getWindow(), true));
		VulkanCallFaults::reset();
		ASSERT_TRUE(initRendering(backend, this->rig.getWindow()));
		callCounts = VulkanCallFaults::getCallCounts();
		EXPECT_EQ(shutdownTwice(backend), 0);
	}

	ASSERT_GE(callCounts.size(), 20u);
	for (const auto &[calledName, callCount] : callCounts)
	{
		const std::string &functionName = calledName; // A lambda can't capture a structured binding in every compiler.
		const bool isRequirementsQuery = functionName.find("MemoryRequirements") != std::string::npos;
		const Kind kind = isRequirementsQuery ? Kind::NoMemoryTypes : Kind::Fail;
		const bool isPresentModeQuery = functionName == "vkGetPhysicalDeviceSurfacePresentModesKHR";
		for (const int callIndex : std::set<int> { 0, callCount - 1 })
		{
			const bool isChosen = std::any_of(faultCases.begin(), faultCases.end(), [&](const FaultCase &c)
			{
				return (c.functionName == functionName) && (c.callIndex == callIndex) && (c.kind == kind);
			});

			if (!isChosen)
			{
				faultCases.push_back({ functionName, callIndex, kind, 0, isPresentModeQuery, {} });
			}
		}
	}

	for (const FaultCase &c : faultCases)
	{
		const std::string caseName = c.functionName + " call " + std::to_string(c.callIndex);
		VulkanRenderBackend backend;
		const ScopedBackendShutdown backendShutdown(backend);
		ASSERT_TRUE(initContext(backend, this->rig.getWindow(), true)) << caseName;
		VulkanCallFaults::arm(c.functionName.c_str(), c.callIndex, c.kind, VK_ERROR_OUT_OF_HOST_MEMORY, c.handleCount);
		bool success = !c.expectsSuccess;
		const std::string log = captureStderr([&]() { success = initRendering(backend, this->rig.getWindow()); });
		EXPECT_TRUE(VulkanCallFaults::hasFired()) << caseName;
		VulkanCallFaults::reset();
		EXPECT_EQ(success, c.expectsSuccess) << caseName << "\n" << log;

		const std::vector<std::string> messages = getLogMessages(log);
		ASSERT_FALSE(messages.empty()) << caseName;
		if (!c.expectedLastMessages.empty())
		{
			ASSERT_GE(messages.size(), c.expectedLastMessages.size()) << caseName << "\n" << log;
			const std::vector<std::string> lastMessages(messages.end() - static_cast<std::ptrdiff_t>(c.expectedLastMessages.size()),
				messages.end());
			EXPECT_EQ(lastMessages, c.expectedLastMessages) << caseName;
		}
		else if (!c.expectsSuccess)
		{
			EXPECT_TRUE(isStageMessage(messages.back())) << caseName << "\n" << log;
		}

		EXPECT_EQ(shutdownTwice(backend), 0) << caseName;
	}
}

TEST_F(VulkanRenderBackendOnLavapipe, ContextFailures)
{
	{
		VulkanRenderBackend backend;
		const ScopedBackendShutdown backendShutdown(backend);
		VulkanCallFaults::arm("vkCreateInstance", 0, VulkanCallFaults::Kind::Fail);
		bool success = true;
		const std::string log = captureStderr([&]() { success = initContext(backend, this->rig.getWindow(), true); });
		EXPECT_TRUE(VulkanCallFaults::hasFired());
		EXPECT_FALSE(success);
		const std::vector<std::string> messages = getLogMessages(log);
		ASSERT_GE(messages.size(), 2u);
		EXPECT_THAT(std::vector<std::string>(messages.end() - 2, messages.end()), ElementsAre("Error: Couldn't create vk::Instance (-1).",
			"Error: Couldn't create Vulkan instance."));
		EXPECT_EQ(shutdownTwice(backend), 0);
	}

	{
		// A failed layer listing is logged and the instance made without layers.
		VulkanRenderBackend backend;
		const ScopedBackendShutdown backendShutdown(backend);
		VulkanCallFaults::arm("vkEnumerateInstanceLayerProperties", 0, VulkanCallFaults::Kind::Fail);
		bool success = false;
		const std::string log = captureStderr([&]() { success = initContext(backend, this->rig.getWindow(), true); });
		EXPECT_TRUE(VulkanCallFaults::hasFired());
		EXPECT_TRUE(success);
		EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't enumerate validation layers (-1)."));
		EXPECT_TRUE(initRendering(backend, this->rig.getWindow()));
		EXPECT_EQ(shutdownTwice(backend), 0);
	}

	{
		// A window without SDL's Vulkan flag names no instance extensions and has no Vulkan surface.
		Window plainWindow;
		plainWindow.window = SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
		ASSERT_NE(plainWindow.window, nullptr) << SDL_GetError();

		VulkanRenderBackend backend;
		const ScopedBackendShutdown backendShutdown(backend);
		bool success = true;
		std::string log = captureStderr([&]() { success = initContext(backend, plainWindow, true); });
		EXPECT_FALSE(success);
		EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't get Vulkan instance extension count. Vulkan is not supported.",
			"Error: Couldn't create Vulkan instance."));

		ASSERT_TRUE(initContext(backend, this->rig.getWindow(), true));
		log = captureStderr([&]() { success = initRendering(backend, plainWindow); });
		EXPECT_FALSE(success);
		const std::vector<std::string> messages = getLogMessages(log);
		ASSERT_EQ(messages.size(), 2u) << log;
		EXPECT_THAT(messages[0], testing::StartsWith("Error: SDL couldn't create the window's Vulkan surface ("));
		EXPECT_EQ(messages[1], "Error: Couldn't create VkSurfaceKHR.");
		EXPECT_EQ(shutdownTwice(backend), 0);
	}
}

// The validation rig itself: an object left alive at device destruction is reported and counted.
TEST_F(VulkanRenderBackendOnLavapipe, ValidationMessagesAreLoggedAndCounted)
{
	VulkanRenderBackend backend;
	const ScopedBackendShutdown backendShutdown(backend);
	ASSERT_TRUE(this->rig.initBackend(backend, true, INTERNAL_WIDTH, INTERNAL_HEIGHT));
	vk::Sampler forgottenSampler;
	ASSERT_TRUE(VulkanSetupUtils::TryCreateSampler(backend.getDevice(), &forgottenSampler));
	EXPECT_EQ(backend.getValidationMessageCount(), 0);

	const std::string log = captureStderr([&]() { backend.shutdown(); });
	EXPECT_GE(backend.getValidationMessageCount(), 1);
	EXPECT_THAT(log, HasSubstr("Error: Vulkan validation: "));
	EXPECT_THAT(log, HasSubstr("VkSampler"));
}

// The portability lists reach a real loader and driver when the platform is "Mac OS X": the instance accepts
// them, and lavapipe, which has no portability subset, refuses the device.
TEST_F(VulkanRenderBackendOnLavapipe, MacOSListsReachTheDriver)
{
	const TestKit::ScopedPlatformHost macOS("Mac OS X", {});
	VulkanRenderBackend backend;
	const ScopedBackendShutdown backendShutdown(backend);
	ASSERT_TRUE(initContext(backend, this->rig.getWindow(), false));
	bool success = true;
	const std::string log = captureStderr([&]() { success = initRendering(backend, this->rig.getWindow()); });
	EXPECT_FALSE(success);
	const std::vector<std::string> messages = getLogMessages(log);
	ASSERT_GE(messages.size(), 2u);
	EXPECT_THAT(std::vector<std::string>(messages.end() - 2, messages.end()), ElementsAre("Error: Couldn't create vk::Device (-7).",
		"Error: Couldn't create device."));
	EXPECT_EQ(shutdownTwice(backend), 0);
}

// A shader file that is empty, not whole 32-bit words, without the SPIR-V magic number or missing fails its stage
// after the detail line; nothing is handed to the driver and nothing falls back to another file.
TEST_F(VulkanRenderBackendOnLavapipe, ShaderFilesThatArentSpirvFailTheirStage)
{
	struct ShaderFileCase
	{
		std::string name;
		std::optional<std::string> bytes; // None: the file is missing.
		std::vector<std::string> expectedMessages; // With %s for the path.
	};

	const ShaderFileCase cases[] =
	{
		{ "Basic", std::string(),
			{ "Error: Expected SPIR-V shader bytes in \"%s\".", "Error: Couldn't create vertex shader module \"%s\"." } },
		{ "Opaque", std::string("\x03\x02\x23\x07\x00\x00", 6),
			{ "Error: SPIR-V shader \"%s\" has 6 bytes, not whole 32-bit words.",
				"Error: Couldn't create fragment shader module \"%s\"." } },
		{ "LightBinning", std::string("#version 450\n\0\0\0", 16),
			{ "Error: SPIR-V shader \"%s\" doesn't start with the SPIR-V magic number (0x72657623).",
				"Error: Couldn't create light binning compute shader module \"%s\"." } },
		{ "ColorBufferToSwapchainImage", std::nullopt,
			{ "Error: Couldn't open file \"%s\".", "Error: Expected SPIR-V shader bytes in \"%s\".",
				"Error: Couldn't create conversion fragment shader module \"%s\"." } }
	};

	for (const ShaderFileCase &c : cases)
	{
		const TestKit::TempDirectory dataFolder;
		std::filesystem::copy(std::string(TestKit::VulkanRig::BUILT_DATA_FOLDER_PATH) + "shaders", dataFolder.file("shaders"));
		const std::string path = dataFolder.file("shaders/" + c.name + ".spv");
		if (c.bytes.has_value())
		{
			dataFolder.writeFile("shaders/" + c.name + ".spv", *c.bytes);
		}
		else
		{
			std::filesystem::remove(path);
		}

		VulkanRenderBackend backend;
		const ScopedBackendShutdown backendShutdown(backend);
		ASSERT_TRUE(initContext(backend, this->rig.getWindow(), true)) << c.name;
		VulkanCallFaults::reset();
		bool success = true;
		const std::string log = captureStderr([&]() { success = initRendering(backend, this->rig.getWindow(), dataFolder.getPath()); });
		EXPECT_FALSE(success) << c.name;

		std::vector<std::string> expectedMessages;
		for (const std::string &message : c.expectedMessages)
		{
			expectedMessages.emplace_back(Debug::stringFormat(message.c_str(), path.c_str()));
		}

		const std::vector<std::string> messages = getLogMessages(log);
		ASSERT_GE(messages.size(), expectedMessages.size()) << log;
		EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<std::ptrdiff_t>(expectedMessages.size()), messages.end()),
			expectedMessages) << c.name;
		EXPECT_EQ(VulkanCallFaults::getCallCounts()["vkCreateDescriptorPool"], 0) << c.name;
		EXPECT_EQ(shutdownTwice(backend), 0) << c.name;
	}
}

// A graphics pipeline that can't be made stops the start there: no later pipeline, compute pipeline, conversion
// pipeline or texture sampler is made, and shutdown releases the seven made before it.
TEST_F(VulkanRenderBackendOnLavapipe, FailedPipelineRowCreatesNothingAfterIt)
{
	VulkanRenderBackend backend;
	const ScopedBackendShutdown backendShutdown(backend);
	ASSERT_TRUE(initContext(backend, this->rig.getWindow(), true));
	VulkanCallFaults::arm("vkCreateGraphicsPipelines", 7, VulkanCallFaults::Kind::Fail);
	bool success = true;
	const std::string log = captureStderr([&]() { success = initRendering(backend, this->rig.getWindow()); });
	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_FALSE(success);
	const std::vector<std::string> messages = getLogMessages(log);
	ASSERT_GE(messages.size(), 2u) << log;
	EXPECT_THAT(std::vector<std::string>(messages.end() - 2, messages.end()), ElementsAre("Error: Couldn't create graphics pipeline (-1).",
		"Error: Couldn't create graphics pipeline 7."));

	std::map<std::string, int> callCounts = VulkanCallFaults::getCallCounts();
	EXPECT_EQ(callCounts["vkCreateGraphicsPipelines"], 8);
	EXPECT_EQ(callCounts["vkCreatePipelineLayout"], 8);
	EXPECT_EQ(callCounts["vkCreateComputePipelines"], 0);
	EXPECT_EQ(callCounts["vkCreateSampler"], 1); // The colour buffers' sampler only.
	EXPECT_EQ(callCounts["vkCreateSemaphore"], 0);
	EXPECT_EQ(shutdownTwice(backend), 0);
}

// Graphics API 0 is the Vulkan backend: the renderer starts it with validation. Its profiler records are all 0
// before the first frame; a hundred frames of the shader showcase fill them, and after a rebuild the showcase's
// colours reach the window, read back by a screenshot. No error line or validation message comes up to the
// renderer's destruction.
TEST_F(VulkanRenderBackendOnLavapipe, TheRendererDrawsTheShowcaseThroughVulkanForGraphicsApiZero)
{
	VulkanRenderBackend *backend = nullptr;
	std::unique_ptr<Renderer> renderer = makeRendererShowingItsBackend(&backend);

	Window &window = this->rig.getWindow();
	const Int2 internalDims = Renderer::makeInternalRenderDimensions(window.getSceneViewDimensions(), 1.0);
	ShaderShowcaseScene scene(internalDims.x, internalDims.y, RenderLightingType::PerPixel);
	VulkanSceneCopy copy;
	std::vector<RenderDrawCall> drawCalls;
	RenderFrameSettings frameSettings;
	bool success = false;
	RendererProfilerData2D firstData2D;
	RendererProfilerData3D firstData3D;
	RendererProfilerData3D lastData3D;
	std::vector<uint8_t> colorBuffer;
	Surface screenshot;
	const std::string log = captureStderr(
	    [&]()
	    {
		    success = renderer->init(
		                  &window, RenderBackendType::Vulkan, []() { return 1.0; }, 0, DitheringMode::None, true,
		                  TestKit::VulkanRig::BUILT_DATA_FOLDER_PATH) &&
		              (backend != nullptr) && copy.tryCopy(scene.renderer, *backend, scene.drawCalls, scene.frameSettings);
		    if (!success)
		    {
			    return;
		    }

		    firstData2D = renderer->getProfilerData2D();
		    firstData3D = renderer->getProfilerData3D();
		    for (const RenderDrawCall &drawCall : scene.drawCalls)
		    {
			    drawCalls.emplace_back(copy.translate(drawCall));
		    }

		    RenderDrawCommandList drawCommandList;
		    drawCommandList.addDrawCalls(Span<const RenderDrawCall>(drawCalls.data(), static_cast<int>(drawCalls.size())));
		    frameSettings = copy.translate(scene.frameSettings);
		    const UiDrawCommandList uiCommandList;
		    for (int frame = 0; frame < 100; frame++)
		    {
			    frameSettings.screenSpaceAnimPercent = frame / 100.0;
			    renderer->submitFrame(drawCommandList, uiCommandList, scene.camera, frameSettings);
		    }

		    lastData3D = renderer->getProfilerData3D();
		    renderer->resize(0, 0);
		    renderer->submitFrame(drawCommandList, uiCommandList, scene.camera, frameSettings);
		    colorBuffer = backend->readColorBuffer(backend->getLastFrameRecord().finalColorBufferIndex);
		    screenshot = renderer->getScreenshot();
		    copy.free(*backend);
		    renderer = nullptr;
	    });

	ASSERT_TRUE(success) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;

	EXPECT_EQ(firstData2D.uiTextureCount, 0);
	EXPECT_EQ(firstData2D.uiTextureByteCount, 0);
	const RendererProfilerData3D &f = firstData3D;
	for (const int64_t value :
	     { int64_t(f.width), int64_t(f.height), int64_t(f.threadCount), int64_t(f.drawCallCount), int64_t(f.presentedTriangleCount),
	       int64_t(f.objectTextureCount), f.objectTextureByteCount, int64_t(f.materialCount), int64_t(f.visibleLightCount),
	       f.coverageTestCount, f.depthTestCount, f.colorWriteCount })
	{
		EXPECT_EQ(value, 0);
	}

	EXPECT_EQ(lastData3D.width, internalDims.x);
	EXPECT_EQ(lastData3D.height, internalDims.y);
	EXPECT_EQ(lastData3D.drawCallCount, static_cast<int>(scene.drawCalls.size()));
	EXPECT_EQ(lastData3D.visibleLightCount, static_cast<int>(std::size(ShaderShowcaseScene::LAMPS)));
	EXPECT_GT(lastData3D.presentedTriangleCount, 0);
	EXPECT_GT(lastData3D.objectTextureCount, 0);
	EXPECT_GT(lastData3D.materialCount, 0);

	// The scene view is at least the internal size, so every colour-buffer pixel shows in it at least once and
	// nothing else does.
	ASSERT_EQ(colorBuffer.size(), static_cast<size_t>(internalDims.x) * internalDims.y);
	ASSERT_TRUE(screenshot.isValid());
	const Int2 windowDims = window.getPixelDimensions();
	ASSERT_EQ(screenshot.getWidth(), windowDims.x);
	ASSERT_EQ(screenshot.getHeight(), windowDims.y);
	std::set<uint32_t> sceneColors;
	for (const uint8_t index : colorBuffer)
	{
		sceneColors.insert(ShaderShowcaseScene::getPaletteColor(index));
	}

	const uint32_t *pixels = static_cast<const uint32_t *>(screenshot.getPixels());
	const std::set<uint32_t> shownColors(pixels, pixels + (windowDims.x * window.getSceneViewDimensions().y));
	EXPECT_GT(sceneColors.size(), 10u);
	EXPECT_EQ(shownColors, sceneColors);
}

// SDL resets render targets only for its own renderer, which this backend never makes: a reset is fatal.
TEST(VulkanRenderBackendDeathTest, RenderTargetResetsAreFatal)
{
	VulkanRenderBackend backend;
	EXPECT_DEATH(backend.handleRenderTargetsReset(640, 480, 640, 400, 320, 200),
		RenderingTest::escapeRegex("Not implemented: handleRenderTargetsReset()"));
}

// A moving door gets a new buffer of its four face matrices each frame, written by the renderer as floats at the
// device's stride: after each frame the device-local copy holds exactly this frame's matrices, turned the way
// they were made.
TEST_F(VulkanRenderBackendOnLavapipe, MovingDoorMatricesReachTheDeviceEachFrame)
{
	VulkanRenderBackend *backend = nullptr;
	std::unique_ptr<Renderer> renderer = makeRendererShowingItsBackend(&backend);

	Window &window = this->rig.getWindow();
	RenderCamera camera;
	camera.init(Double3(0.0, 0.0, 0.0), 180.0, 0.0, 90.0, 4.0 / 3.0, 1.0);
	bool success = false;
	const std::string log = captureStderr(
	    [&]()
	    {
		    success = renderer->init(
		                  &window, RenderBackendType::Vulkan, []() { return 1.0; }, 0, DitheringMode::None, true,
		                  TestKit::VulkanRig::BUILT_DATA_FOLDER_PATH) &&
		              (backend != nullptr);
		    if (!success)
		    {
			    return;
		    }

		    const int bytesPerFloat = renderer->getBytesPerFloat();
		    ASSERT_EQ(bytesPerFloat, 4);
		    int bufferID = -1;
		    for (int step = 0; step <= 4; step++)
		    {
			    SCOPED_TRACE("step " + std::to_string(step));
			    if (bufferID >= 0)
			    {
				    renderer->freeUniformBuffer(bufferID);
			    }

			    bufferID = renderer->createUniformBuffer(VoxelDoorUtils::FACE_COUNT, 16 * bytesPerFloat, bytesPerFloat);
			    ASSERT_GE(bufferID, 0);
			    std::array<Matrix4d, VoxelDoorUtils::FACE_COUNT> matrices;
			    for (int face = 0; face < VoxelDoorUtils::FACE_COUNT; face++)
			    {
				    matrices[face] = RenderVoxelChunkManager::makeDoorFaceModelMatrix(
				        DovraDoorType::Swinging, face, Int2(0, 0), Int3(18, 1, 16), Double3(16.0, 0.0, 16.0), 1.0, step * 0.25);
			    }

			    renderer->populateUniformBufferMatrix4s(bufferID, Span<const Matrix4d>(matrices.data(), static_cast<int>(matrices.size())));
			    renderer->submitFrame(RenderDrawCommandList(), UiDrawCommandList(), camera, RenderFrameSettings());
			    const VulkanBuffer *buffer = backend->tryGetUniformBuffer(bufferID);
			    ASSERT_NE(buffer, nullptr);
			    const std::vector<std::vector<int32_t>> contents = VulkanTest::readBackDeviceLocalInts(
			        backend->getDevice(), backend->getPhysicalDevice(), backend->getGraphicsQueueFamilyIndex(), { buffer });
			    ASSERT_EQ(contents.size(), 1u);
			    const int floatsPerStride = buffer->bytesPerStride / bytesPerFloat;
			    ASSERT_LE(static_cast<size_t>(floatsPerStride * VoxelDoorUtils::FACE_COUNT), contents[0].size());
			    for (int face = 0; face < VoxelDoorUtils::FACE_COUNT; face++)
			    {
				    const Matrix4d &m = matrices[face];
				    const double expected[16] = { m.x.x, m.x.y, m.x.z, m.x.w, m.y.x, m.y.y, m.y.z, m.y.w,
					                              m.z.x, m.z.y, m.z.z, m.z.w, m.w.x, m.w.y, m.w.z, m.w.w };
				    for (int i = 0; i < 16; i++)
				    {
					    float value;
					    std::memcpy(&value, &contents[0][static_cast<size_t>((face * floatsPerStride) + i)], sizeof(value));
					    EXPECT_EQ(value, static_cast<float>(expected[i])) << "face " << face << ", value " << i;
				    }
			    }
		    }

		    renderer->freeUniformBuffer(bufferID);
		    renderer = nullptr;
	    });

	ASSERT_TRUE(success) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}
