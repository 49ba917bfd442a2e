#include <string>

#include "VulkanMaterial.h"

#include "debug/Debug.h"

VulkanMaterial::PushConstants VulkanMaterial::makePushConstants(const VulkanMaterialInstance *instance) const
{
	const VulkanMaterialInstance noInstance;
	const VulkanMaterialInstance &values = (instance != nullptr) ? *instance : noInstance;

	PushConstants pushConstants = {};
	for (const VulkanMaterialPushConstantType type : this->pushConstantTypes)
	{
		switch (type)
		{
		case VulkanMaterialPushConstantType::None:
			break;
		case VulkanMaterialPushConstantType::MeshLightPercent:
			pushConstants.values[pushConstants.count++] = values.meshLightPercent;
			break;
		case VulkanMaterialPushConstantType::TexCoordAnimPercent:
			pushConstants.values[pushConstants.count++] = values.texCoordAnimPercent;
			break;
		default:
			DebugCrash("Not implemented: " + std::to_string(static_cast<int>(type)));
		}
	}

	return pushConstants;
}
