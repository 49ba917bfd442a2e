#ifndef VULKAN_MATERIAL_PUSH_CONSTANT_TYPE_H
#define VULKAN_MATERIAL_PUSH_CONSTANT_TYPE_H

// A material instance value that a material's fragment shader takes as a 4-byte push constant.
enum class VulkanMaterialPushConstantType
{
	None = 0,
	MeshLightPercent = 1,
	TexCoordAnimPercent = 2
};

#endif
