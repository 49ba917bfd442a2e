#ifndef VULKAN_CALL_FAULTS_H
#define VULKAN_CALL_FAULTS_H

#include <map>
#include <string>
#include <vector>

#include <vulkan/vulkan_core.h>

// Faults injected between the engine and the Vulkan loader. This test program defines the Vulkan entry points
// the backend calls for set-up; each forwards to the loader unless a fault is armed for it, so a failure can
// be made at any call of a real set-up on a real driver. Calls are counted, and descriptor writes recorded,
// from the last reset.
namespace VulkanCallFaults
{
	enum class Kind
	{
		Fail, // The call returns the fault's result without reaching the loader.
		FailFromCall, // As Fail, for every call from the target call on.
		FailAfterCall, // The call reaches the loader, then returns the fault's result (as a present to an out-of-date swapchain).
		NullHandles, // Every listing from the target call on gives the fault's count of null handles (0: an empty list).
		NoMemoryTypes, // Memory requirements that allow no memory type.
		ZeroExtents // Surface capabilities from the target call on, as a minimised window gives them: no image size at all.
	};

	// Forgets the armed fault and starts counting calls from zero.
	void reset();

	// Resets, then arms one fault at the callIndex-th call (from 0) of the entry point.
	void arm(const char *functionName, int callIndex, Kind kind, VkResult result = VK_ERROR_OUT_OF_HOST_MEMORY, int handleCount = 0);

	// Whether the armed fault has happened.
	bool hasFired();

	// Calls per entry point since the last reset.
	std::map<std::string, int> getCallCounts();

	// One descriptor as vkUpdateDescriptorSets wrote it.
	struct DescriptorWrite
	{
		VkDescriptorSet descriptorSet = VK_NULL_HANDLE;
		uint32_t binding = 0;
		VkDescriptorType type = VK_DESCRIPTOR_TYPE_MAX_ENUM;
		VkSampler sampler = VK_NULL_HANDLE;
		VkImageView imageView = VK_NULL_HANDLE;
		VkImageLayout imageLayout = VK_IMAGE_LAYOUT_UNDEFINED;
		VkBuffer buffer = VK_NULL_HANDLE;
		VkDeviceSize offset = 0;
		VkDeviceSize range = 0;
	};

	// Every descriptor written since the last reset, in order.
	std::vector<DescriptorWrite> getDescriptorWrites();
}

#endif
