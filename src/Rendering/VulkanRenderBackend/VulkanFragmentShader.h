#ifndef VULKAN_FRAGMENT_SHADER_H
#define VULKAN_FRAGMENT_SHADER_H

#include "VulkanApi.h"
#include "Rendering/RenderShaderUtils.h"

struct VulkanFragmentShader
{
	FragmentShaderType type = static_cast<FragmentShaderType>(-1); // -1 until loaded.
	vk::ShaderModule module;
};

#endif
