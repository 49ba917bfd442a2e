#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "LavapipeBackendFixture.h"
#include "VulkanCallFaults.h"
#include "VulkanTestUtils.h"
#include "../RenderingTestUtils.h"

#include "Rendering/RenderMaterialKey.h"
#include "Rendering/VulkanRenderBackend/VulkanMemoryUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanPipelineUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanSetupUtils.h"

using RenderingTest::captureStderr;
using testing::ElementsAre;
using VulkanTest::getLogMessages;

namespace
{
	using Bytes = std::vector<std::byte>;

	constexpr int READBACK_HEAP_BYTE_COUNT = 1048576;

	// Bytes that differ from their neighbours and from one resource to the next.
	Bytes makePattern(int byteCount, int seed)
	{
		Bytes bytes(static_cast<size_t>(byteCount));
		for (int i = 0; i < byteCount; i++)
		{
			bytes[static_cast<size_t>(i)] = static_cast<std::byte>((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
		}

		return bytes;
	}

	void writeBytes(Span<std::byte> destination, const Bytes &bytes)
	{
		ASSERT_EQ(destination.getCount(), static_cast<int>(bytes.size()));
		std::memcpy(destination.begin(), bytes.data(), bytes.size());
	}

	// A device-local buffer, or a texture image, to read back after the queued uploads.
	struct ReadbackSource
	{
		vk::Buffer buffer;
		vk::Image image;
		int width = 0;
		int height = 0;
		int byteCount = 0;

		static ReadbackSource fromBuffer(const VulkanBuffer &buffer)
		{
			ReadbackSource source;
			source.buffer = buffer.deviceLocalBuffer;
			source.byteCount = buffer.stagingHostMappedBytes.getCount();
			return source;
		}

		static ReadbackSource fromTexture(const VulkanTexture &texture)
		{
			ReadbackSource source;
			source.image = texture.image;
			source.width = texture.width;
			source.height = texture.height;
			source.byteCount = static_cast<int>(texture.getByteCount());
			return source;
		}
	};

	std::vector<float> getPushValues(const VulkanMaterial &material, const VulkanMaterialInstance *instance)
	{
		const VulkanMaterial::PushConstants pushConstants = material.makePushConstants(instance);
		return std::vector<float>(pushConstants.values, pushConstants.values + pushConstants.count);
	}

	class VulkanResourcesOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		vk::CommandPool commandPool;
		vk::CommandBuffer commandBuffer;
		VulkanHeapManager readbackHeapManager;

		void SetUp() override
		{
			LavapipeBackendFixture::SetUp();
			const vk::Device device = getDevice();
			ASSERT_TRUE(VulkanSetupUtils::TryCreateCommandPool(device, getQueueFamilyIndex(), &this->commandPool));
			ASSERT_TRUE(VulkanSetupUtils::TryCreateCommandBuffer(device, this->commandPool, &this->commandBuffer));
			ASSERT_TRUE(this->readbackHeapManager.initBufferManager(device, READBACK_HEAP_BYTE_COUNT, vk::BufferUsageFlagBits::eTransferDst,
				true, getPhysicalDevice()));
		}

		void TearDown() override
		{
			VulkanCallFaults::reset();
			const vk::Device device = getDevice();
			if (device)
			{
				this->readbackHeapManager.freeAllocations();
				if (this->commandPool)
				{
					device.destroyCommandPool(this->commandPool); // Frees its command buffer.
				}
			}

			LavapipeBackendFixture::TearDown();
		}

		// A frame without draws: its uploads are recorded and submitted, and once it has completed the queued
		// frees run. The log of the frees.
		std::string endFrame()
		{
			EXPECT_TRUE(this->uploadAndReadBack({}).empty());
			return captureStderr([]() { backend->runFreeCommands(); });
		}

		// Records the queued uploads into a command buffer of the test's own, as a frame records them before its
		// draws, then copies each source into host-visible memory; the contents each source has for the GPU.
		std::vector<Bytes> uploadAndReadBack(const std::vector<ReadbackSource> &sources)
		{
			const vk::Device device = getDevice();
			std::vector<vk::Buffer> readbackBuffers;
			std::vector<Span<std::byte>> readbackBytes;
			for (const ReadbackSource &source : sources)
			{
				vk::Buffer buffer;
				Span<std::byte> bytes;
				if (!VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(device, source.byteCount, vk::BufferUsageFlagBits::eTransferDst,
					getQueueFamilyIndex(), this->readbackHeapManager, &buffer, &bytes))
				{
					ADD_FAILURE() << "No read-back buffer of " << source.byteCount << " bytes.";
					return {};
				}

				readbackBuffers.emplace_back(buffer);
				readbackBytes.emplace_back(bytes);
			}

			const vk::CommandBuffer commands = this->commandBuffer;
			const vk::CommandBufferBeginInfo beginInfo(vk::CommandBufferUsageFlagBits::eOneTimeSubmit);
			EXPECT_EQ(commands.begin(&beginInfo), vk::Result::eSuccess);
			backend->recordUploads(commands);

			// The uploads end in barriers towards the shaders; the read-back copies wait for the uploads' copies.
			const vk::MemoryBarrier transferBarrier(vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eTransferRead);
			commands.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eTransfer, vk::DependencyFlags(), 1,
				&transferBarrier, 0, nullptr, 0, nullptr);
			const vk::ImageSubresourceRange colorRange(vk::ImageAspectFlagBits::eColor, 0, 1, 0, 1);
			for (size_t i = 0; i < sources.size(); i++)
			{
				const ReadbackSource &source = sources[i];
				if (source.buffer)
				{
					const vk::BufferCopy region(0, 0, static_cast<vk::DeviceSize>(source.byteCount));
					commands.copyBuffer(source.buffer, readbackBuffers[i], 1, &region);
					continue;
				}

				const vk::ImageMemoryBarrier toTransfer(vk::AccessFlagBits::eShaderRead, vk::AccessFlagBits::eTransferRead,
					vk::ImageLayout::eShaderReadOnlyOptimal, vk::ImageLayout::eTransferSrcOptimal, VK_QUEUE_FAMILY_IGNORED,
					VK_QUEUE_FAMILY_IGNORED, source.image, colorRange);
				commands.pipelineBarrier(vk::PipelineStageFlagBits::eFragmentShader, vk::PipelineStageFlagBits::eTransfer,
					vk::DependencyFlags(), 0, nullptr, 0, nullptr, 1, &toTransfer);

				vk::BufferImageCopy region;
				region.imageSubresource = vk::ImageSubresourceLayers(vk::ImageAspectFlagBits::eColor, 0, 0, 1);
				region.imageExtent = vk::Extent3D(static_cast<uint32_t>(source.width), static_cast<uint32_t>(source.height), 1);
				commands.copyImageToBuffer(source.image, vk::ImageLayout::eTransferSrcOptimal, readbackBuffers[i], 1, &region);

				// Back where the shaders expect it.
				const vk::ImageMemoryBarrier toShader(vk::AccessFlagBits::eTransferRead, vk::AccessFlagBits::eShaderRead,
					vk::ImageLayout::eTransferSrcOptimal, vk::ImageLayout::eShaderReadOnlyOptimal, VK_QUEUE_FAMILY_IGNORED,
					VK_QUEUE_FAMILY_IGNORED, source.image, colorRange);
				commands.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eFragmentShader,
					vk::DependencyFlags(), 0, nullptr, 0, nullptr, 1, &toShader);
			}

			const vk::MemoryBarrier hostBarrier(vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eHostRead);
			commands.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eHost, vk::DependencyFlags(), 1,
				&hostBarrier, 0, nullptr, 0, nullptr);
			EXPECT_EQ(commands.end(), vk::Result::eSuccess);

			const vk::Queue queue = device.getQueue(getQueueFamilyIndex(), 0);
			vk::SubmitInfo submitInfo;
			submitInfo.commandBufferCount = 1;
			submitInfo.pCommandBuffers = &commands;
			EXPECT_EQ(queue.submit(1, &submitInfo, vk::Fence()), vk::Result::eSuccess);
			EXPECT_EQ(queue.waitIdle(), vk::Result::eSuccess);
			EXPECT_EQ(device.resetCommandPool(this->commandPool, vk::CommandPoolResetFlags()), vk::Result::eSuccess);

			std::vector<Bytes> contents;
			for (size_t i = 0; i < sources.size(); i++)
			{
				contents.emplace_back(readbackBytes[i].begin(), readbackBytes[i].end());
				this->readbackHeapManager.freeBufferMapping(readbackBuffers[i]);
				device.destroyBuffer(readbackBuffers[i]);
			}

			return contents;
		}
	};
}

// What the CPU writes through a lock is what the GPU has after the next frame's uploads: buffers of each kind,
// a palette-index texture (rows of an odd width, tightly packed), a true-colour one and a UI texture. A later
// lock of one uniform element copies that element only.
TEST_F(VulkanResourcesOnLavapipe, LockedContentsReachTheDeviceExactly)
{
	const int positionBufferID = backend->createVertexPositionBuffer(5, 3, 4);
	const int attributeBufferID = backend->createVertexAttributeBuffer(5, 2, 4);
	const int indexBufferID = backend->createIndexBuffer(6, 4);
	const int uniformBufferID = backend->createUniformBuffer(3, 64, 16);
	const int paletteIndexTextureID = backend->createObjectTexture(7, 3, 1);
	const int trueColorTextureID = backend->createObjectTexture(256, 1, 4);
	const int uiTextureID = backend->createUiTexture(5, 4);
	for (const int id : { positionBufferID, attributeBufferID, indexBufferID, uniformBufferID, paletteIndexTextureID, trueColorTextureID,
		uiTextureID })
	{
		ASSERT_GE(id, 0);
	}

	const LockedBuffer positions = backend->lockVertexPositionBuffer(positionBufferID);
	EXPECT_EQ(positions.getFloats().getCount(), 15);
	EXPECT_EQ(positions.elementCount, 5);
	const LockedBuffer attributes = backend->lockVertexAttributeBuffer(attributeBufferID);
	EXPECT_EQ(attributes.getFloats().getCount(), 10);
	const LockedBuffer indices = backend->lockIndexBuffer(indexBufferID);
	EXPECT_EQ(indices.getInts().getCount(), 6);
	const LockedBuffer uniforms = backend->lockUniformBuffer(uniformBufferID);
	EXPECT_EQ(uniforms.bytes.getCount(), 3 * uniforms.bytesPerStride);
	const LockedTexture paletteIndexTexels = backend->lockObjectTexture(paletteIndexTextureID);
	EXPECT_EQ(paletteIndexTexels.texels.getCount(), 21);
	const LockedTexture trueColorTexels = backend->lockObjectTexture(trueColorTextureID);
	EXPECT_EQ(trueColorTexels.texels.getCount(), 1024);
	const LockedTexture uiTexels = backend->lockUiTexture(uiTextureID);
	EXPECT_EQ(uiTexels.texels.getCount(), 80);

	const std::array<Span<std::byte>, 7> lockedBytes =
	{
		positions.bytes, attributes.bytes, indices.bytes, uniforms.bytes, paletteIndexTexels.texels, trueColorTexels.texels, uiTexels.texels
	};

	std::vector<Bytes> written;
	for (size_t i = 0; i < lockedBytes.size(); i++)
	{
		written.emplace_back(makePattern(lockedBytes[i].getCount(), static_cast<int>(i)));
		writeBytes(lockedBytes[i], written.back());
	}

	const size_t bufferCommandCountBefore = backend->getBufferTransferCommands().size();
	const size_t imageCommandCountBefore = backend->getImageTransferCommands().size();
	backend->unlockVertexPositionBuffer(positionBufferID);
	backend->unlockVertexAttributeBuffer(attributeBufferID);
	backend->unlockIndexBuffer(indexBufferID);
	backend->unlockUniformBuffer(uniformBufferID);
	backend->unlockObjectTexture(paletteIndexTextureID);
	backend->unlockObjectTexture(trueColorTextureID);
	backend->unlockUiTexture(uiTextureID);
	backend->unlockObjectTexture(paletteIndexTextureID); // Copied twice, the second after the first.
	EXPECT_EQ(backend->getBufferTransferCommands().size(), bufferCommandCountBefore + 4);
	EXPECT_EQ(backend->getImageTransferCommands().size(), imageCommandCountBefore + 4);

	const std::vector<ReadbackSource> sources =
	{
		ReadbackSource::fromBuffer(*backend->tryGetVertexPositionBuffer(positionBufferID)),
		ReadbackSource::fromBuffer(*backend->tryGetVertexAttributeBuffer(attributeBufferID)),
		ReadbackSource::fromBuffer(*backend->tryGetIndexBuffer(indexBufferID)),
		ReadbackSource::fromBuffer(*backend->tryGetUniformBuffer(uniformBufferID)),
		ReadbackSource::fromTexture(*backend->tryGetObjectTexture(paletteIndexTextureID)),
		ReadbackSource::fromTexture(*backend->tryGetObjectTexture(trueColorTextureID)),
		ReadbackSource::fromTexture(*backend->tryGetUiTexture(uiTextureID))
	};

	std::vector<Bytes> readBack = this->uploadAndReadBack(sources);
	ASSERT_EQ(readBack.size(), written.size());
	for (size_t i = 0; i < written.size(); i++)
	{
		EXPECT_EQ(readBack[i], written[i]) << "Resource " << i;
	}

	EXPECT_TRUE(backend->getBufferTransferCommands().empty());
	EXPECT_TRUE(backend->getImageTransferCommands().empty());

	// Element 1 written again: only its bytes are copied, the rest keeps what the device had.
	const LockedBuffer element = backend->lockUniformBufferIndex(uniformBufferID, 1);
	ASSERT_EQ(element.bytes.getCount(), 64);
	const Bytes elementBytes = makePattern(64, 99);
	writeBytes(element.bytes, elementBytes);
	std::memset(uniforms.bytes.begin(), 0, 16); // Element 0 changes in staging memory without an unlock.
	backend->unlockUniformBufferIndex(uniformBufferID, 1);
	ASSERT_EQ(backend->getBufferTransferCommands().size(), 1u);
	EXPECT_EQ(backend->getBufferTransferCommands()[0].byteOffset, uniforms.bytesPerStride);
	EXPECT_EQ(backend->getBufferTransferCommands()[0].byteCount, 64);

	// Element 2 unchanged beside it, and element 1 again: the second copy into its bytes waits for the first.
	backend->unlockUniformBufferIndex(uniformBufferID, 2);
	backend->unlockUniformBufferIndex(uniformBufferID, 1);
	EXPECT_EQ(backend->getBufferTransferCommands().size(), 3u);

	Bytes expectedUniforms = written[3];
	std::memcpy(expectedUniforms.data() + uniforms.bytesPerStride, elementBytes.data(), elementBytes.size());
	readBack = this->uploadAndReadBack({ sources[3] });
	ASSERT_EQ(readBack.size(), 1u);
	EXPECT_EQ(readBack[0], expectedUniforms);

	backend->freeVertexPositionBuffer(positionBufferID);
	backend->freeVertexAttributeBuffer(attributeBufferID);
	backend->freeIndexBuffer(indexBufferID);
	backend->freeUniformBuffer(uniformBufferID);
	backend->freeObjectTexture(paletteIndexTextureID);
	backend->freeObjectTexture(trueColorTextureID);
	backend->freeUiTexture(uiTextureID);
	EXPECT_EQ(this->endFrame(), "");
}

// Uniform elements lie at multiples of the device's offset alignment. An element index outside the buffer gets
// an error line and an empty view, and queues no copy; so does a handle that isn't live.
TEST_F(VulkanResourcesOnLavapipe, UniformElementsFollowTheDeviceAlignment)
{
	const int alignment = static_cast<int>(backend->getPhysicalDeviceProperties().limits.minUniformBufferOffsetAlignment);
	const int stride = ((64 + alignment - 1) / alignment) * alignment;
	const int id = backend->createUniformBuffer(3, 64, 8);
	ASSERT_GE(id, 0);
	const VulkanBuffer &buffer = *backend->tryGetUniformBuffer(id);
	EXPECT_EQ(buffer.bytesPerStride, stride);
	EXPECT_EQ(buffer.stagingHostMappedBytes.getCount(), 3 * stride);
	EXPECT_TRUE(buffer.descriptorSet);

	const LockedBuffer whole = backend->lockUniformBuffer(id);
	EXPECT_EQ(whole.elementCount, 3);
	EXPECT_EQ(whole.bytesPerElement, 64);
	EXPECT_EQ(whole.bytesPerStride, stride);
	EXPECT_EQ(whole.isContiguous(), stride == 64);

	const LockedBuffer element = backend->lockUniformBufferIndex(id, 2);
	EXPECT_EQ(element.bytes.begin(), whole.bytes.begin() + (2 * stride));
	EXPECT_EQ(element.bytes.getCount(), 64);
	EXPECT_EQ(element.elementCount, 1);
	EXPECT_TRUE(element.isContiguous());

	backend->unlockUniformBufferIndex(id, 2);
	ASSERT_FALSE(backend->getBufferTransferCommands().empty());
	const VulkanBufferTransferCommand command = backend->getBufferTransferCommands().back();
	EXPECT_EQ(command.srcBuffer, buffer.stagingBuffer);
	EXPECT_EQ(command.dstBuffer, buffer.deviceLocalBuffer);
	EXPECT_EQ(command.byteOffset, 2 * stride);
	EXPECT_EQ(command.byteCount, 64);
	EXPECT_EQ(static_cast<uint32_t>(command.dstStageFlags), 0x808u);
	EXPECT_EQ(static_cast<uint32_t>(command.dstAccessFlags), 0x20u);

	const size_t commandCount = backend->getBufferTransferCommands().size();
	for (const int index : { 3, -1 })
	{
		LockedBuffer outside;
		std::string log = captureStderr([&]() { outside = backend->lockUniformBufferIndex(id, index); });
		EXPECT_FALSE(outside.isValid());
		EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't lock uniform buffer " + std::to_string(id) + " at index " +
			std::to_string(index) + " (elements: 3)."));
		log = captureStderr([&]() { backend->unlockUniformBufferIndex(id, index); });
		EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't unlock uniform buffer " + std::to_string(id) + " at index " +
			std::to_string(index) + " (elements: 3)."));
	}

	// A dead handle: the landed backend contract's error line and invalid view, not the end of the program.
	LockedBuffer dead;
	LockedTexture deadTexture;
	const std::string log = captureStderr([&]()
	{
		dead = backend->lockUniformBuffer(4096);
		deadTexture = backend->lockObjectTexture(-1);
		backend->unlockIndexBuffer(4096);
	});

	EXPECT_FALSE(dead.isValid());
	EXPECT_FALSE(deadTexture.isValid());
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't lock uniform buffer 4096: no such buffer.",
		"Error: Couldn't lock object texture -1: no such texture.", "Error: Couldn't unlock index buffer 4096: no such buffer."));
	EXPECT_EQ(backend->getBufferTransferCommands().size(), commandCount);

	backend->freeUniformBuffer(id);
	EXPECT_EQ(this->endFrame(), "");
}

// A free takes effect at the end of the next frame: until then the resource stays usable and its key isn't
// handed out again, a UI texture keeps its descriptor set in the sorted map, and a second free of the same
// key finds it gone and only says so.
TEST_F(VulkanResourcesOnLavapipe, FreesWaitForTheFrameEnd)
{
	const VulkanHeapManager &objectTextureImages = *backend->getHeapManagers()[8];
	const size_t imageMappingCount = objectTextureImages.getImageMappings().size();

	const int textureID = backend->createObjectTexture(4, 4, 1);
	ASSERT_GE(textureID, 0);
	backend->freeObjectTexture(textureID);
	EXPECT_EQ(backend->getFreeCommandCount(), 1);
	EXPECT_EQ(backend->tryGetObjectTextureDims(textureID), Int2(4, 4));
	EXPECT_TRUE(backend->lockObjectTexture(textureID).isValid());
	backend->unlockObjectTexture(textureID);

	const int otherTextureID = backend->createObjectTexture(2, 2, 4);
	EXPECT_NE(otherTextureID, textureID);
	EXPECT_EQ(objectTextureImages.getImageMappings().size(), imageMappingCount + 2);

	EXPECT_EQ(this->endFrame(), "");
	EXPECT_EQ(backend->getFreeCommandCount(), 0);
	EXPECT_FALSE(backend->tryGetObjectTextureDims(textureID).has_value());
	EXPECT_FALSE(backend->tryGetObjectTextureDims(-1).has_value());
	EXPECT_EQ(backend->tryGetObjectTextureDims(otherTextureID), Int2(2, 2));
	EXPECT_EQ(objectTextureImages.getImageMappings().size(), imageMappingCount + 1);
	EXPECT_EQ(backend->createObjectTexture(4, 4, 1), textureID);

	// Two frees in one frame.
	const int indexBufferID = backend->createIndexBuffer(3, 4);
	ASSERT_GE(indexBufferID, 0);
	backend->freeIndexBuffer(indexBufferID);
	backend->freeIndexBuffer(indexBufferID);
	EXPECT_EQ(backend->getFreeCommandCount(), 2);
	EXPECT_THAT(getLogMessages(this->endFrame()), ElementsAre("Error: Invalid key " + std::to_string(indexBufferID) + " to free."));
	EXPECT_EQ(backend->tryGetIndexBuffer(indexBufferID), nullptr);

	// A key that isn't live is refused at once, and nothing is queued.
	const std::string log = captureStderr([]() { backend->freeObjectTexture(-1); });
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Invalid key -1 to free."));
	EXPECT_EQ(backend->getFreeCommandCount(), 0);

	// The sorted map of UI texture sets loses a freed texture's set only at the frame end, keeping the others.
	const int uiTextureIDs[] = { backend->createUiTexture(1, 1), backend->createUiTexture(2, 1), backend->createUiTexture(1, 2) };
	for (const int id : uiTextureIDs)
	{
		ASSERT_GE(id, 0);
		EXPECT_TRUE(backend->tryGetUiTextureDescriptorSet(id));
	}

	backend->freeUiTexture(uiTextureIDs[1]);
	EXPECT_TRUE(backend->tryGetUiTextureDescriptorSet(uiTextureIDs[1]));
	EXPECT_EQ(this->endFrame(), "");
	EXPECT_FALSE(backend->tryGetUiTextureDescriptorSet(uiTextureIDs[1]));
	EXPECT_FALSE(backend->tryGetUiTextureDims(uiTextureIDs[1]).has_value());
	EXPECT_TRUE(backend->tryGetUiTextureDescriptorSet(uiTextureIDs[0]));
	EXPECT_TRUE(backend->tryGetUiTextureDescriptorSet(uiTextureIDs[2]));

	backend->freeUiTexture(uiTextureIDs[0]);
	backend->freeUiTexture(uiTextureIDs[2]);
	backend->freeObjectTexture(textureID);
	backend->freeObjectTexture(otherTextureID);
	EXPECT_EQ(this->endFrame(), "");
	EXPECT_EQ(objectTextureImages.getImageMappings().size(), imageMappingCount);
}

// A material takes the pipeline of its key's row, binds its textures (the dummy view standing in for a missing
// second one) and the light-mode buffer of its lighting, and pushes the instance value its fragment shader takes.
TEST_F(VulkanResourcesOnLavapipe, MaterialsFindTheirPipelineAndBindings)
{
	const int textureIDs[] = { backend->createObjectTexture(8, 8, 1), backend->createObjectTexture(8, 8, 1) };
	ASSERT_GE(textureIDs[0], 0);
	ASSERT_GE(textureIDs[1], 0);
	const Span<const VulkanPipeline> pipelines = backend->getGraphicsPipelines();
	auto makeKey = [&textureIDs](VertexShaderType vertexShaderType, FragmentShaderType fragmentShaderType, bool backFaceCulling,
		bool depthRead, bool depthWrite)
	{
		RenderMaterialKey key;
		key.init(vertexShaderType, fragmentShaderType, Span<const int>(textureIDs, 1), RenderLightingType::PerPixel, backFaceCulling,
			depthRead, depthWrite);
		return key;
	};

	auto countLiveMaterials = []()
	{
		int count = 0;
		for (int id = 0; id < 256; id++)
		{
			count += (backend->tryGetMaterial(id) != nullptr) ? 1 : 0;
		}

		return count;
	};

	const int opaqueID = backend->createMaterial(makeKey(VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, true));
	const int unculledID = backend->createMaterial(makeKey(VertexShaderType::Basic, FragmentShaderType::Opaque, false, true, true));
	ASSERT_GE(opaqueID, 0);
	ASSERT_GE(unculledID, 0);
	const VulkanMaterial &opaque = *backend->tryGetMaterial(opaqueID);
	EXPECT_EQ(opaque.pipeline, pipelines[2].pipeline);
	EXPECT_TRUE(opaque.pipelineLayout);
	EXPECT_TRUE(opaque.descriptorSet);
	EXPECT_THAT(opaque.pushConstantTypes,
		ElementsAre(VulkanMaterialPushConstantType::MeshLightPercent, VulkanMaterialPushConstantType::None));
	EXPECT_EQ(backend->tryGetMaterial(unculledID)->pipeline, pipelines[1].pipeline);

	// No row reads depth without writing it, and no material ever gets the UI's pipeline.
	const int liveMaterialCount = countLiveMaterials();
	int failedID = 0;
	std::string log = captureStderr([&]()
	{
		failedID = backend->createMaterial(makeKey(VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, false));
	});

	EXPECT_EQ(failedID, -1);
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't find pipeline for material key (vertex shader 0, fragment shader 0, "
		"depth read 1, depth write 0, back-face culling 1)."));
	for (int flags = 0; flags < 8; flags++)
	{
		const RenderMaterialKey key = makeKey(VertexShaderType::UI, FragmentShaderType::UiTexture, (flags & 1) != 0, (flags & 2) != 0,
			(flags & 4) != 0);
		captureStderr([&]() { failedID = backend->createMaterial(key); });
		EXPECT_EQ(failedID, -1) << flags;
	}

	// A texture that isn't live: -1 and an error line, not the end of the program.
	RenderMaterialKey deadTextureKey = makeKey(VertexShaderType::Basic, FragmentShaderType::Opaque, true, true, true);
	deadTextureKey.textureIDs[1] = 4096;
	deadTextureKey.textureCount = 2;
	log = captureStderr([&]() { failedID = backend->createMaterial(deadTextureKey); });
	EXPECT_EQ(failedID, -1);
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't find object texture 4096 for material key (vertex shader 0, "
		"fragment shader 0, depth read 1, depth write 1, back-face culling 1)."));
	EXPECT_EQ(countLiveMaterials(), liveMaterialCount);

	// The second texture is looked up only when the key has two; the dummy view stands in for it otherwise.
	// The light-mode buffer follows the lighting type.
	const VkImageView textureViews[] = { backend->tryGetObjectTexture(textureIDs[0])->imageView,
		backend->tryGetObjectTexture(textureIDs[1])->imageView };
	const VkBuffer perPixelLightModeBuffer = backend->getPerFrameBuffers()[9]->deviceLocalBuffer;
	const VkBuffer perMeshLightModeBuffer = backend->getPerFrameBuffers()[10]->deviceLocalBuffer;
	RenderMaterialKey oneTextureKey = deadTextureKey;
	oneTextureKey.textureCount = 1;
	RenderMaterialKey twoTextureKey = deadTextureKey;
	twoTextureKey.textureIDs[1] = textureIDs[1];
	twoTextureKey.lightingType = RenderLightingType::PerMesh;
	struct BindingCase
	{
		const RenderMaterialKey &key;
		VkImageView expectedViews[2];
		VkBuffer expectedLightModeBuffer;
	};

	const BindingCase bindingCases[] =
	{
		{ oneTextureKey, { textureViews[0], backend->getDummyImageView() }, perPixelLightModeBuffer },
		{ twoTextureKey, { textureViews[0], textureViews[1] }, perMeshLightModeBuffer }
	};

	std::vector<int> bindingMaterialIDs;
	for (const BindingCase &c : bindingCases)
	{
		VulkanCallFaults::reset();
		const int id = backend->createMaterial(c.key);
		ASSERT_GE(id, 0);
		bindingMaterialIDs.emplace_back(id);
		const std::vector<VulkanCallFaults::DescriptorWrite> writes = VulkanCallFaults::getDescriptorWrites();
		ASSERT_EQ(writes.size(), 3u);
		for (int binding = 0; binding < 3; binding++)
		{
			const VulkanCallFaults::DescriptorWrite &write = writes[static_cast<size_t>(binding)];
			EXPECT_EQ(write.descriptorSet, static_cast<VkDescriptorSet>(backend->tryGetMaterial(id)->descriptorSet));
			EXPECT_EQ(write.binding, static_cast<uint32_t>(binding));
			if (binding < 2)
			{
				EXPECT_EQ(write.type, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER);
				EXPECT_EQ(write.imageView, c.expectedViews[binding]) << binding;
				EXPECT_EQ(write.imageLayout, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
				EXPECT_NE(write.sampler, VK_NULL_HANDLE);
			}
			else
			{
				EXPECT_EQ(write.type, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER);
				EXPECT_EQ(write.buffer, c.expectedLightModeBuffer);
				EXPECT_EQ(write.offset, 0u);
				EXPECT_EQ(write.range, VK_WHOLE_SIZE);
			}
		}
	}

	// Pushes of an instance { 0.25 mesh light, 0.75 tex coord anim }, and of a draw without an instance.
	const int instanceID = backend->createMaterialInstance();
	ASSERT_GE(instanceID, 0);
	EXPECT_EQ(backend->tryGetMaterialInstance(instanceID)->meshLightPercent, 0.0f);
	backend->setMaterialInstanceMeshLightPercent(instanceID, 0.25);
	backend->setMaterialInstanceTexCoordAnimPercent(instanceID, 0.75);
	const VulkanMaterialInstance *instance = backend->tryGetMaterialInstance(instanceID);
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(instance->meshLightPercent, 0.25f);
	EXPECT_EQ(instance->texCoordAnimPercent, 0.75f);

	const int uMinID = backend->createMaterial(makeKey(VertexShaderType::Basic, FragmentShaderType::AlphaTestedWithVariableTexCoordUMin,
		true, true, true));
	const int alphaTestedID = backend->createMaterial(makeKey(VertexShaderType::Basic, FragmentShaderType::AlphaTested, true, true, true));
	const int paletteLookupID = backend->createMaterial(makeKey(VertexShaderType::Entity,
		FragmentShaderType::AlphaTestedWithPaletteIndexLookup, true, true, true));
	ASSERT_GE(uMinID, 0);
	ASSERT_GE(alphaTestedID, 0);
	ASSERT_GE(paletteLookupID, 0);
	EXPECT_EQ(backend->tryGetMaterial(uMinID)->pipeline, pipelines[9].pipeline);
	EXPECT_EQ(backend->tryGetMaterial(paletteLookupID)->pipeline, pipelines[14].pipeline);
	EXPECT_THAT(getPushValues(*backend->tryGetMaterial(uMinID), instance), ElementsAre(0.25f, 0.75f));
	EXPECT_THAT(getPushValues(*backend->tryGetMaterial(alphaTestedID), instance), ElementsAre(0.25f));
	EXPECT_THAT(getPushValues(*backend->tryGetMaterial(paletteLookupID), instance), ElementsAre(0.25f));
	EXPECT_THAT(getPushValues(*backend->tryGetMaterial(alphaTestedID), backend->tryGetMaterialInstance(-1)), ElementsAre(0.0f));

	// Instances are freed at once; setting or freeing a dead one only says so.
	backend->freeMaterialInstance(instanceID);
	EXPECT_EQ(backend->tryGetMaterialInstance(instanceID), nullptr);
	log = captureStderr([&]()
	{
		backend->setMaterialInstanceMeshLightPercent(-1, 1.0);
		backend->setMaterialInstanceTexCoordAnimPercent(instanceID, 0.5);
		backend->freeMaterialInstance(instanceID);
	});

	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Missing material instance -1 for updating mesh lighting percent to 1.00.",
		"Error: Missing material instance " + std::to_string(instanceID) + " for updating tex coord anim percent to 0.50.",
		"Error: Invalid key " + std::to_string(instanceID) + " to free."));

	// Materials are freed at the frame end, with their descriptor sets.
	for (const int id : { opaqueID, unculledID, bindingMaterialIDs[0], bindingMaterialIDs[1], uMinID, alphaTestedID, paletteLookupID })
	{
		backend->freeMaterial(id);
	}

	EXPECT_NE(backend->tryGetMaterial(opaqueID), nullptr);
	backend->freeObjectTexture(textureIDs[0]);
	backend->freeObjectTexture(textureIDs[1]);
	EXPECT_EQ(this->endFrame(), "");
	EXPECT_EQ(backend->tryGetMaterial(opaqueID), nullptr);
	EXPECT_EQ(countLiveMaterials(), liveMaterialCount - 2);
}

// A creation that fails part-way ends its log with the step that failed, returns -1 and undoes what it made: no
// heap block stays behind, and the key goes back to its pool for the next creation.
TEST_F(VulkanResourcesOnLavapipe, FailedCreationsUndoWhatTheyMade)
{
	const int textureID = backend->createObjectTexture(2, 2, 1);
	ASSERT_GE(textureID, 0);
	RenderMaterialKey materialKey;
	materialKey.init(VertexShaderType::Basic, FragmentShaderType::Opaque, Span<const int>(&textureID, 1), RenderLightingType::PerMesh, true,
		true, true);

	struct FailureCase
	{
		const char *functionName;
		int callIndex;
		std::function<int()> create;
		std::function<void(int)> free;
		std::function<bool(int)> isLive;
		std::string expectedLastMessage;
		std::vector<int> heapManagerIndices; // The kind's managers, left as they were.
	};

	const FailureCase cases[] =
	{
		{ "vkCreateBuffer", 1, []() { return backend->createVertexPositionBuffer(3, 3, 4); },
			[](int id) { backend->freeVertexPositionBuffer(id); },
			[](int id) { return backend->tryGetVertexPositionBuffer(id) != nullptr; },
			"Error: Couldn't create vertex position buffer (vertices: 3, components: 3).", { 0, 1 } },
		{ "vkAllocateDescriptorSets", 0, []() { return backend->createUniformBuffer(3, 64, 8); },
			[](int id) { backend->freeUniformBuffer(id); },
			[](int id) { return backend->tryGetUniformBuffer(id) != nullptr; },
			"Error: Couldn't create descriptor set for uniform buffer (elements: 3, sizeof: 64, alignment: 8).", { 4, 5 } },
		{ "vkCreateImage", 0, []() { return backend->createObjectTexture(4, 4, 1); }, [](int id) { backend->freeObjectTexture(id); },
			[](int id) { return backend->tryGetObjectTexture(id) != nullptr; }, "Error: Couldn't create image with dims 4x4.", { 8, 9 } },
		{ "vkCreateImageView", 0, []() { return backend->createObjectTexture(4, 4, 1); }, [](int id) { backend->freeObjectTexture(id); },
			[](int id) { return backend->tryGetObjectTexture(id) != nullptr; }, "Error: Couldn't create image view with dims 4x4.", { 8, 9 } },
		{ "vkCreateBuffer", 0, []() { return backend->createObjectTexture(4, 4, 4); }, [](int id) { backend->freeObjectTexture(id); },
			[](int id) { return backend->tryGetObjectTexture(id) != nullptr; },
			"Error: Couldn't create buffer and map memory for object texture with dims 4x4.", { 8, 9 } },
		{ "vkCreateImage", 0, []() { return backend->createUiTexture(2, 2); }, [](int id) { backend->freeUiTexture(id); },
			[](int id) { return backend->tryGetUiTexture(id) != nullptr; }, "Error: Couldn't create image with dims 2x2.", { 10, 11 } },
		{ "vkCreateBuffer", 0, []() { return backend->createUiTexture(2, 2); }, [](int id) { backend->freeUiTexture(id); },
			[](int id) { return backend->tryGetUiTexture(id) != nullptr; },
			"Error: Couldn't create buffer and bind memory for UI texture with dims 2x2.", { 10, 11 } },
		{ "vkAllocateDescriptorSets", 0, []() { return backend->createUiTexture(2, 2); }, [](int id) { backend->freeUiTexture(id); },
			[](int id) { return backend->tryGetUiTexture(id) != nullptr; },
			"Error: Couldn't create descriptor set for UI texture with dims 2x2.", { 10, 11 } },
		{ "vkAllocateDescriptorSets", 0, [&materialKey]() { return backend->createMaterial(materialKey); },
			[](int id) { backend->freeMaterial(id); },
			[](int id) { return backend->tryGetMaterial(id) != nullptr; },
			"Error: Couldn't create descriptor set for material key (vertex shader 0, fragment shader 0, depth read 1, depth write 1, "
			"back-face culling 1).", {} }
	};

	const auto heapManagers = backend->getHeapManagers();
	for (const FailureCase &c : cases)
	{
		SCOPED_TRACE(c.expectedLastMessage);

		// The key a creation gets now, handed back.
		const int freeKey = c.create();
		ASSERT_GE(freeKey, 0);
		c.free(freeKey);
		EXPECT_EQ(this->endFrame(), "");
		ASSERT_FALSE(c.isLive(freeKey));

		std::vector<size_t> mappingCounts;
		for (const int index : c.heapManagerIndices)
		{
			const VulkanHeapManager &manager = *heapManagers[static_cast<size_t>(index)];
			mappingCounts.emplace_back(manager.getBufferMappings().size() + manager.getImageMappings().size());
		}

		VulkanCallFaults::arm(c.functionName, c.callIndex, VulkanCallFaults::Kind::Fail);
		int id = 0;
		const std::string log = captureStderr([&]() { id = c.create(); });
		EXPECT_TRUE(VulkanCallFaults::hasFired());
		VulkanCallFaults::reset();
		EXPECT_EQ(id, -1);
		const std::vector<std::string> messages = getLogMessages(log);
		ASSERT_FALSE(messages.empty());
		EXPECT_EQ(messages.back(), c.expectedLastMessage);

		for (size_t i = 0; i < c.heapManagerIndices.size(); i++)
		{
			const VulkanHeapManager &manager = *heapManagers[static_cast<size_t>(c.heapManagerIndices[i])];
			EXPECT_EQ(manager.getBufferMappings().size() + manager.getImageMappings().size(), mappingCounts[i]) << c.heapManagerIndices[i];
		}

		const int nextID = c.create();
		EXPECT_EQ(nextID, freeKey);
		EXPECT_TRUE(c.isLive(nextID));
		c.free(nextID);
		EXPECT_EQ(this->endFrame(), "");
	}

	backend->freeObjectTexture(textureID);
	EXPECT_EQ(this->endFrame(), "");
}

// A texture of a size other than 1 or 4 bytes per texel has no format: the program ends as the software
// backend's does, before anything is made, rather than copy past its staging bytes later.
TEST(VulkanRenderBackendDeathTest, OtherTexelSizesAreFatal)
{
	EXPECT_DEATH(
		{
			VulkanRenderBackend unstarted;
			unstarted.createObjectTexture(4, 4, 2);
		},
		RenderingTest::escapeRegex("Not implemented: 2"));
}
