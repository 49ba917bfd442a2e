#ifndef VULKAN_PIPELINE_H
#define VULKAN_PIPELINE_H

#include "VulkanApi.h"
#include "VulkanPipelineKey.h"

// A graphics pipeline with the key that materials find it by.
struct VulkanPipeline
{
	VulkanPipelineKey key = 0;
	vk::Pipeline pipeline;
};

#endif
