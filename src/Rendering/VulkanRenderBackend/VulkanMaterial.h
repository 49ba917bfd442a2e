#ifndef VULKAN_MATERIAL_H
#define VULKAN_MATERIAL_H

#include "VulkanApi.h"
#include "VulkanMaterialInstance.h"
#include "VulkanMaterialPushConstantType.h"

// A material key made ready to bind: the graphics pipeline matching its shaders and flags with that pipeline's
// layout (both the backend's), and its own descriptor set (set 3: its two textures and the light-mode buffer).
struct VulkanMaterial
{
	static constexpr int MAX_PUSH_CONSTANT_COUNT = 2;

	// The fragment push-constant bytes of one draw: the values in push order, 4 bytes each from offset 0.
	struct PushConstants
	{
		float values[MAX_PUSH_CONSTANT_COUNT];
		int count;
	};

	vk::Pipeline pipeline;
	vk::PipelineLayout pipelineLayout;
	vk::DescriptorSet descriptorSet;
	VulkanMaterialPushConstantType pushConstantTypes[MAX_PUSH_CONSTANT_COUNT] = {}; // In push order; None pushes nothing.

	// A draw without an instance (null) pushes zeros. A type this code doesn't know is fatal.
	PushConstants makePushConstants(const VulkanMaterialInstance *instance) const;
};

#endif
