#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Math/Matrix4.h"
#include "Rendering/SoftwareRenderer.h"

using RenderingTest::assertionPattern;
using RenderingTest::captureStderr;
using RenderingTest::escapeRegex;

namespace
{
	// The create and free of one resource kind, with valid sizes.
	struct ResourceKind
	{
		const char *name;
		std::function<int(SoftwareRenderer&)> create;
		std::function<void(SoftwareRenderer&, int)> free;
	};

	std::vector<ResourceKind> makeResourceKinds()
	{
		RenderMaterialKey materialKey;
		return
		{
			{ "vertex positions", [](SoftwareRenderer &r) { return r.createVertexPositionBuffer(3, 3, 8); },
				[](SoftwareRenderer &r, int id) { r.freeVertexPositionBuffer(id); } },
			{ "vertex attributes", [](SoftwareRenderer &r) { return r.createVertexAttributeBuffer(3, 2, 8); },
				[](SoftwareRenderer &r, int id) { r.freeVertexAttributeBuffer(id); } },
			{ "indices", [](SoftwareRenderer &r) { return r.createIndexBuffer(3, 4); },
				[](SoftwareRenderer &r, int id) { r.freeIndexBuffer(id); } },
			{ "uniforms", [](SoftwareRenderer &r) { return r.createUniformBuffer(2, 128, 8); },
				[](SoftwareRenderer &r, int id) { r.freeUniformBuffer(id); } },
			{ "object textures", [](SoftwareRenderer &r) { return r.createObjectTexture(4, 4, 1); },
				[](SoftwareRenderer &r, int id) { r.freeObjectTexture(id); } },
			{ "materials", [materialKey](SoftwareRenderer &r) { return r.createMaterial(materialKey); },
				[](SoftwareRenderer &r, int id) { r.freeMaterial(id); } },
			{ "material instances", [](SoftwareRenderer &r) { return r.createMaterialInstance(); },
				[](SoftwareRenderer &r, int id) { r.freeMaterialInstance(id); } },
		};
	}
}

// IDs start at 0 per kind, the most recently freed is reused first, and a free of an ID that isn't live is
// only logged.
TEST(SoftwareRenderer, IdsPerKindAreReusedMostRecentlyFreedFirst)
{
	for (const ResourceKind &kind : makeResourceKinds())
	{
		SoftwareRenderer renderer;
		EXPECT_EQ(kind.create(renderer), 0) << kind.name;
		EXPECT_EQ(kind.create(renderer), 1) << kind.name;
		EXPECT_EQ(kind.create(renderer), 2) << kind.name;
		kind.free(renderer, 1);
		EXPECT_EQ(kind.create(renderer), 1) << kind.name;
		kind.free(renderer, 0);
		kind.free(renderer, 2);
		EXPECT_EQ(kind.create(renderer), 2) << kind.name;
		EXPECT_EQ(kind.create(renderer), 0) << kind.name;
		EXPECT_EQ(kind.create(renderer), 3) << kind.name;

		for (const int badId : { -1, 4, 1000 })
		{
			const std::string log = captureStderr([&]() { kind.free(renderer, badId); });
			EXPECT_NE(log.find("Error: Invalid key " + std::to_string(badId) + " to free.\n"), std::string::npos) << kind.name << ": " << log;
		}

		// The failed frees changed nothing: the next new ID is still 4.
		EXPECT_EQ(kind.create(renderer), 4) << kind.name;

		renderer.shutdown();
		EXPECT_EQ(kind.create(renderer), 0) << kind.name << ": keys start again after shutdown";
	}
}

TEST(SoftwareRenderer, LockedBufferLayouts)
{
	SoftwareRenderer renderer;

	const int indexBufferID = renderer.createIndexBuffer(6, 4);
	const LockedBuffer indices = renderer.lockIndexBuffer(indexBufferID);
	EXPECT_EQ(indices.bytes.getCount(), 24);
	EXPECT_EQ(indices.elementCount, 6);
	EXPECT_EQ(indices.bytesPerElement, 4);
	EXPECT_EQ(indices.bytesPerStride, 4);
	EXPECT_EQ(renderer.indexBuffers.get(indexBufferID).triangleCount, 2);

	const int positionBufferID = renderer.createVertexPositionBuffer(4, 3, 8);
	const LockedBuffer positions = renderer.lockVertexPositionBuffer(positionBufferID);
	EXPECT_EQ(positions.bytes.getCount(), 96);
	EXPECT_EQ(positions.elementCount, 12);
	EXPECT_EQ(positions.bytesPerElement, 8);
	EXPECT_EQ(positions.bytesPerStride, 8);

	const int attributeBufferID = renderer.createVertexAttributeBuffer(5, 2, 8);
	const LockedBuffer attributes = renderer.lockVertexAttributeBuffer(attributeBufferID);
	EXPECT_EQ(attributes.bytes.getCount(), 80);
	EXPECT_EQ(attributes.elementCount, 10);

	// 256 elements of 40 bytes aligned to 8: 7 spare bytes, locked from the first 8-byte address.
	const int uniformBufferID = renderer.createUniformBuffer(256, 40, 8);
	const SoftwareUniformBuffer &uniformBuffer = renderer.uniformBuffers.get(uniformBufferID);
	EXPECT_EQ(uniformBuffer.bytes.getCount(), 10247);
	const LockedBuffer uniforms = renderer.lockUniformBuffer(uniformBufferID);
	EXPECT_EQ(uniforms.bytes.getCount(), 10240);
	EXPECT_EQ(uniforms.elementCount, 256);
	EXPECT_EQ(uniforms.bytesPerElement, 40);
	EXPECT_EQ(uniforms.bytesPerStride, 40);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(uniforms.bytes.get()) % 8, 0u);
	EXPECT_GE(uniforms.bytes.get(), uniformBuffer.bytes.get());
	EXPECT_LT(uniforms.bytes.get(), uniformBuffer.bytes.get() + 8);

	const LockedBuffer element3 = renderer.lockUniformBufferIndex(uniformBufferID, 3);
	EXPECT_EQ(element3.bytes.get(), uniforms.bytes.get() + 120);
	EXPECT_EQ(element3.bytes.getCount(), 40);
	EXPECT_EQ(element3.elementCount, 1);
	EXPECT_EQ(element3.bytesPerElement, 40);
}

// A lock aliases the resource: what is written through it is its content, and the storage stays put while
// other resources of the kind come and go.
TEST(SoftwareRenderer, LocksAliasStorageThatNeverMoves)
{
	SoftwareRenderer renderer;
	const int first = renderer.createVertexPositionBuffer(2, 2, 8);
	const int second = renderer.createVertexPositionBuffer(2, 2, 8);
	Span<double> values = renderer.lockVertexPositionBuffer(second).getDoubles();
	for (int i = 0; i < values.getCount(); i++)
	{
		values[i] = 1.5 * i;
	}

	renderer.freeVertexPositionBuffer(first); // Moves the second record into the first slot.
	for (int i = 0; i < 10; i++)
	{
		renderer.createVertexPositionBuffer(2, 2, 8);
	}

	const Span<double> again = renderer.lockVertexPositionBuffer(second).getDoubles();
	EXPECT_EQ(again.get(), values.get());
	EXPECT_EQ(again[3], 4.5);

	const int uniformBufferID = renderer.createUniformBuffer(4, sizeof(Matrix4d), alignof(Matrix4d));
	Matrix4d matrix;
	matrix.x.x = 2.0;
	matrix.w.z = -7.0;
	std::memcpy(renderer.lockUniformBufferIndex(uniformBufferID, 2).bytes.get(), &matrix, sizeof(matrix));
	const Matrix4d &read = renderer.uniformBuffers.get(uniformBufferID).get<Matrix4d>(2);
	EXPECT_EQ(read.x.x, 2.0);
	EXPECT_EQ(read.w.z, -7.0);
}

TEST(SoftwareRenderer, ObjectTextures)
{
	SoftwareRenderer renderer;
	const int paletteIndexTextureID = renderer.createObjectTexture(64, 64, 1);
	const LockedTexture locked = renderer.lockObjectTexture(paletteIndexTextureID);
	ASSERT_EQ(locked.texels.getCount(), 4096);
	EXPECT_EQ(locked.width, 64);
	EXPECT_EQ(locked.height, 64);
	EXPECT_EQ(locked.bytesPerTexel, 1);
	for (const std::byte texel : locked.texels)
	{
		ASSERT_EQ(texel, std::byte(0));
	}

	EXPECT_EQ(renderer.tryGetObjectTextureDims(paletteIndexTextureID), Int2(64, 64));
	const SoftwareObjectTexture &texture8 = renderer.objectTextures.get(paletteIndexTextureID);
	EXPECT_EQ(texture8.texels8Bit, reinterpret_cast<const uint8_t*>(locked.texels.get()));
	EXPECT_EQ(texture8.texels32Bit, nullptr);
	EXPECT_EQ(texture8.texelCount, 4096);

	const int colorTextureID = renderer.createObjectTexture(3, 2, 4);
	const SoftwareObjectTexture &texture32 = renderer.objectTextures.get(colorTextureID);
	EXPECT_EQ(texture32.texels8Bit, nullptr);
	EXPECT_NE(texture32.texels32Bit, nullptr);
	EXPECT_EQ(texture32.widthReal, 3.0);
	EXPECT_EQ(texture32.heightReal, 2.0);
	EXPECT_EQ(renderer.lockObjectTexture(colorTextureID).texels.getCount(), 24);

	EXPECT_EQ(renderer.getObjectTextureCount(), 2);
	EXPECT_EQ(renderer.getObjectTextureByteCount(), 4096 + 24);
	renderer.freeObjectTexture(paletteIndexTextureID);
	EXPECT_EQ(renderer.getObjectTextureByteCount(), 24);
}

TEST(SoftwareRenderer, MaterialsAndInstances)
{
	SoftwareRenderer renderer;
	const int textureIDs[] = { 7 };
	RenderMaterialKey key;
	key.init(VertexShaderType::Entity, FragmentShaderType::AlphaTested, Span<const int>(textureIDs, 1), RenderLightingType::PerPixel,
		true, false, true);
	const int materialID = renderer.createMaterial(key);
	const SoftwareMaterial &material = renderer.materials.get(materialID);
	EXPECT_EQ(material.vertexShaderType, VertexShaderType::Entity);
	EXPECT_EQ(material.fragmentShaderType, FragmentShaderType::AlphaTested);
	EXPECT_EQ(material.textureIDs[0], 7);
	EXPECT_EQ(material.textureIDs[1], -1);
	EXPECT_EQ(material.textureCount, 1);
	EXPECT_EQ(material.lightingType, RenderLightingType::PerPixel);
	EXPECT_TRUE(material.enableBackFaceCulling);
	EXPECT_FALSE(material.enableDepthRead);
	EXPECT_TRUE(material.enableDepthWrite);
	EXPECT_EQ(renderer.getMaterialCount(), 1);

	const int instanceID = renderer.createMaterialInstance();
	const SoftwareMaterialInstance &instance = renderer.materialInstances.get(instanceID);
	EXPECT_EQ(instance.meshLightPercent, 0.0);
	EXPECT_EQ(instance.texCoordAnimPercent, 0.0);
	renderer.setMaterialInstanceMeshLightPercent(instanceID, 0.25);
	renderer.setMaterialInstanceTexCoordAnimPercent(instanceID, 0.75);
	EXPECT_EQ(instance.meshLightPercent, 0.25);
	EXPECT_EQ(instance.texCoordAnimPercent, 0.75);

	const std::string log = captureStderr([&]()
	{
		renderer.setMaterialInstanceMeshLightPercent(5, 0.5);
		renderer.setMaterialInstanceTexCoordAnimPercent(-1, 0.3);
	});

	EXPECT_NE(log.find("Error: Missing material instance 5 for updating mesh lighting percent to 0.50.\n"), std::string::npos) << log;
	EXPECT_NE(log.find("Error: Missing material instance -1 for updating tex coord anim percent to 0.30.\n"), std::string::npos) << log;
	EXPECT_EQ(instance.meshLightPercent, 0.25);
	EXPECT_EQ(instance.texCoordAnimPercent, 0.75);
}

// Sizes whose bytes don't fit the resource's storage are refused before a key is taken, and an element
// outside a uniform buffer can't be locked.
TEST(SoftwareRenderer, OversizedResourcesAndElementsOutsideBuffersAreRefused)
{
	struct Case
	{
		const char *expectedError;
		std::function<int(SoftwareRenderer&)> create;
	};

	const Case cases[] =
	{
		{ "Couldn't allocate software object texture with dims 65536x65536 and 1 bytes per texel.",
			[](SoftwareRenderer &r) { return r.createObjectTexture(65536, 65536, 1); } },
		{ "Couldn't allocate software object texture with dims 32768x16384 and 4 bytes per texel.",
			[](SoftwareRenderer &r) { return r.createObjectTexture(32768, 16384, 4); } },
		{ "Couldn't allocate vertex position buffer (vertices: 100000000, components: 3).",
			[](SoftwareRenderer &r) { return r.createVertexPositionBuffer(100000000, 3, 8); } },
		{ "Couldn't allocate vertex attribute buffer (vertices: 2000000000, components: 2).",
			[](SoftwareRenderer &r) { return r.createVertexAttributeBuffer(2000000000, 2, 8); } },
		{ "Couldn't allocate index buffer (indices: 600000000).",
			[](SoftwareRenderer &r) { return r.createIndexBuffer(600000000, 4); } },
		{ "Couldn't allocate uniform buffer (elements: 1000000, sizeof: 4096, alignment: 16).",
			[](SoftwareRenderer &r) { return r.createUniformBuffer(1000000, 4096, 16); } },
	};

	for (const Case &c : cases)
	{
		SoftwareRenderer renderer;
		int id = 0;
		const std::string log = captureStderr([&]() { id = c.create(renderer); });
		EXPECT_EQ(id, -1) << c.expectedError;
		EXPECT_NE(log.find(std::string("Error: ") + c.expectedError + "\n"), std::string::npos) << log;
	}

	SoftwareRenderer renderer;
	EXPECT_EQ(renderer.createObjectTexture(1 << 20, 1 << 20, 1), -1);
	EXPECT_EQ(renderer.createObjectTexture(2, 2, 1), 0) << "the refused texture took no key";

	const int uniformBufferID = renderer.createUniformBuffer(4, 16, 8);
	for (const int index : { -1, 4, 1000 })
	{
		LockedBuffer locked;
		const std::string log = captureStderr([&]() { locked = renderer.lockUniformBufferIndex(uniformBufferID, index); });
		EXPECT_FALSE(locked.isValid()) << index;
		EXPECT_NE(log.find("Error: Couldn't lock uniform buffer 0 at index " + std::to_string(index) + " (elements: 4).\n"),
			std::string::npos) << log;
	}

	EXPECT_TRUE(renderer.lockUniformBufferIndex(uniformBufferID, 3).isValid());
}

TEST(SoftwareRenderer, ResizeClearsFrameBuffers)
{
	SoftwareRenderer renderer;
	renderer.init(16, 8, 0);
	renderer.paletteIndexBuffer.fill(9);
	renderer.depthBuffer.fill(0.5);

	for (const Int2 size : { Int2(16, 8), Int2(24, 16) })
	{
		renderer.resize(size.x, size.y);
		ASSERT_EQ(renderer.paletteIndexBuffer.getWidth(), size.x);
		ASSERT_EQ(renderer.paletteIndexBuffer.getHeight(), size.y);
		ASSERT_EQ(renderer.depthBuffer.getWidth(), size.x);
		ASSERT_EQ(renderer.depthBuffer.getHeight(), size.y);
		for (const uint8_t index : renderer.paletteIndexBuffer)
		{
			ASSERT_EQ(index, 0);
		}

		for (const double depth : renderer.depthBuffer)
		{
			ASSERT_EQ(depth, std::numeric_limits<double>::infinity());
		}

		renderer.paletteIndexBuffer.fill(9);
		renderer.depthBuffer.fill(0.5);
	}

	renderer.shutdown();
	EXPECT_FALSE(renderer.paletteIndexBuffer.isValid());
	EXPECT_FALSE(renderer.depthBuffer.isValid());
}

// A lock of an ID that was never made or is freed gives the empty view after an error line, for every
// lockable kind; dimensions of such a texture are empty.
TEST(SoftwareRenderer, LocksOfDeadIdsGiveEmptyViews)
{
	struct Case
	{
		const char *name;
		std::function<int(SoftwareRenderer&)> create;
		std::function<void(SoftwareRenderer&, int)> free;
		std::function<bool(SoftwareRenderer&, int)> lockIsValid;
	};

	const Case cases[] =
	{
		{ "vertex positions", [](SoftwareRenderer &r) { return r.createVertexPositionBuffer(3, 3, 8); },
			[](SoftwareRenderer &r, int id) { r.freeVertexPositionBuffer(id); },
			[](SoftwareRenderer &r, int id) { return r.lockVertexPositionBuffer(id).isValid(); } },
		{ "vertex attributes", [](SoftwareRenderer &r) { return r.createVertexAttributeBuffer(3, 2, 8); },
			[](SoftwareRenderer &r, int id) { r.freeVertexAttributeBuffer(id); },
			[](SoftwareRenderer &r, int id) { return r.lockVertexAttributeBuffer(id).isValid(); } },
		{ "indices", [](SoftwareRenderer &r) { return r.createIndexBuffer(3, 4); }, [](SoftwareRenderer &r, int id) { r.freeIndexBuffer(id); },
			[](SoftwareRenderer &r, int id) { return r.lockIndexBuffer(id).isValid(); } },
		{ "uniforms", [](SoftwareRenderer &r) { return r.createUniformBuffer(2, 16, 8); },
			[](SoftwareRenderer &r, int id) { r.freeUniformBuffer(id); },
			[](SoftwareRenderer &r, int id) { return r.lockUniformBuffer(id).isValid(); } },
		{ "one uniform", [](SoftwareRenderer &r) { return r.createUniformBuffer(2, 16, 8); },
			[](SoftwareRenderer &r, int id) { r.freeUniformBuffer(id); },
			[](SoftwareRenderer &r, int id) { return r.lockUniformBufferIndex(id, 1).isValid(); } },
		{ "object textures", [](SoftwareRenderer &r) { return r.createObjectTexture(4, 4, 1); },
			[](SoftwareRenderer &r, int id) { r.freeObjectTexture(id); },
			[](SoftwareRenderer &r, int id) { return r.lockObjectTexture(id).isValid(); } },
	};

	for (const Case &c : cases)
	{
		SoftwareRenderer renderer;
		const int id = c.create(renderer);
		EXPECT_TRUE(c.lockIsValid(renderer, id)) << c.name;
		c.free(renderer, id);
		for (const int deadID : { id, -1, 7 })
		{
			bool isValid = true;
			const std::string log = captureStderr([&]() { isValid = c.lockIsValid(renderer, deadID); });
			EXPECT_FALSE(isValid) << c.name << " " << deadID;
			EXPECT_NE(log.find("Error: Couldn't lock"), std::string::npos) << c.name << " " << deadID << ": " << log;
		}
	}

	SoftwareRenderer renderer;
	EXPECT_FALSE(renderer.tryGetObjectTextureDims(-1).has_value());
	EXPECT_FALSE(renderer.tryGetObjectTextureDims(0).has_value());
}

TEST(SoftwareRendererDeathTest, InvalidSizesAndIdsAreFatal)
{
	Debug::setMessageBoxEnabled(false);

	struct Case
	{
		const char *name;
		std::function<void(SoftwareRenderer&)> action;
		std::string pattern;
	};

	RenderMaterialKey threeTextures;
	threeTextures.textureCount = 3;
	const Case cases[] =
	{
		{ "4-byte position components", [](SoftwareRenderer &r) { r.createVertexPositionBuffer(4, 3, 4); },
			assertionPattern("bytesPerComponent == sizeof(double)") },
		{ "no vertices", [](SoftwareRenderer &r) { r.createVertexAttributeBuffer(0, 2, 8); }, assertionPattern("vertexCount > 0") },
		{ "one component", [](SoftwareRenderer &r) { r.createVertexAttributeBuffer(3, 1, 8); }, assertionPattern("componentsPerVertex >= 2") },
		{ "index count not of triangles", [](SoftwareRenderer &r) { r.createIndexBuffer(4, 4); }, assertionPattern("(indexCount % 3) == 0") },
		{ "16-bit indices", [](SoftwareRenderer &r) { r.createIndexBuffer(3, 2); }, assertionPattern("bytesPerIndex == sizeof(int32_t)") },
		{ "no uniform elements", [](SoftwareRenderer &r) { r.createUniformBuffer(0, 8, 8); }, assertionPattern("elementCount > 0") },
		{ "no alignment", [](SoftwareRenderer &r) { r.createUniformBuffer(1, 8, 0); }, assertionPattern("alignmentOfElement > 0") },
		{ "zero-width texture", [](SoftwareRenderer &r) { r.createObjectTexture(0, 4, 1); }, assertionPattern("width > 0") },
		{ "2 bytes per texel", [](SoftwareRenderer &r) { r.createObjectTexture(4, 4, 2); },
			RenderingTest::escapeRegex("Assertion failed: Not implemented: 2\n") },
		{ "three material textures", [threeTextures](SoftwareRenderer &r) { r.createMaterial(threeTextures); },
			assertionPattern("textureIDs.getCount() <= std::size(this->textureIDs)") },
		{ "a uniform read of the wrong type", [](SoftwareRenderer &r)
			{
				const int id = r.createUniformBuffer(2, 16, 8);
				r.uniformBuffers.get(id).get<Matrix4d>(0);
			}, assertionPattern("sizeof(T) == this->bytesPerElement") },
	};

	for (const Case &c : cases)
	{
		EXPECT_EXIT(
		{
			SoftwareRenderer renderer;
			c.action(renderer);
		}, testing::ExitedWithCode(1), c.pattern) << c.name;
	}
}
