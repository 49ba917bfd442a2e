#ifndef VULKAN_PIPELINE_UTILS_H
#define VULKAN_PIPELINE_UTILS_H

#include <array>
#include <vector>

#include "VulkanApi.h"
#include "VulkanMaterialPushConstantType.h"
#include "VulkanPipeline.h"
#include "VulkanPipelineInitInfo.h"
#include "VulkanPipelineKey.h"
#include "Rendering/RenderShaderUtils.h"

#include "utilities/Span.h"

// The Vulkan backend's fixed drawing machinery: render passes, framebuffers, descriptor pools, layouts and sets,
// and the pipelines built once at start-up from the table of required pipelines. The Try functions write their
// output only on success and log one error line with the Vulkan result otherwise; none of them throws.
namespace VulkanPipelineUtils
{
	constexpr int REQUIRED_PIPELINE_COUNT = 19;
	constexpr int UI_PIPELINE_INDEX = 18; // Its layout also serves the conversion pipeline.

	// Every state combination that a material or the UI draws with. Only the UI row blends.
	inline constexpr std::array<VulkanPipelineInitInfo, REQUIRED_PIPELINE_COUNT> RequiredPipelines =
	{ {
		{ VertexShaderType::Basic, FragmentShaderType::Opaque, false, false, false, false },
		{ VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, false, false },
		{ VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::OpaqueWithAlphaTestLayer, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::OpaqueScreenSpaceAnimation, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTested, false, false, false, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTested, true, true, false, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTested, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTestedWithVariableTexCoordUMin, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTestedWithVariableTexCoordVMin, true, true, true, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTestedWithLightLevelOpacity, false, false, false, false },
		{ VertexShaderType::Basic, FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit, false, false, false, false },
		{ VertexShaderType::Entity, FragmentShaderType::AlphaTested, true, true, true, false },
		{ VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithPaletteIndexLookup, true, true, true, false },
		{ VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithLightLevelOpacity, true, true, true, false },
		{ VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass, true, true, true, false },
		{ VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass, true, true, true, false },
		{ VertexShaderType::UI, FragmentShaderType::UiTexture, false, false, false, true }
	} };

	VulkanPipelineKey MakePipelineKey(const VulkanPipelineInitInfo &initInfo);

	// The index of the first pipeline with the key, or -1.
	int FindPipelineIndex(Span<const VulkanPipeline> pipelines, VulkanPipelineKey key);

	// The material instance values a fragment shader kind takes as 4-byte push constants, in push order: the mesh
	// light percent in every kind that lights its texel (lit per mesh it needs it, whichever kind), then the
	// tex-coord anim percent in the kinds that move their texture coordinates. None fills the rest.
	std::array<VulkanMaterialPushConstantType, 2> GetMaterialPushConstantTypes(FragmentShaderType fragmentShaderType);

	// The UI vertex shader's 24 bytes (rectangle and target size), then 4 bytes for each material instance value
	// the fragment shader takes.
	std::vector<vk::PushConstantRange> MakePipelineLayoutPushConstantRanges(VertexShaderType vertexShaderType,
		FragmentShaderType fragmentShaderType);

	// The scene pass over a palette-index colour buffer and the depth buffer: both loaded and stored, kept in
	// their attachment layouts, so that consecutive passes draw on what the last one left.
	bool TryCreateSceneRenderPass(vk::Device device, vk::RenderPass *outRenderPass);

	// The pass over a swapchain image: its old contents are dropped, and it ends ready to present. A pass for an
	// image of the same format that is read back instead ends in another layout; the two are compatible.
	bool TryCreateUiRenderPass(vk::Device device, vk::Format swapchainImageFormat, vk::RenderPass *outRenderPass,
		vk::ImageLayout finalLayout = vk::ImageLayout::ePresentSrcKHR);

	bool TryCreateSceneFramebuffer(vk::Device device, vk::ImageView colorImageView, vk::ImageView depthImageView,
		const vk::Extent2D &extent, vk::RenderPass renderPass, vk::Framebuffer *outFramebuffer);
	bool TryCreateUiFramebuffer(vk::Device device, vk::ImageView imageView, const vk::Extent2D &extent, vk::RenderPass renderPass,
		vk::Framebuffer *outFramebuffer);

	bool TryCreateDescriptorPool(vk::Device device, Span<const vk::DescriptorPoolSize> poolSizes, int maxDescriptorSets,
		bool allowFreeDescriptorSet, vk::DescriptorPool *outPool);
	bool TryCreateDescriptorSetLayout(vk::Device device, Span<const vk::DescriptorSetLayoutBinding> bindings,
		vk::DescriptorSetLayout *outLayout);
	bool TryCreateDescriptorSet(vk::Device device, vk::DescriptorSetLayout layout, vk::DescriptorPool pool, vk::DescriptorSet *outSet);

	bool TryCreatePipelineLayout(vk::Device device, Span<const vk::DescriptorSetLayout> setLayouts,
		Span<const vk::PushConstantRange> pushConstantRanges, vk::PipelineLayout *outLayout);

	// Positions (2 or 3 floats) at binding 0 and texture coordinates at binding 1; triangle lists; viewport and
	// scissor set per draw; depth tested with LESS when read.
	bool TryCreateGraphicsPipeline(vk::Device device, vk::ShaderModule vertexModule, vk::ShaderModule fragmentModule,
		int positionComponentsPerVertex, bool depthRead, bool depthWrite, bool backFaceCulling, bool alphaBlend, vk::PipelineLayout layout,
		vk::RenderPass renderPass, vk::Pipeline *outPipeline);
	bool TryCreateComputePipeline(vk::Device device, vk::ShaderModule computeModule, vk::PipelineLayout layout, vk::Pipeline *outPipeline);
}

#endif
