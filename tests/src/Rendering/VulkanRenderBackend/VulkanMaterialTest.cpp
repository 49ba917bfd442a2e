#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "../RenderingTestUtils.h"

#include "Rendering/VulkanRenderBackend/VulkanMaterial.h"

using RenderingTest::escapeRegex;
using testing::ElementsAre;
using Type = VulkanMaterialPushConstantType;

namespace
{
	std::vector<float> pushValues(Type first, Type second, const VulkanMaterialInstance *instance)
	{
		VulkanMaterial material;
		material.pushConstantTypes[0] = first;
		material.pushConstantTypes[1] = second;
		const VulkanMaterial::PushConstants pushConstants = material.makePushConstants(instance);
		return std::vector<float>(pushConstants.values, pushConstants.values + pushConstants.count);
	}
}

TEST(VulkanMaterial, PushConstantsInPushOrder)
{
	VulkanMaterialInstance instance;
	instance.meshLightPercent = 0.25f;
	instance.texCoordAnimPercent = 0.75f;
	EXPECT_THAT(pushValues(Type::TexCoordAnimPercent, Type::None, &instance), ElementsAre(0.75f));
	EXPECT_THAT(pushValues(Type::MeshLightPercent, Type::None, &instance), ElementsAre(0.25f));
	EXPECT_THAT(pushValues(Type::None, Type::None, &instance), ElementsAre());
	EXPECT_THAT(pushValues(Type::MeshLightPercent, Type::None, nullptr), ElementsAre(0.0f));

	// A second value goes after the first, or first when nothing comes before it.
	EXPECT_THAT(pushValues(Type::None, Type::TexCoordAnimPercent, &instance), ElementsAre(0.75f));
	EXPECT_THAT(pushValues(Type::MeshLightPercent, Type::TexCoordAnimPercent, &instance), ElementsAre(0.25f, 0.75f));
}

TEST(VulkanMaterialDeathTest, UnknownPushConstantTypeIsFatal)
{
	VulkanMaterialInstance instance;
	EXPECT_DEATH(pushValues(static_cast<Type>(7), Type::None, &instance), escapeRegex("Error: Not implemented: 7\n"));
}
