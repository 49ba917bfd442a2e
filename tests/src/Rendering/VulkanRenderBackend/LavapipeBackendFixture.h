#ifndef LAVAPIPE_BACKEND_FIXTURE_H
#define LAVAPIPE_BACKEND_FIXTURE_H

#include <memory>
#include <string>

#include "gtest/gtest.h"

#include "kit/VulkanRig.h"

#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"

// One Vulkan backend on lavapipe with validation, shared by the tests of a suite for its device. Every test
// ends with as many validation messages as it began with, and the suite's shutdown with none at all.
class LavapipeBackendFixture : public testing::Test
{
protected:
	inline static std::unique_ptr<TestKit::VulkanRig> rig;
	inline static std::unique_ptr<VulkanRenderBackend> backend;
	inline static std::string startError;
	int validationMessageCountBefore = 0;

	static void SetUpTestSuite()
	{
		startSuite(320, 240);
	}

	// A suite that needs another window or internal size calls this from a SetUpTestSuite of its own.
	static void startSuite(int windowWidth, int windowHeight, int internalWidth = 64, int internalHeight = 64)
	{
		startError.clear();
		rig = std::make_unique<TestKit::VulkanRig>();
		backend = std::make_unique<VulkanRenderBackend>();
		if (!rig->start(windowWidth, windowHeight))
		{
			startError = rig->getError();
		}
		else if (!rig->initBackend(*backend, true, internalWidth, internalHeight))
		{
			startError = "The Vulkan backend didn't start on lavapipe.";
		}
	}

	static void TearDownTestSuite()
	{
		backend->shutdown();
		EXPECT_EQ(backend->getValidationMessageCount(), 0);
		backend = nullptr;
		rig = nullptr;
	}

	void SetUp() override
	{
		ASSERT_TRUE(startError.empty()) << startError;
		this->validationMessageCountBefore = backend->getValidationMessageCount();
	}

	void TearDown() override
	{
		EXPECT_EQ(backend->getValidationMessageCount(), this->validationMessageCountBefore);
	}

	static vk::Device getDevice()
	{
		return backend->getDevice();
	}

	static vk::PhysicalDevice getPhysicalDevice()
	{
		return backend->getPhysicalDevice();
	}

	static uint32_t getQueueFamilyIndex()
	{
		return backend->getGraphicsQueueFamilyIndex();
	}
};

#endif
