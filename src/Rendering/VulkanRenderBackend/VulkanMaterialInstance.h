#ifndef VULKAN_MATERIAL_INSTANCE_H
#define VULKAN_MATERIAL_INSTANCE_H

// The per-draw values a material's fragment shader may take, stored as set (narrowed, not clamped).
struct VulkanMaterialInstance
{
	float meshLightPercent = 0.0f;
	float texCoordAnimPercent = 0.0f;
};

#endif
