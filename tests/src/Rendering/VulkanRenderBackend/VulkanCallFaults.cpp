#include <algorithm>

#include <dlfcn.h>

#include "VulkanCallFaults.h"

namespace
{
	struct ArmedFault
	{
		std::string functionName;
		int callIndex = -1;
		VulkanCallFaults::Kind kind = VulkanCallFaults::Kind::Fail;
		VkResult result = VK_SUCCESS;
		int handleCount = 0;
		bool hasFired = false;
	};

	ArmedFault armedFault;
	std::map<std::string, int> callCounts;
	std::vector<VulkanCallFaults::DescriptorWrite> descriptorWrites;

	// Counts the call and gives the armed fault when this call is its target. A listing of null handles
	// answers every call from its target on, so that the count and the list agree; so do the lasting faults.
	const ArmedFault *takeFault(const char *functionName)
	{
		const int callIndex = callCounts[functionName]++;
		const VulkanCallFaults::Kind kind = armedFault.kind;
		const bool isLasting = (kind == VulkanCallFaults::Kind::NullHandles) || (kind == VulkanCallFaults::Kind::FailFromCall) ||
			(kind == VulkanCallFaults::Kind::ZeroExtents);
		const bool isTarget = isLasting ? (callIndex >= armedFault.callIndex) : (callIndex == armedFault.callIndex);
		if ((armedFault.functionName != functionName) || !isTarget)
		{
			return nullptr;
		}

		armedFault.hasFired = true;
		return &armedFault;
	}

	// A listing either fails or gives null handles: the count on the first call, the handles on the second.
	template<typename HandleT>
	VkResult listNullHandles(const ArmedFault &fault, uint32_t *count, HandleT *handles)
	{
		if (fault.kind == VulkanCallFaults::Kind::Fail)
		{
			return fault.result;
		}

		if (handles != nullptr)
		{
			for (int i = 0; i < std::min(fault.handleCount, static_cast<int>(*count)); i++)
			{
				handles[i] = VK_NULL_HANDLE;
			}
		}

		*count = static_cast<uint32_t>(fault.handleCount);
		return VK_SUCCESS;
	}

	// The loader's definition of an entry point this program replaces.
	template<typename FunctionT>
	FunctionT getLoaderFunction(const char *functionName)
	{
		return reinterpret_cast<FunctionT>(dlsym(RTLD_NEXT, functionName));
	}
}

#define GREYVAULT_LOADER(name) static const auto loader = getLoaderFunction<PFN_##name>(#name)

namespace VulkanCallFaults
{
	void reset()
	{
		armedFault = ArmedFault();
		callCounts.clear();
		descriptorWrites.clear();
	}

	void arm(const char *functionName, int callIndex, Kind kind, VkResult result, int handleCount)
	{
		reset();
		armedFault.functionName = functionName;
		armedFault.callIndex = callIndex;
		armedFault.kind = kind;
		armedFault.result = result;
		armedFault.handleCount = handleCount;
	}

	bool hasFired()
	{
		return armedFault.hasFired;
	}

	std::map<std::string, int> getCallCounts()
	{
		return callCounts;
	}

	std::vector<DescriptorWrite> getDescriptorWrites()
	{
		return descriptorWrites;
	}
}

// An entry point whose only fault is its result.
#define GREYVAULT_FAILING_CALL(name, parameters, ...) \
	extern "C" VKAPI_ATTR VkResult VKAPI_CALL name parameters \
	{ \
		GREYVAULT_LOADER(name); \
		const ArmedFault *fault = takeFault(#name); \
		if ((fault != nullptr) && (fault->kind == VulkanCallFaults::Kind::FailAfterCall)) \
		{ \
			static_cast<void>(loader(__VA_ARGS__)); \
			return fault->result; \
		} \
		\
		return (fault != nullptr) ? fault->result : loader(__VA_ARGS__); \
	}

GREYVAULT_FAILING_CALL(vkCreateInstance,
	(const VkInstanceCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkInstance *pInstance),
	pCreateInfo, pAllocator, pInstance)
GREYVAULT_FAILING_CALL(vkEnumerateInstanceLayerProperties, (uint32_t *pPropertyCount, VkLayerProperties *pProperties),
	pPropertyCount, pProperties)
GREYVAULT_FAILING_CALL(vkGetPhysicalDeviceSurfaceSupportKHR,
	(VkPhysicalDevice physicalDevice, uint32_t queueFamilyIndex, VkSurfaceKHR surface, VkBool32 *pSupported),
	physicalDevice, queueFamilyIndex, surface, pSupported)
GREYVAULT_FAILING_CALL(vkCreateDevice,
	(VkPhysicalDevice physicalDevice, const VkDeviceCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkDevice *pDevice),
	physicalDevice, pCreateInfo, pAllocator, pDevice)
GREYVAULT_FAILING_CALL(vkGetPhysicalDeviceSurfacePresentModesKHR,
	(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface, uint32_t *pPresentModeCount, VkPresentModeKHR *pPresentModes),
	physicalDevice, surface, pPresentModeCount, pPresentModes)
GREYVAULT_FAILING_CALL(vkCreateSwapchainKHR,
	(VkDevice device, const VkSwapchainCreateInfoKHR *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkSwapchainKHR *pSwapchain),
	device, pCreateInfo, pAllocator, pSwapchain)
GREYVAULT_FAILING_CALL(vkCreateImageView,
	(VkDevice device, const VkImageViewCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkImageView *pView),
	device, pCreateInfo, pAllocator, pView)
GREYVAULT_FAILING_CALL(vkCreateImage,
	(VkDevice device, const VkImageCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkImage *pImage),
	device, pCreateInfo, pAllocator, pImage)
GREYVAULT_FAILING_CALL(vkAllocateMemory,
	(VkDevice device, const VkMemoryAllocateInfo *pAllocateInfo, const VkAllocationCallbacks *pAllocator, VkDeviceMemory *pMemory),
	device, pAllocateInfo, pAllocator, pMemory)
GREYVAULT_FAILING_CALL(vkBindImageMemory, (VkDevice device, VkImage image, VkDeviceMemory memory, VkDeviceSize memoryOffset),
	device, image, memory, memoryOffset)
GREYVAULT_FAILING_CALL(vkCreateSampler,
	(VkDevice device, const VkSamplerCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkSampler *pSampler),
	device, pCreateInfo, pAllocator, pSampler)
GREYVAULT_FAILING_CALL(vkCreateCommandPool,
	(VkDevice device, const VkCommandPoolCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkCommandPool *pCommandPool),
	device, pCreateInfo, pAllocator, pCommandPool)
GREYVAULT_FAILING_CALL(vkAllocateCommandBuffers,
	(VkDevice device, const VkCommandBufferAllocateInfo *pAllocateInfo, VkCommandBuffer *pCommandBuffers),
	device, pAllocateInfo, pCommandBuffers)
GREYVAULT_FAILING_CALL(vkCreateSemaphore,
	(VkDevice device, const VkSemaphoreCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkSemaphore *pSemaphore),
	device, pCreateInfo, pAllocator, pSemaphore)
GREYVAULT_FAILING_CALL(vkCreateBuffer,
	(VkDevice device, const VkBufferCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkBuffer *pBuffer),
	device, pCreateInfo, pAllocator, pBuffer)
GREYVAULT_FAILING_CALL(vkBindBufferMemory, (VkDevice device, VkBuffer buffer, VkDeviceMemory memory, VkDeviceSize memoryOffset),
	device, buffer, memory, memoryOffset)
GREYVAULT_FAILING_CALL(vkMapMemory,
	(VkDevice device, VkDeviceMemory memory, VkDeviceSize offset, VkDeviceSize size, VkMemoryMapFlags flags, void **ppData),
	device, memory, offset, size, flags, ppData)
GREYVAULT_FAILING_CALL(vkCreateRenderPass,
	(VkDevice device, const VkRenderPassCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkRenderPass *pRenderPass),
	device, pCreateInfo, pAllocator, pRenderPass)
GREYVAULT_FAILING_CALL(vkCreateFramebuffer,
	(VkDevice device, const VkFramebufferCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkFramebuffer *pFramebuffer),
	device, pCreateInfo, pAllocator, pFramebuffer)
GREYVAULT_FAILING_CALL(vkCreateShaderModule,
	(VkDevice device, const VkShaderModuleCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator, VkShaderModule *pShaderModule),
	device, pCreateInfo, pAllocator, pShaderModule)
GREYVAULT_FAILING_CALL(vkCreateDescriptorPool,
	(VkDevice device, const VkDescriptorPoolCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator,
		VkDescriptorPool *pDescriptorPool),
	device, pCreateInfo, pAllocator, pDescriptorPool)
GREYVAULT_FAILING_CALL(vkCreateDescriptorSetLayout,
	(VkDevice device, const VkDescriptorSetLayoutCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator,
		VkDescriptorSetLayout *pSetLayout),
	device, pCreateInfo, pAllocator, pSetLayout)
GREYVAULT_FAILING_CALL(vkAllocateDescriptorSets,
	(VkDevice device, const VkDescriptorSetAllocateInfo *pAllocateInfo, VkDescriptorSet *pDescriptorSets),
	device, pAllocateInfo, pDescriptorSets)
GREYVAULT_FAILING_CALL(vkCreatePipelineLayout,
	(VkDevice device, const VkPipelineLayoutCreateInfo *pCreateInfo, const VkAllocationCallbacks *pAllocator,
		VkPipelineLayout *pPipelineLayout),
	device, pCreateInfo, pAllocator, pPipelineLayout)
GREYVAULT_FAILING_CALL(vkCreateGraphicsPipelines,
	(VkDevice device, VkPipelineCache pipelineCache, uint32_t createInfoCount, const VkGraphicsPipelineCreateInfo *pCreateInfos,
		const VkAllocationCallbacks *pAllocator, VkPipeline *pPipelines),
	device, pipelineCache, createInfoCount, pCreateInfos, pAllocator, pPipelines)
GREYVAULT_FAILING_CALL(vkCreateComputePipelines,
	(VkDevice device, VkPipelineCache pipelineCache, uint32_t createInfoCount, const VkComputePipelineCreateInfo *pCreateInfos,
		const VkAllocationCallbacks *pAllocator, VkPipeline *pPipelines),
	device, pipelineCache, createInfoCount, pCreateInfos, pAllocator, pPipelines)
GREYVAULT_FAILING_CALL(vkBeginCommandBuffer, (VkCommandBuffer commandBuffer, const VkCommandBufferBeginInfo *pBeginInfo),
	commandBuffer, pBeginInfo)
GREYVAULT_FAILING_CALL(vkEndCommandBuffer, (VkCommandBuffer commandBuffer), commandBuffer)
GREYVAULT_FAILING_CALL(vkQueueSubmit, (VkQueue queue, uint32_t submitCount, const VkSubmitInfo *pSubmits, VkFence fence),
	queue, submitCount, pSubmits, fence)
GREYVAULT_FAILING_CALL(vkQueueWaitIdle, (VkQueue queue), queue)
GREYVAULT_FAILING_CALL(vkQueuePresentKHR, (VkQueue queue, const VkPresentInfoKHR *pPresentInfo), queue, pPresentInfo)

extern "C" VKAPI_ATTR void VKAPI_CALL vkUpdateDescriptorSets(VkDevice device, uint32_t descriptorWriteCount,
	const VkWriteDescriptorSet *pDescriptorWrites, uint32_t descriptorCopyCount, const VkCopyDescriptorSet *pDescriptorCopies)
{
	GREYVAULT_LOADER(vkUpdateDescriptorSets);
	for (uint32_t i = 0; i < descriptorWriteCount; i++)
	{
		const VkWriteDescriptorSet &write = pDescriptorWrites[i];
		for (uint32_t j = 0; j < write.descriptorCount; j++)
		{
			VulkanCallFaults::DescriptorWrite recorded;
			recorded.descriptorSet = write.dstSet;
			recorded.binding = write.dstBinding;
			recorded.type = write.descriptorType;
			if (write.pImageInfo != nullptr)
			{
				recorded.sampler = write.pImageInfo[j].sampler;
				recorded.imageView = write.pImageInfo[j].imageView;
				recorded.imageLayout = write.pImageInfo[j].imageLayout;
			}

			if (write.pBufferInfo != nullptr)
			{
				recorded.buffer = write.pBufferInfo[j].buffer;
				recorded.offset = write.pBufferInfo[j].offset;
				recorded.range = write.pBufferInfo[j].range;
			}

			descriptorWrites.emplace_back(recorded);
		}
	}

	loader(device, descriptorWriteCount, pDescriptorWrites, descriptorCopyCount, pDescriptorCopies);
}

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkEnumeratePhysicalDevices(VkInstance instance, uint32_t *pPhysicalDeviceCount,
	VkPhysicalDevice *pPhysicalDevices)
{
	GREYVAULT_LOADER(vkEnumeratePhysicalDevices);
	if (const ArmedFault *fault = takeFault("vkEnumeratePhysicalDevices"))
	{
		return listNullHandles(*fault, pPhysicalDeviceCount, pPhysicalDevices);
	}

	return loader(instance, pPhysicalDeviceCount, pPhysicalDevices);
}

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkGetSwapchainImagesKHR(VkDevice device, VkSwapchainKHR swapchain, uint32_t *pSwapchainImageCount,
	VkImage *pSwapchainImages)
{
	GREYVAULT_LOADER(vkGetSwapchainImagesKHR);
	if (const ArmedFault *fault = takeFault("vkGetSwapchainImagesKHR"))
	{
		return listNullHandles(*fault, pSwapchainImageCount, pSwapchainImages);
	}

	return loader(device, swapchain, pSwapchainImageCount, pSwapchainImages);
}

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkGetPhysicalDeviceSurfaceFormatsKHR(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface,
	uint32_t *pSurfaceFormatCount, VkSurfaceFormatKHR *pSurfaceFormats)
{
	GREYVAULT_LOADER(vkGetPhysicalDeviceSurfaceFormatsKHR);
	if (const ArmedFault *fault = takeFault("vkGetPhysicalDeviceSurfaceFormatsKHR"))
	{
		if (fault->kind == VulkanCallFaults::Kind::Fail)
		{
			return fault->result;
		}

		*pSurfaceFormatCount = 0;
		return VK_SUCCESS;
	}

	return loader(physicalDevice, surface, pSurfaceFormatCount, pSurfaceFormats);
}

extern "C" VKAPI_ATTR void VKAPI_CALL vkGetBufferMemoryRequirements(VkDevice device, VkBuffer buffer,
	VkMemoryRequirements *pMemoryRequirements)
{
	GREYVAULT_LOADER(vkGetBufferMemoryRequirements);
	const ArmedFault *fault = takeFault("vkGetBufferMemoryRequirements");
	loader(device, buffer, pMemoryRequirements);
	if (fault != nullptr)
	{
		pMemoryRequirements->memoryTypeBits = 0;
	}
}

extern "C" VKAPI_ATTR void VKAPI_CALL vkGetImageMemoryRequirements(VkDevice device, VkImage image,
	VkMemoryRequirements *pMemoryRequirements)
{
	GREYVAULT_LOADER(vkGetImageMemoryRequirements);
	const ArmedFault *fault = takeFault("vkGetImageMemoryRequirements");
	loader(device, image, pMemoryRequirements);
	if (fault != nullptr)
	{
		pMemoryRequirements->memoryTypeBits = 0;
	}
}

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkGetPhysicalDeviceSurfaceCapabilitiesKHR(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface,
	VkSurfaceCapabilitiesKHR *pSurfaceCapabilities)
{
	GREYVAULT_LOADER(vkGetPhysicalDeviceSurfaceCapabilitiesKHR);
	const ArmedFault *fault = takeFault("vkGetPhysicalDeviceSurfaceCapabilitiesKHR");
	if ((fault != nullptr) && (fault->kind != VulkanCallFaults::Kind::ZeroExtents))
	{
		return fault->result;
	}

	const VkResult result = loader(physicalDevice, surface, pSurfaceCapabilities);
	if ((fault != nullptr) && (result == VK_SUCCESS))
	{
		pSurfaceCapabilities->currentExtent = VkExtent2D { 0, 0 };
		pSurfaceCapabilities->minImageExtent = VkExtent2D { 0, 0 };
		pSurfaceCapabilities->maxImageExtent = VkExtent2D { 0, 0 };
	}

	return result;
}

extern "C" VKAPI_ATTR void VKAPI_CALL vkCmdCopyImageToBuffer(VkCommandBuffer commandBuffer, VkImage srcImage, VkImageLayout srcImageLayout,
	VkBuffer dstBuffer, uint32_t regionCount, const VkBufferImageCopy *pRegions)
{
	GREYVAULT_LOADER(vkCmdCopyImageToBuffer);
	static_cast<void>(takeFault("vkCmdCopyImageToBuffer"));
	loader(commandBuffer, srcImage, srcImageLayout, dstBuffer, regionCount, pRegions);
}
