#include <array>
#include <vector>

#include "gtest/gtest.h"

#include "Rendering/VulkanRenderBackend/VulkanPipelineUtils.h"

namespace
{
	using Ranges = std::vector<vk::PushConstantRange>;

	const vk::ShaderStageFlags VERTEX_STAGE = vk::ShaderStageFlagBits::eVertex;
	const vk::ShaderStageFlags FRAGMENT_STAGE = vk::ShaderStageFlagBits::eFragment;

	VulkanPipelineKey makeMaterialKey(VertexShaderType vertexShaderType, FragmentShaderType fragmentShaderType, bool depthRead,
		bool depthWrite, bool backFaceCulling)
	{
		const VulkanPipelineInitInfo initInfo = { vertexShaderType, fragmentShaderType, depthRead, depthWrite, backFaceCulling, false };
		return VulkanPipelineUtils::MakePipelineKey(initInfo);
	}
}

TEST(VulkanPipelineUtils, PushConstantRanges)
{
	using VulkanPipelineUtils::MakePipelineLayoutPushConstantRanges;
	EXPECT_EQ(MakePipelineLayoutPushConstantRanges(VertexShaderType::UI, FragmentShaderType::UiTexture),
		Ranges({ vk::PushConstantRange(VERTEX_STAGE, 0, 24) }));
	EXPECT_EQ(MakePipelineLayoutPushConstantRanges(VertexShaderType::Basic, FragmentShaderType::Opaque),
		Ranges({ vk::PushConstantRange(FRAGMENT_STAGE, 0, 4) }));
	EXPECT_EQ(MakePipelineLayoutPushConstantRanges(VertexShaderType::Basic, FragmentShaderType::OpaqueWithAlphaTestLayer),
		Ranges({ vk::PushConstantRange(FRAGMENT_STAGE, 0, 4) }));
	EXPECT_EQ(MakePipelineLayoutPushConstantRanges(VertexShaderType::Basic, FragmentShaderType::AlphaTestedWithVariableTexCoordVMin),
		Ranges({ vk::PushConstantRange(FRAGMENT_STAGE, 0, 8) }));
	EXPECT_EQ(MakePipelineLayoutPushConstantRanges(VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass),
		Ranges());
	EXPECT_EQ(MakePipelineLayoutPushConstantRanges(VertexShaderType::UI, FragmentShaderType::Opaque),
		Ranges({ vk::PushConstantRange(VERTEX_STAGE, 0, 24), vk::PushConstantRange(FRAGMENT_STAGE, 24, 4) }));

	// Over the required pipelines: two values for rows 9 and 10 (the tex-coord animated kinds), none for the
	// unlit mirror pass (17) and the UI's own for row 18, one value else.
	for (int i = 0; i < VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT; i++)
	{
		const VulkanPipelineInitInfo &row = VulkanPipelineUtils::RequiredPipelines[i];
		const Ranges ranges = MakePipelineLayoutPushConstantRanges(row.vertexShaderType, row.fragmentShaderType);
		if (i == 18)
		{
			EXPECT_EQ(ranges, Ranges({ vk::PushConstantRange(VERTEX_STAGE, 0, 24) }));
		}
		else if (i == 17)
		{
			EXPECT_EQ(ranges, Ranges()) << i;
		}
		else
		{
			const uint32_t byteCount = ((i == 9) || (i == 10)) ? 8 : 4;
			EXPECT_EQ(ranges, Ranges({ vk::PushConstantRange(FRAGMENT_STAGE, 0, byteCount) })) << i;
		}
	}
}

// Lit per mesh, every kind that lights its texel needs the mesh light percent; the kinds that move their
// texture coordinates take their percent second.
TEST(VulkanPipelineUtils, MaterialPushConstantTypes)
{
	using Type = VulkanMaterialPushConstantType;
	using Types = std::array<Type, 2>;
	const Types meshLight = { Type::MeshLightPercent, Type::None };
	const Types both = { Type::MeshLightPercent, Type::TexCoordAnimPercent };
	const Types none = { Type::None, Type::None };
	const Types expectedTypes[] =
	{
		meshLight, meshLight, meshLight, meshLight, meshLight, both, both, meshLight, meshLight, meshLight, meshLight, none, none
	};

	ASSERT_EQ(std::size(expectedTypes), static_cast<size_t>(RenderShaderUtils::FRAGMENT_SHADER_TYPE_COUNT));
	for (int i = 0; i < RenderShaderUtils::FRAGMENT_SHADER_TYPE_COUNT; i++)
	{
		EXPECT_EQ(VulkanPipelineUtils::GetMaterialPushConstantTypes(static_cast<FragmentShaderType>(i)), expectedTypes[i]) << i;
	}
}

TEST(VulkanPipelineUtils, KeysAndMaterialLookUps)
{
	EXPECT_EQ(VulkanPipelineUtils::MakePipelineKey(VulkanPipelineUtils::RequiredPipelines[3]), 0x01C4);
	EXPECT_EQ(VulkanPipelineUtils::MakePipelineKey(VulkanPipelineUtils::RequiredPipelines[18]), 0x0232);

	std::vector<VulkanPipeline> pipelines(VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT);
	for (int i = 0; i < VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT; i++)
	{
		pipelines[static_cast<size_t>(i)].key = VulkanPipelineUtils::MakePipelineKey(VulkanPipelineUtils::RequiredPipelines[i]);
	}

	// Every row has its own key.
	for (int i = 0; i < VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT; i++)
	{
		EXPECT_EQ(VulkanPipelineUtils::FindPipelineIndex(makeSpan(pipelines), pipelines[static_cast<size_t>(i)].key), i);
	}

	struct LookUpCase
	{
		VertexShaderType vertexShaderType;
		FragmentShaderType fragmentShaderType;
		bool depthRead, depthWrite, backFaceCulling;
		int expectedIndex;
	};

	const LookUpCase cases[] =
	{
		{ VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, true, 2 },
		{ VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, false, 1 },
		{ VertexShaderType::Basic, FragmentShaderType::Opaque, true, false, true, -1 }, // Depth read without write.
		{ VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass, true, true, true, 17 },
		{ VertexShaderType::UI, FragmentShaderType::UiTexture, false, false, false, -1 } // Materials never blend.
	};

	for (const LookUpCase &c : cases)
	{
		const VulkanPipelineKey key = makeMaterialKey(c.vertexShaderType, c.fragmentShaderType, c.depthRead, c.depthWrite,
			c.backFaceCulling);
		EXPECT_EQ(VulkanPipelineUtils::FindPipelineIndex(makeSpan(pipelines), key), c.expectedIndex) << key;
	}
}
