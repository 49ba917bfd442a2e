#ifndef VULKAN_VERTEX_SHADER_H
#define VULKAN_VERTEX_SHADER_H

#include "VulkanApi.h"
#include "Rendering/RenderShaderUtils.h"

struct VulkanVertexShader
{
	VertexShaderType type = static_cast<VertexShaderType>(-1); // -1 until loaded.
	vk::ShaderModule module;
};

#endif
