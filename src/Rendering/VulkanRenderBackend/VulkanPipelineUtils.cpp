#include <iterator>

#include "VulkanPipelineUtils.h"

#include "debug/Debug.h"

namespace
{
	constexpr vk::Format SCENE_COLOR_FORMAT = vk::Format::eR8Uint;
	constexpr vk::Format SCENE_DEPTH_FORMAT = vk::Format::eD32Sfloat;
	constexpr uint32_t UI_PUSH_CONSTANT_BYTE_COUNT = 6 * sizeof(float);
	constexpr uint32_t MATERIAL_PUSH_CONSTANT_BYTE_COUNT = sizeof(float); // Per value.
	constexpr char SHADER_ENTRY_POINT[] = "main";

	template<typename T, size_t N>
	Span<const T> makeArraySpan(const T (&values)[N])
	{
		return Span<const T>(values, static_cast<int>(N));
	}

	vk::Result createRenderPass(vk::Device device, Span<const vk::AttachmentDescription> attachments, const vk::SubpassDescription &subpass,
		Span<const vk::SubpassDependency> dependencies, vk::RenderPass *outRenderPass)
	{
		vk::RenderPassCreateInfo createInfo;
		createInfo.attachmentCount = static_cast<uint32_t>(attachments.getCount());
		createInfo.pAttachments = attachments.begin();
		createInfo.subpassCount = 1;
		createInfo.pSubpasses = &subpass;
		createInfo.dependencyCount = static_cast<uint32_t>(dependencies.getCount());
		createInfo.pDependencies = dependencies.begin();
		return device.createRenderPass(&createInfo, nullptr, outRenderPass);
	}

	vk::Result createFramebuffer(vk::Device device, Span<const vk::ImageView> attachments, const vk::Extent2D &extent,
		vk::RenderPass renderPass, vk::Framebuffer *outFramebuffer)
	{
		vk::FramebufferCreateInfo createInfo;
		createInfo.renderPass = renderPass;
		createInfo.attachmentCount = static_cast<uint32_t>(attachments.getCount());
		createInfo.pAttachments = attachments.begin();
		createInfo.width = extent.width;
		createInfo.height = extent.height;
		createInfo.layers = 1;
		return device.createFramebuffer(&createInfo, nullptr, outFramebuffer);
	}
}

VulkanPipelineKey VulkanPipelineUtils::MakePipelineKey(const VulkanPipelineInitInfo &initInfo)
{
	const int vertexShaderBits = static_cast<int>(initInfo.vertexShaderType) & 0x3;
	const int fragmentShaderBits = static_cast<int>(initInfo.fragmentShaderType) & 0xF;
	const int key = vertexShaderBits | (fragmentShaderBits << 2) | (initInfo.depthRead ? (1 << 6) : 0) |
		(initInfo.depthWrite ? (1 << 7) : 0) | (initInfo.backFaceCulling ? (1 << 8) : 0) | (initInfo.alphaBlend ? (1 << 9) : 0);
	return static_cast<VulkanPipelineKey>(key);
}

int VulkanPipelineUtils::FindPipelineIndex(Span<const VulkanPipeline> pipelines, VulkanPipelineKey key)
{
	for (int i = 0; i < pipelines.getCount(); i++)
	{
		if (pipelines[i].key == key)
		{
			return i;
		}
	}

	return -1;
}

std::array<VulkanMaterialPushConstantType, 2> VulkanPipelineUtils::GetMaterialPushConstantTypes(FragmentShaderType fragmentShaderType)
{
	using Type = VulkanMaterialPushConstantType;
	switch (fragmentShaderType)
	{
	case FragmentShaderType::AlphaTestedWithVariableTexCoordUMin:
	case FragmentShaderType::AlphaTestedWithVariableTexCoordVMin:
		return { Type::MeshLightPercent, Type::TexCoordAnimPercent };
	case FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass: // Unlit.
	case FragmentShaderType::UiTexture:
		return { Type::None, Type::None };
	default:
		return { Type::MeshLightPercent, Type::None };
	}
}

std::vector<vk::PushConstantRange> VulkanPipelineUtils::MakePipelineLayoutPushConstantRanges(VertexShaderType vertexShaderType,
	FragmentShaderType fragmentShaderType)
{
	std::vector<vk::PushConstantRange> ranges;
	uint32_t offset = 0;
	if (vertexShaderType == VertexShaderType::UI)
	{
		ranges.emplace_back(vk::ShaderStageFlagBits::eVertex, offset, UI_PUSH_CONSTANT_BYTE_COUNT);
		offset += UI_PUSH_CONSTANT_BYTE_COUNT;
	}

	uint32_t materialByteCount = 0;
	for (const VulkanMaterialPushConstantType type : VulkanPipelineUtils::GetMaterialPushConstantTypes(fragmentShaderType))
	{
		materialByteCount += (type != VulkanMaterialPushConstantType::None) ? MATERIAL_PUSH_CONSTANT_BYTE_COUNT : 0;
	}

	if (materialByteCount > 0)
	{
		ranges.emplace_back(vk::ShaderStageFlagBits::eFragment, offset, materialByteCount);
	}

	return ranges;
}

bool VulkanPipelineUtils::TryCreateSceneRenderPass(vk::Device device, vk::RenderPass *outRenderPass)
{
	const vk::AttachmentDescription attachments[] =
	{
		vk::AttachmentDescription(vk::AttachmentDescriptionFlags(), SCENE_COLOR_FORMAT, vk::SampleCountFlagBits::e1,
			vk::AttachmentLoadOp::eLoad, vk::AttachmentStoreOp::eStore, vk::AttachmentLoadOp::eDontCare, vk::AttachmentStoreOp::eDontCare,
			vk::ImageLayout::eColorAttachmentOptimal, vk::ImageLayout::eColorAttachmentOptimal),
		vk::AttachmentDescription(vk::AttachmentDescriptionFlags(), SCENE_DEPTH_FORMAT, vk::SampleCountFlagBits::e1,
			vk::AttachmentLoadOp::eLoad, vk::AttachmentStoreOp::eStore, vk::AttachmentLoadOp::eDontCare, vk::AttachmentStoreOp::eDontCare,
			vk::ImageLayout::eDepthStencilAttachmentOptimal, vk::ImageLayout::eDepthStencilAttachmentOptimal)
	};

	const vk::AttachmentReference colorReference(0, vk::ImageLayout::eColorAttachmentOptimal);
	const vk::AttachmentReference depthReference(1, vk::ImageLayout::eDepthStencilAttachmentOptimal);
	vk::SubpassDescription subpass;
	subpass.pipelineBindPoint = vk::PipelineBindPoint::eGraphics;
	subpass.colorAttachmentCount = 1;
	subpass.pColorAttachments = &colorReference;
	subpass.pDepthStencilAttachment = &depthReference;

	// Both attachments are loaded, so a pass reads what the last pass (or a clear) wrote as well as writing over
	// it, and the depth buffer is reached by early and late fragment tests alike. Passes end with the colour
	// buffer sampled by the next pass's shaders or by the conversion.
	const vk::PipelineStageFlags attachmentStages = vk::PipelineStageFlagBits::eColorAttachmentOutput |
		vk::PipelineStageFlagBits::eEarlyFragmentTests | vk::PipelineStageFlagBits::eLateFragmentTests;
	const vk::AccessFlags attachmentWrites = vk::AccessFlagBits::eColorAttachmentWrite | vk::AccessFlagBits::eDepthStencilAttachmentWrite;
	const vk::AccessFlags attachmentAccesses = attachmentWrites | vk::AccessFlagBits::eColorAttachmentRead |
		vk::AccessFlagBits::eDepthStencilAttachmentRead;
	const vk::SubpassDependency dependencies[] =
	{
		vk::SubpassDependency(VK_SUBPASS_EXTERNAL, 0, attachmentStages, attachmentStages, attachmentWrites, attachmentAccesses),
		vk::SubpassDependency(0, VK_SUBPASS_EXTERNAL, attachmentStages, attachmentStages | vk::PipelineStageFlagBits::eFragmentShader,
			attachmentWrites, attachmentAccesses | vk::AccessFlagBits::eShaderRead)
	};

	vk::RenderPass renderPass;
	const vk::Result result = createRenderPass(device, makeArraySpan(attachments), subpass, makeArraySpan(dependencies), &renderPass);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create scene render pass (%d).", static_cast<int>(result));
		return false;
	}

	*outRenderPass = renderPass;
	return true;
}

bool VulkanPipelineUtils::TryCreateUiRenderPass(vk::Device device, vk::Format swapchainImageFormat, vk::RenderPass *outRenderPass,
	vk::ImageLayout finalLayout)
{
	const vk::AttachmentDescription attachment(vk::AttachmentDescriptionFlags(), swapchainImageFormat, vk::SampleCountFlagBits::e1,
		vk::AttachmentLoadOp::eDontCare, vk::AttachmentStoreOp::eStore, vk::AttachmentLoadOp::eDontCare, vk::AttachmentStoreOp::eDontCare,
		vk::ImageLayout::eUndefined, finalLayout);

	const vk::AttachmentReference colorReference(0, vk::ImageLayout::eColorAttachmentOptimal);
	vk::SubpassDescription subpass;
	subpass.pipelineBindPoint = vk::PipelineBindPoint::eGraphics;
	subpass.colorAttachmentCount = 1;
	subpass.pColorAttachments = &colorReference;

	// The acquired image's semaphore is waited on at colour attachment output: the layout transition at the
	// start of the pass must wait there too, or it could run before the presentation engine lets go of the image.
	const vk::SubpassDependency dependency(VK_SUBPASS_EXTERNAL, 0, vk::PipelineStageFlagBits::eColorAttachmentOutput,
		vk::PipelineStageFlagBits::eColorAttachmentOutput, vk::AccessFlags(),
		vk::AccessFlagBits::eColorAttachmentRead | vk::AccessFlagBits::eColorAttachmentWrite);

	vk::RenderPass renderPass;
	const vk::Result result = createRenderPass(device, Span<const vk::AttachmentDescription>(&attachment, 1), subpass,
		Span<const vk::SubpassDependency>(&dependency, 1), &renderPass);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create UI render pass (%d).", static_cast<int>(result));
		return false;
	}

	*outRenderPass = renderPass;
	return true;
}

bool VulkanPipelineUtils::TryCreateSceneFramebuffer(vk::Device device, vk::ImageView colorImageView, vk::ImageView depthImageView,
	const vk::Extent2D &extent, vk::RenderPass renderPass, vk::Framebuffer *outFramebuffer)
{
	const vk::ImageView attachments[] = { colorImageView, depthImageView };
	vk::Framebuffer framebuffer;
	const vk::Result result = createFramebuffer(device, makeArraySpan(attachments), extent, renderPass, &framebuffer);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create scene framebuffer (%d).", static_cast<int>(result));
		return false;
	}

	*outFramebuffer = framebuffer;
	return true;
}

bool VulkanPipelineUtils::TryCreateUiFramebuffer(vk::Device device, vk::ImageView imageView, const vk::Extent2D &extent,
	vk::RenderPass renderPass, vk::Framebuffer *outFramebuffer)
{
	vk::Framebuffer framebuffer;
	const vk::Result result = createFramebuffer(device, Span<const vk::ImageView>(&imageView, 1), extent, renderPass, &framebuffer);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create UI framebuffer (%d).", static_cast<int>(result));
		return false;
	}

	*outFramebuffer = framebuffer;
	return true;
}

bool VulkanPipelineUtils::TryCreateDescriptorPool(vk::Device device, Span<const vk::DescriptorPoolSize> poolSizes, int maxDescriptorSets,
	bool allowFreeDescriptorSet, vk::DescriptorPool *outPool)
{
	vk::DescriptorPoolCreateInfo createInfo;
	if (allowFreeDescriptorSet)
	{
		createInfo.flags = vk::DescriptorPoolCreateFlagBits::eFreeDescriptorSet;
	}

	createInfo.maxSets = static_cast<uint32_t>(maxDescriptorSets);
	createInfo.poolSizeCount = static_cast<uint32_t>(poolSizes.getCount());
	createInfo.pPoolSizes = poolSizes.begin();

	vk::DescriptorPool pool;
	const vk::Result result = device.createDescriptorPool(&createInfo, nullptr, &pool);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::DescriptorPool with %d pool sizes and %d max descriptor sets (%d).", poolSizes.getCount(),
			maxDescriptorSets, static_cast<int>(result));
		return false;
	}

	*outPool = pool;
	return true;
}

bool VulkanPipelineUtils::TryCreateDescriptorSetLayout(vk::Device device, Span<const vk::DescriptorSetLayoutBinding> bindings,
	vk::DescriptorSetLayout *outLayout)
{
	vk::DescriptorSetLayoutCreateInfo createInfo;
	createInfo.bindingCount = static_cast<uint32_t>(bindings.getCount());
	createInfo.pBindings = bindings.begin();

	vk::DescriptorSetLayout layout;
	const vk::Result result = device.createDescriptorSetLayout(&createInfo, nullptr, &layout);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::DescriptorSetLayout (%d).", static_cast<int>(result));
		return false;
	}

	*outLayout = layout;
	return true;
}

bool VulkanPipelineUtils::TryCreateDescriptorSet(vk::Device device, vk::DescriptorSetLayout layout, vk::DescriptorPool pool,
	vk::DescriptorSet *outSet)
{
	vk::DescriptorSetAllocateInfo allocateInfo;
	allocateInfo.descriptorPool = pool;
	allocateInfo.descriptorSetCount = 1;
	allocateInfo.pSetLayouts = &layout;

	vk::DescriptorSet descriptorSet;
	const vk::Result result = device.allocateDescriptorSets(&allocateInfo, &descriptorSet);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't allocate descriptor set (%d).", static_cast<int>(result));
		return false;
	}

	*outSet = descriptorSet;
	return true;
}

bool VulkanPipelineUtils::TryCreatePipelineLayout(vk::Device device, Span<const vk::DescriptorSetLayout> setLayouts,
	Span<const vk::PushConstantRange> pushConstantRanges, vk::PipelineLayout *outLayout)
{
	vk::PipelineLayoutCreateInfo createInfo;
	createInfo.setLayoutCount = static_cast<uint32_t>(setLayouts.getCount());
	createInfo.pSetLayouts = setLayouts.begin();
	createInfo.pushConstantRangeCount = static_cast<uint32_t>(pushConstantRanges.getCount());
	createInfo.pPushConstantRanges = (pushConstantRanges.getCount() > 0) ? pushConstantRanges.begin() : nullptr;

	vk::PipelineLayout layout;
	const vk::Result result = device.createPipelineLayout(&createInfo, nullptr, &layout);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create device vk::PipelineLayout with %d descriptor set layouts (%d).", setLayouts.getCount(),
			static_cast<int>(result));
		return false;
	}

	*outLayout = layout;
	return true;
}

bool VulkanPipelineUtils::TryCreateGraphicsPipeline(vk::Device device, vk::ShaderModule vertexModule, vk::ShaderModule fragmentModule,
	int positionComponentsPerVertex, bool depthRead, bool depthWrite, bool backFaceCulling, bool alphaBlend, vk::PipelineLayout layout,
	vk::RenderPass renderPass, vk::Pipeline *outPipeline)
{
	const vk::PipelineShaderStageCreateInfo stages[] =
	{
		vk::PipelineShaderStageCreateInfo(vk::PipelineShaderStageCreateFlags(), vk::ShaderStageFlagBits::eVertex, vertexModule,
			SHADER_ENTRY_POINT),
		vk::PipelineShaderStageCreateInfo(vk::PipelineShaderStageCreateFlags(), vk::ShaderStageFlagBits::eFragment, fragmentModule,
			SHADER_ENTRY_POINT)
	};

	const vk::VertexInputBindingDescription vertexBindings[] =
	{
		vk::VertexInputBindingDescription(0, static_cast<uint32_t>(positionComponentsPerVertex * sizeof(float)),
			vk::VertexInputRate::eVertex),
		vk::VertexInputBindingDescription(1, 2 * sizeof(float), vk::VertexInputRate::eVertex)
	};

	const vk::Format positionFormat = (positionComponentsPerVertex == 3) ? vk::Format::eR32G32B32Sfloat : vk::Format::eR32G32Sfloat;
	const vk::VertexInputAttributeDescription vertexAttributes[] =
	{
		vk::VertexInputAttributeDescription(0, 0, positionFormat, 0),
		vk::VertexInputAttributeDescription(1, 1, vk::Format::eR32G32Sfloat, 0)
	};

	vk::PipelineVertexInputStateCreateInfo vertexInputState;
	vertexInputState.vertexBindingDescriptionCount = static_cast<uint32_t>(std::size(vertexBindings));
	vertexInputState.pVertexBindingDescriptions = vertexBindings;
	vertexInputState.vertexAttributeDescriptionCount = static_cast<uint32_t>(std::size(vertexAttributes));
	vertexInputState.pVertexAttributeDescriptions = vertexAttributes;

	vk::PipelineInputAssemblyStateCreateInfo inputAssemblyState;
	inputAssemblyState.topology = vk::PrimitiveTopology::eTriangleList;
	inputAssemblyState.primitiveRestartEnable = VK_FALSE;

	// Viewport and scissor are set while drawing, so a resize never rebuilds a pipeline.
	vk::PipelineViewportStateCreateInfo viewportState;
	viewportState.viewportCount = 1;
	viewportState.scissorCount = 1;

	vk::PipelineRasterizationStateCreateInfo rasterizationState;
	rasterizationState.depthClampEnable = VK_FALSE;
	rasterizationState.rasterizerDiscardEnable = VK_FALSE;
	rasterizationState.polygonMode = vk::PolygonMode::eFill;
	rasterizationState.cullMode = backFaceCulling ? vk::CullModeFlagBits::eBack : vk::CullModeFlagBits::eNone;
	rasterizationState.frontFace = vk::FrontFace::eCounterClockwise;
	rasterizationState.depthBiasEnable = VK_FALSE;
	rasterizationState.lineWidth = 1.0f;

	vk::PipelineMultisampleStateCreateInfo multisampleState;
	multisampleState.rasterizationSamples = vk::SampleCountFlagBits::e1;

	vk::PipelineDepthStencilStateCreateInfo depthStencilState;
	depthStencilState.depthTestEnable = depthRead ? VK_TRUE : VK_FALSE;
	depthStencilState.depthWriteEnable = depthWrite ? VK_TRUE : VK_FALSE;
	depthStencilState.depthCompareOp = depthRead ? vk::CompareOp::eLess : vk::CompareOp::eNever;
	depthStencilState.depthBoundsTestEnable = VK_FALSE;
	depthStencilState.stencilTestEnable = VK_FALSE;
	depthStencilState.minDepthBounds = 0.0f;
	depthStencilState.maxDepthBounds = 1.0f;

	vk::PipelineColorBlendAttachmentState colorBlendAttachment;
	colorBlendAttachment.colorWriteMask = vk::ColorComponentFlagBits::eR | vk::ColorComponentFlagBits::eG | vk::ColorComponentFlagBits::eB |
		vk::ColorComponentFlagBits::eA;
	if (alphaBlend)
	{
		colorBlendAttachment.blendEnable = VK_TRUE;
		colorBlendAttachment.srcColorBlendFactor = vk::BlendFactor::eSrcAlpha;
		colorBlendAttachment.dstColorBlendFactor = vk::BlendFactor::eOneMinusSrcAlpha;
		colorBlendAttachment.colorBlendOp = vk::BlendOp::eAdd;
		colorBlendAttachment.srcAlphaBlendFactor = vk::BlendFactor::eOne;
		colorBlendAttachment.dstAlphaBlendFactor = vk::BlendFactor::eZero;
		colorBlendAttachment.alphaBlendOp = vk::BlendOp::eAdd;
	}

	vk::PipelineColorBlendStateCreateInfo colorBlendState;
	colorBlendState.logicOpEnable = VK_FALSE;
	colorBlendState.attachmentCount = 1;
	colorBlendState.pAttachments = &colorBlendAttachment;

	const vk::DynamicState dynamicStates[] = { vk::DynamicState::eViewport, vk::DynamicState::eScissor };
	vk::PipelineDynamicStateCreateInfo dynamicState;
	dynamicState.dynamicStateCount = static_cast<uint32_t>(std::size(dynamicStates));
	dynamicState.pDynamicStates = dynamicStates;

	vk::GraphicsPipelineCreateInfo createInfo;
	createInfo.stageCount = static_cast<uint32_t>(std::size(stages));
	createInfo.pStages = stages;
	createInfo.pVertexInputState = &vertexInputState;
	createInfo.pInputAssemblyState = &inputAssemblyState;
	createInfo.pViewportState = &viewportState;
	createInfo.pRasterizationState = &rasterizationState;
	createInfo.pMultisampleState = &multisampleState;
	createInfo.pDepthStencilState = &depthStencilState;
	createInfo.pColorBlendState = &colorBlendState;
	createInfo.pDynamicState = &dynamicState;
	createInfo.layout = layout;
	createInfo.renderPass = renderPass;
	createInfo.subpass = 0;

	vk::Pipeline pipeline;
	const vk::Result result = device.createGraphicsPipelines(vk::PipelineCache(), 1, &createInfo, nullptr, &pipeline);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create graphics pipeline (%d).", static_cast<int>(result));
		return false;
	}

	*outPipeline = pipeline;
	return true;
}

bool VulkanPipelineUtils::TryCreateComputePipeline(vk::Device device, vk::ShaderModule computeModule, vk::PipelineLayout layout,
	vk::Pipeline *outPipeline)
{
	vk::ComputePipelineCreateInfo createInfo;
	createInfo.stage = vk::PipelineShaderStageCreateInfo(vk::PipelineShaderStageCreateFlags(), vk::ShaderStageFlagBits::eCompute,
		computeModule, SHADER_ENTRY_POINT);
	createInfo.layout = layout;

	vk::Pipeline pipeline;
	const vk::Result result = device.createComputePipelines(vk::PipelineCache(), 1, &createInfo, nullptr, &pipeline);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create compute pipeline (%d).", static_cast<int>(result));
		return false;
	}

	*outPipeline = pipeline;
	return true;
}
