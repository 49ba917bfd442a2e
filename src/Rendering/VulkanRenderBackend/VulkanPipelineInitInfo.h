#ifndef VULKAN_PIPELINE_INIT_INFO_H
#define VULKAN_PIPELINE_INIT_INFO_H

#include "Rendering/RenderShaderUtils.h"

// One graphics pipeline the backend builds at start-up: its shaders and the state that tells it from others.
struct VulkanPipelineInitInfo
{
	VertexShaderType vertexShaderType;
	FragmentShaderType fragmentShaderType;
	bool depthRead;
	bool depthWrite;
	bool backFaceCulling;
	bool alphaBlend;
};

#endif
