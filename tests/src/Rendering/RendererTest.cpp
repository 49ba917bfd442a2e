#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"
#include "kit/RecordingRenderBackend.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/Renderer.h"
#include "Rendering/ScopedObjectTextureRef.h"
#include "Rendering/Window.h"
#include "UI/UiDrawCommandList.h"

using RenderingTest::captureStderr;
using TestKit::RecordingRenderBackend;
using Kind = RecordingRenderBackend::ResourceKind;

namespace
{
	// A real window of the test video driver and a renderer over a recording backend.
	class RendererFixture : public testing::Test
	{
	protected:
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		std::vector<RenderBackendType> requestedTypes;
		double resolutionScale = 1.0;

		// Starts a renderer whose factory makes a recording backend with the given float width.
		bool initRenderer(int bytesPerFloat, int uniformAlignment = 1, RenderBackendType type = RenderBackendType::Sdl2DSoft3D,
			const std::function<void(RecordingRenderBackend&)> &prepare = nullptr)
		{
			this->renderer = std::make_unique<Renderer>([=, this](RenderBackendType requestedType)
			{
				this->requestedTypes.push_back(requestedType);
				auto recordingBackend = std::make_unique<RecordingRenderBackend>(bytesPerFloat, uniformAlignment);
				this->backend = recordingBackend.get();
				if (prepare)
				{
					prepare(*recordingBackend);
				}

				return recordingBackend;
			});

			return this->renderer->init(&this->window, type, [this]() { return this->resolutionScale; }, 3, DitheringMode::Modern, true,
				"/base/data/");
		}

		void SetUp() override
		{
			ASSERT_TRUE(this->window.init(640, 400, 0, 0, false, RenderBackendType::Sdl2DSoft3D));
		}

		void TearDown() override
		{
			this->renderer = nullptr;
		}
	};

	template<typename T>
	std::vector<T> readValues(const std::vector<std::byte> &bytes)
	{
		std::vector<T> values(bytes.size() / sizeof(T));
		std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
		return values;
	}

	std::vector<double> makeValues(int count)
	{
		std::vector<double> values(count);
		for (int i = 0; i < count; i++)
		{
			values[i] = (i * 0.5) - 3.25;
		}

		return values;
	}

	Matrix4d makeMatrix(double base)
	{
		Matrix4d matrix;
		for (int column = 0; column < 4; column++)
		{
			for (int row = 0; row < 4; row++)
			{
				matrix.set(row, column, base + (column * 4) + row);
			}
		}

		return matrix;
	}
}

TEST_F(RendererFixture, InitMakesTheBackendOfTheTypeAndSizesItsFrameBuffer)
{
	for (const RenderBackendType type : { RenderBackendType::Vulkan, RenderBackendType::Sdl2DSoft3D })
	{
		this->requestedTypes.clear();
		ASSERT_TRUE(this->initRenderer(8, 1, type));
		ASSERT_EQ(this->requestedTypes, std::vector<RenderBackendType> { type });
		EXPECT_TRUE(this->renderer->isInited());

		// Classic interface: scene view 640 x ceil(0.735 x 400) = 294, internal 640 x 288.
		EXPECT_THAT(this->backend->getCalls(), testing::ElementsAre("initContext -> true", "initRendering 640x288 -> true"));
		EXPECT_EQ(this->backend->contextSettings.window, &this->window);
		EXPECT_TRUE(this->backend->contextSettings.enableValidationLayers);
		EXPECT_EQ(this->backend->initSettings.window, &this->window);
		EXPECT_EQ(this->backend->initSettings.dataFolderPath, "/base/data/");
		EXPECT_EQ(this->backend->initSettings.renderThreadsMode, 3);
		EXPECT_EQ(this->backend->initSettings.ditheringMode, DitheringMode::Modern);
	}

	// Destruction logs, shuts the backend down and destroys it.
	const auto calls = this->backend->getSharedCalls();
	const std::string log = captureStderr([this]() { this->renderer = nullptr; });
	EXPECT_NE(log.find("Closing.\n"), std::string::npos);
	EXPECT_THAT(*calls, testing::ElementsAre("initContext -> true", "initRendering 640x288 -> true", "shutdown", "destroyed"));
}

TEST_F(RendererFixture, InitFailures)
{
	struct Case
	{
		const char *name;
		RenderBackendType type;
		bool failContext, failRendering;
		std::string expectedLog;
		std::vector<std::string> expectedCalls;
	};

	const Case cases[] =
	{
		{ "unrecognized", static_cast<RenderBackendType>(7), false, false, "Error: Unrecognized render backend 7.\n", { } },
		{ "context", RenderBackendType::Vulkan, true, false, "Error: Couldn't init render backend 0 context.\n",
			{ "initContext -> false", "shutdown", "destroyed" } },
		{ "rendering", RenderBackendType::Sdl2DSoft3D, false, true, "Error: Couldn't init render backend 1 rendering.\n",
			{ "initContext -> true", "initRendering 640x288 -> false", "shutdown", "destroyed" } },
	};

	for (const Case &c : cases)
	{
		this->backend = nullptr;
		std::shared_ptr<const std::vector<std::string>> calls;
		bool success = true;
		const std::string log = captureStderr([&]()
		{
			success = this->initRenderer(8, 1, c.type, [&](RecordingRenderBackend &recordingBackend)
			{
				recordingBackend.failures.initContext = c.failContext;
				recordingBackend.failures.initRendering = c.failRendering;
				calls = recordingBackend.getSharedCalls();
			});
		});

		EXPECT_FALSE(success) << c.name;
		EXPECT_FALSE(this->renderer->isInited()) << c.name;
		EXPECT_NE(log.find(c.expectedLog), std::string::npos) << c.name << ": " << log;
		if (c.expectedCalls.empty())
		{
			EXPECT_EQ(calls, nullptr) << c.name << ": no backend is made for an unknown type";
		}
		else
		{
			ASSERT_NE(calls, nullptr) << c.name;
			EXPECT_EQ(*calls, c.expectedCalls) << c.name;
		}
	}
}

// The program makes both backends; the Vulkan one can't start on a window without Vulkan support and fails
// start-up as a backend that can't start does.
TEST_F(RendererFixture, TheProgramsBackends)
{
	{
		Renderer programRenderer;
		bool success = true;
		const std::string log = captureStderr([&]()
		{
			success = programRenderer.init(&this->window, RenderBackendType::Vulkan, []() { return 1.0; }, 0, DitheringMode::None,
				false, "data/");
		});

		EXPECT_FALSE(success);
		EXPECT_FALSE(programRenderer.isInited());
		EXPECT_NE(log.find("Error: Couldn't init render backend 0 context.\n"), std::string::npos) << log;
	}

	{
		Renderer programRenderer;
		ASSERT_TRUE(programRenderer.init(&this->window, RenderBackendType::Sdl2DSoft3D, []() { return 0.5; }, 0,
			DitheringMode::None, false, "data/"));
		EXPECT_EQ(programRenderer.getBytesPerFloat(), 8);

		// 640 x 400 window, classic scene view 640 x 294, half scale: 320 x 147 -> 320 x 144.
		const RendererProfilerData3D profilerData = programRenderer.getProfilerData3D();
		EXPECT_EQ(profilerData.width, 320);
		EXPECT_EQ(profilerData.height, 144);
	}
}

// The software backend keeps the backend contract: populating a freed or never-made handle gives the
// facade an invalid view, so it logs and refuses the write instead of ending the program.
TEST_F(RendererFixture, SoftwareBackendRefusesPopulatesOfDeadHandles)
{
	Renderer programRenderer;
	ASSERT_TRUE(programRenderer.init(&this->window, RenderBackendType::Sdl2DSoft3D, []() { return 0.5; }, 0,
		DitheringMode::None, false, "data/"));

	const int positionID = programRenderer.createVertexPositionBuffer(2, 3, 8);
	const int indexID = programRenderer.createIndexBuffer(3, 4);
	const int uniformID = programRenderer.createUniformBuffer(2, sizeof(Matrix4d), alignof(Matrix4d));
	const int textureID = programRenderer.createObjectTexture(2, 2, 1);
	programRenderer.freeVertexPositionBuffer(positionID);
	programRenderer.freeIndexBuffer(indexID);
	programRenderer.freeUniformBuffer(uniformID);
	programRenderer.freeObjectTexture(textureID);

	const double positions[6] = {};
	const int indices[3] = { 0, 1, 0 };
	const uint8_t texels[4] = { 1, 2, 3, 4 };
	bool textureWritten = true;
	const std::string log = captureStderr([&]()
	{
		programRenderer.populateVertexPositionBuffer(positionID, Span<const double>(positions, 6));
		programRenderer.populateIndexBuffer(indexID, Span<const int>(indices, 3));
		programRenderer.populateUniformBufferIndexMatrix4(uniformID, 1, Matrix4d::identity());
		textureWritten = programRenderer.populateObjectTexture8Bit(9999, Span<const uint8_t>(texels, 4));
	});

	EXPECT_FALSE(textureWritten);
	const std::string lines[] =
	{
		"Couldn't lock vertex position buffer " + std::to_string(positionID) + ".",
		"Couldn't lock index buffer " + std::to_string(indexID) + ".",
		"Couldn't lock uniform buffer " + std::to_string(uniformID) + " at index 1.",
		"Couldn't lock object texture 9999."
	};

	for (const std::string &line : lines)
	{
		EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
	}
}

TEST(Renderer, InternalRenderDimensions)
{
	struct Case
	{
		Int2 sceneView;
		double scale;
		Int2 expected;
	};

	const Case cases[] =
	{
		{ Int2(1920, 1080), 1.0, Int2(1920, 1080) },
		{ Int2(1920, 1080), 0.5, Int2(960, 536) }, // 540 with its low three bits cleared.
		{ Int2(40, 30), 0.1, Int2(8, 8) }, // 4 and 3 clear to 0 and are raised to 8.
		{ Int2(1920, 794), 1.0, Int2(1920, 792) }, // Classic interface at 1080 pixels.
		{ Int2(1001, 1003), 0.5, Int2(496, 496) }, // 500.5 rounds away from zero to 501, 501.5 to 502.
		{ Int2(1015, 1017), 1.0, Int2(1008, 1016) },
		{ Int2(0, 0), 1.0, Int2(8, 8) },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(Renderer::makeInternalRenderDimensions(c.sceneView, c.scale), c.expected) << c.sceneView.toString() << " at " << c.scale;
	}
}

TEST_F(RendererFixture, ResizeAndResetTakeTheirSizesFromTheWindow)
{
	ASSERT_TRUE(this->initRenderer(8));

	// The scale is read again on each resize.
	this->resolutionScale = 0.5;
	this->renderer->resize(12345, 678);
	const int expectedResize[6] = { 640, 400, 640, 294, 320, 144 };
	EXPECT_THAT(this->backend->lastResizeArgs, testing::ElementsAreArray(expectedResize));

	SDL_SetWindowSize(this->window.window, 800, 600);
	this->resolutionScale = 1.0;
	this->renderer->handleRenderTargetsReset();
	const int expectedReset[6] = { 800, 600, 800, 441, 800, 440 };
	EXPECT_THAT(this->backend->lastResetArgs, testing::ElementsAreArray(expectedReset));
}

TEST_F(RendererFixture, HandlesOfEachKindAreReusedAndIndependent)
{
	ASSERT_TRUE(this->initRenderer(8));
	Renderer &r = *this->renderer;
	const int texture = r.createObjectTexture(4, 2, 1);
	const int uiTexture = r.createUiTexture(4, 2);
	EXPECT_EQ(texture, 0);
	EXPECT_EQ(uiTexture, 0); // A separate number space.
	EXPECT_EQ(r.createObjectTexture(1, 1, 1), 1);
	r.freeObjectTexture(texture);
	EXPECT_EQ(r.createObjectTexture(8, 8, 1), texture);
	EXPECT_EQ(r.tryGetObjectTextureDims(texture), Int2(8, 8));
	EXPECT_EQ(r.tryGetUiTextureDims(uiTexture), Int2(4, 2));
	EXPECT_EQ(r.tryGetObjectTextureDims(-1), std::nullopt);
	EXPECT_EQ(r.tryGetObjectTextureDims(2), std::nullopt);

	const std::string log = captureStderr([&]() { r.freeUiTexture(uiTexture); r.freeUiTexture(uiTexture); });
	EXPECT_EQ(RenderingTest::countOccurrences(log, "Error: Invalid key 0 to free.\n"), 1) << log;

	const int instance = r.createMaterialInstance();
	r.setMaterialInstanceMeshLightPercent(instance, 0.75);
	r.setMaterialInstanceTexCoordAnimPercent(instance, 0.25);
	EXPECT_EQ(this->backend->tryGetMaterialInstance(instance)->meshLightPercent, 0.75);
	EXPECT_EQ(this->backend->tryGetMaterialInstance(instance)->texCoordAnimPercent, 0.25);
	const std::string missingLog = captureStderr([&]() { r.setMaterialInstanceMeshLightPercent(instance + 1, 0.5); });
	EXPECT_NE(missingLog.find("Missing material instance 1 for updating mesh lighting percent to 0.50."), std::string::npos);
}

// Vertex data goes in as doubles and is stored in the backend's float width.
TEST_F(RendererFixture, PopulateVertexAndIndexBuffers)
{
	for (const int bytesPerFloat : { 8, 4 })
	{
		ASSERT_TRUE(this->initRenderer(bytesPerFloat));
		Renderer &r = *this->renderer;
		ASSERT_EQ(r.getBytesPerFloat(), bytesPerFloat);

		constexpr int vertexCount = 10;
		const std::vector<double> positions = makeValues(vertexCount * 3);
		const int positionBufferID = r.createVertexPositionBuffer(vertexCount, 3, bytesPerFloat);
		const LockedBuffer locked = r.lockVertexPositionBuffer(positionBufferID);
		EXPECT_EQ(locked.bytes.getCount(), vertexCount * 3 * bytesPerFloat);
		EXPECT_EQ(locked.bytesPerElement, bytesPerFloat);
		r.unlockVertexPositionBuffer(positionBufferID);
		r.populateVertexPositionBuffer(positionBufferID, Span<const double>(positions.data(), static_cast<int>(positions.size())));

		const std::vector<double> texCoords = makeValues(vertexCount * 2);
		const int texCoordBufferID = r.createVertexAttributeBuffer(vertexCount, 2, bytesPerFloat);
		r.populateVertexAttributeBuffer(texCoordBufferID, Span<const double>(texCoords.data(), static_cast<int>(texCoords.size())));

		const RecordingRenderBackend::BufferRecord &positionRecord = *this->backend->tryGetVertexPositionBuffer(positionBufferID);
		const RecordingRenderBackend::BufferRecord &texCoordRecord = *this->backend->tryGetVertexAttributeBuffer(texCoordBufferID);
		if (bytesPerFloat == 8)
		{
			EXPECT_EQ(readValues<double>(positionRecord.bytes), positions);
			EXPECT_EQ(readValues<double>(texCoordRecord.bytes), texCoords);
		}
		else
		{
			const std::vector<float> storedPositions = readValues<float>(positionRecord.bytes);
			ASSERT_EQ(storedPositions.size(), positions.size());
			for (size_t i = 0; i < positions.size(); i++)
			{
				EXPECT_EQ(storedPositions[i], static_cast<float>(positions[i]));
			}

			EXPECT_EQ(readValues<float>(texCoordRecord.bytes).back(), static_cast<float>(texCoords.back()));
		}

		EXPECT_EQ(positionRecord.unlockCount, 2);
		EXPECT_FALSE(positionRecord.isLocked);

		const int indices[] = { 0, 1, 2, 2, 3, 0 };
		const int indexBufferID = r.createIndexBuffer(6, 4);
		r.populateIndexBuffer(indexBufferID, Span<const int>(indices, 6));
		EXPECT_EQ(readValues<int>(this->backend->tryGetIndexBuffer(indexBufferID)->bytes), std::vector<int>(std::begin(indices), std::end(indices)));
	}
}

TEST_F(RendererFixture, PopulateMatrices)
{
	struct Case
	{
		int bytesPerFloat;
		int deviceAlignment;
		int expectedStride;
	};

	// On a 4-byte-float backend each matrix is 16 floats, column by column, at its element's stride.
	const Case cases[] = { { 8, 1, 128 }, { 4, 1, 64 }, { 4, 256, 256 } };
	for (const Case &c : cases)
	{
		ASSERT_TRUE(this->initRenderer(c.bytesPerFloat, c.deviceAlignment));
		Renderer &r = *this->renderer;
		const int matrixBytes = 16 * c.bytesPerFloat;
		const int bufferID = r.createUniformBuffer(3, matrixBytes, c.bytesPerFloat);
		const Matrix4d matrices[3] = { makeMatrix(0.0), makeMatrix(100.0), makeMatrix(200.0) };
		r.populateUniformBufferMatrix4s(bufferID, Span<const Matrix4d>(matrices, 3));
		r.populateUniformBufferIndexMatrix4(bufferID, 1, makeMatrix(500.25));

		const RecordingRenderBackend::BufferRecord &record = *this->backend->tryGetUniformBuffer(bufferID);
		ASSERT_EQ(record.bytesPerStride, c.expectedStride);
		const double expectedBases[3] = { 0.0, 500.25, 200.0 };
		for (int i = 0; i < 3; i++)
		{
			for (int element = 0; element < 16; element++)
			{
				const size_t offset = (static_cast<size_t>(i) * c.expectedStride) + (static_cast<size_t>(element) * c.bytesPerFloat);
				double value = 0.0;
				if (c.bytesPerFloat == 8)
				{
					std::memcpy(&value, record.bytes.data() + offset, sizeof(double));
				}
				else
				{
					float floatValue = 0.0f;
					std::memcpy(&floatValue, record.bytes.data() + offset, sizeof(float));
					value = floatValue;
				}

				// Element (row, column) is the (4 column + row)-th number.
				ASSERT_EQ(value, expectedBases[i] + element) << "stride " << c.expectedStride << " matrix " << i << " element " << element;
			}
		}

		EXPECT_THAT(this->backend->getCalls(), testing::Contains("lockUniformBufferIndex 0 1"));
		EXPECT_THAT(this->backend->getCalls(), testing::Contains("unlockUniformBufferIndex 0 1"));
	}
}

TEST_F(RendererFixture, PopulateTextures)
{
	ASSERT_TRUE(this->initRenderer(8));
	Renderer &r = *this->renderer;
	const uint8_t texels[] = { 1, 2, 3, 4, 5, 6 };
	const int textureID = r.createObjectTexture(3, 2, 1);
	EXPECT_TRUE(r.populateObjectTexture8Bit(textureID, Span<const uint8_t>(texels, 6)));
	EXPECT_EQ(readValues<uint8_t>(this->backend->tryGetObjectTexture(textureID)->texels), std::vector<uint8_t>(texels, texels + 6));

	std::array<Color, 256> palette;
	for (int i = 0; i < 256; i++)
	{
		palette[i] = Color(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, static_cast<uint8_t>(i / 2));
	}

	const std::byte indices[] = { std::byte { 0 }, std::byte { 200 } };
	const int uiTextureID = r.createUiTexture(2, 1);
	EXPECT_TRUE(r.populateUiTexture(uiTextureID, Span<const std::byte>(indices, 2), &palette));
	const std::vector<uint8_t> expectedPaletted = { 0, 255, 7, 0, 200, 55, 7, 100 };
	EXPECT_EQ(readValues<uint8_t>(this->backend->tryGetUiTexture(uiTextureID)->texels), expectedPaletted);

	std::array<std::byte, 8> trueColor;
	for (int i = 0; i < 8; i++)
	{
		trueColor[i] = static_cast<std::byte>(10 + i);
	}

	EXPECT_TRUE(r.populateUiTexture(uiTextureID, Span<const std::byte>(trueColor.data(), 8), nullptr));
	EXPECT_EQ(readValues<uint8_t>(this->backend->tryGetUiTexture(uiTextureID)->texels), (std::vector<uint8_t> { 10, 11, 12, 13, 14, 15, 16, 17 }));
}

// A refused lock (a failed create's -1, a freed handle, or a device failure) writes nothing, logs, and never
// unlocks.
TEST_F(RendererFixture, PopulateAfterRefusedLock)
{
	struct Case
	{
		const char *name;
		Kind kind;
		std::function<int(Renderer&)> create;
		std::function<void(Renderer&, int)> populate;
		std::string message; // With %d for the handle.
	};

	const double values[6] = { 1, 2, 3, 4, 5, 6 };
	const int indices[3] = { 0, 1, 2 };
	const Matrix4d matrix = makeMatrix(1.0);
	const uint8_t texels[4] = { 1, 1, 1, 1 };
	const std::byte uiTexels[16] = { };
	const Case cases[] =
	{
		{ "positions", Kind::VertexPositionBuffer, [](Renderer &r) { return r.createVertexPositionBuffer(2, 3, 8); },
			[&](Renderer &r, int id) { r.populateVertexPositionBuffer(id, Span<const double>(values, 6)); }, "Couldn't lock vertex position buffer %d." },
		{ "attributes", Kind::VertexAttributeBuffer, [](Renderer &r) { return r.createVertexAttributeBuffer(2, 3, 8); },
			[&](Renderer &r, int id) { r.populateVertexAttributeBuffer(id, Span<const double>(values, 6)); }, "Couldn't lock vertex attribute buffer %d." },
		{ "indices", Kind::IndexBuffer, [](Renderer &r) { return r.createIndexBuffer(3, 4); },
			[&](Renderer &r, int id) { r.populateIndexBuffer(id, Span<const int>(indices, 3)); }, "Couldn't lock index buffer %d." },
		{ "matrices", Kind::UniformBuffer, [](Renderer &r) { return r.createUniformBuffer(1, 128, 8); },
			[&](Renderer &r, int id) { r.populateUniformBufferMatrix4s(id, Span<const Matrix4d>(&matrix, 1)); }, "Couldn't lock uniform buffer %d." },
		{ "one matrix", Kind::UniformBuffer, [](Renderer &r) { return r.createUniformBuffer(1, 128, 8); },
			[&](Renderer &r, int id) { r.populateUniformBufferIndexMatrix4(id, 0, matrix); }, "Couldn't lock uniform buffer %d at index 0." },
		{ "object texture", Kind::ObjectTexture, [](Renderer &r) { return r.createObjectTexture(2, 2, 1); },
			[&](Renderer &r, int id) { EXPECT_FALSE(r.populateObjectTexture8Bit(id, Span<const uint8_t>(texels, 4))); }, "Couldn't lock object texture %d." },
		{ "UI texture", Kind::UiTexture, [](Renderer &r) { return r.createUiTexture(2, 2); },
			[&](Renderer &r, int id) { EXPECT_FALSE(r.populateUiTexture(id, Span<const std::byte>(uiTexels, 16), nullptr)); }, "Couldn't lock UI texture %d." },
	};

	for (const Case &c : cases)
	{
		const int kind = static_cast<int>(c.kind);
		for (const char *failure : { "failed create", "freed handle", "device failure" })
		{
			ASSERT_TRUE(this->initRenderer(8));
			Renderer &r = *this->renderer;
			int id = -1;
			const std::string what = std::string(c.name) + ", " + failure;
			if (std::string(failure) == "failed create")
			{
				this->backend->failures.creates[kind] = true;
				captureStderr([&]() { id = c.create(r); });
				ASSERT_EQ(id, -1) << what;
			}
			else if (std::string(failure) == "freed handle")
			{
				id = c.create(r);
				ASSERT_GE(id, 0);
				switch (c.kind)
				{
				case Kind::VertexPositionBuffer: r.freeVertexPositionBuffer(id); break;
				case Kind::VertexAttributeBuffer: r.freeVertexAttributeBuffer(id); break;
				case Kind::IndexBuffer: r.freeIndexBuffer(id); break;
				case Kind::UniformBuffer: r.freeUniformBuffer(id); break;
				case Kind::ObjectTexture: r.freeObjectTexture(id); break;
				default: r.freeUiTexture(id); break;
				}
			}
			else
			{
				id = c.create(r);
				this->backend->failures.locks[kind] = true;
			}

			this->backend->clearCalls();
			const std::string log = captureStderr([&]() { c.populate(r, id); });
			EXPECT_NE(log.find("Error: " + Debug::stringFormat(c.message.c_str(), id) + "\n"), std::string::npos) << what << ": " << log;
			ASSERT_EQ(this->backend->getCalls().size(), 1u) << what;
			EXPECT_NE(this->backend->getCalls()[0].find("-> invalid"), std::string::npos) << what << ": " << this->backend->getCalls()[0];
		}
	}
}

TEST_F(RendererFixture, SizeMismatchesAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	ASSERT_TRUE(this->initRenderer(8));
	Renderer &r = *this->renderer;
	const std::vector<double> values = makeValues(29);
	const int positionBufferID = r.createVertexPositionBuffer(10, 3, 8);
	EXPECT_EXIT(r.populateVertexPositionBuffer(positionBufferID, Span<const double>(values.data(), 29)), testing::ExitedWithCode(1),
		RenderingTest::assertionPattern("elementCount == dstDoubles.getCount()"));

	const int uiTextureID = r.createUiTexture(4, 2);
	const std::vector<std::byte> indices(7);
	std::array<Color, 256> palette;
	EXPECT_EXIT(r.populateUiTexture(uiTextureID, Span<const std::byte>(indices.data(), 7), &palette), testing::ExitedWithCode(1),
		RenderingTest::assertionPattern("texels.getCount() == (lockedTexture.texels.getCount() / lockedTexture.bytesPerTexel)"));
}

TEST_F(RendererFixture, BackendContractAssertions)
{
	Debug::setMessageBoxEnabled(false);
	ASSERT_TRUE(this->initRenderer(8));
	Renderer &r = *this->renderer;
	EXPECT_EXIT(r.createIndexBuffer(4, 4), testing::ExitedWithCode(1), RenderingTest::assertionPattern("(indexCount % 3) == 0"));
	EXPECT_EXIT(r.createVertexPositionBuffer(4, 1, 8), testing::ExitedWithCode(1), RenderingTest::assertionPattern("componentsPerVertex >= 2"));
	EXPECT_EXIT(r.createVertexPositionBuffer(4, 3, 4), testing::ExitedWithCode(1),
		RenderingTest::assertionPattern("bytesPerComponent == this->bytesPerFloat"));
}

TEST_F(RendererFixture, SubmitFrameKeepsTheFramesProfilerFigures)
{
	ASSERT_TRUE(this->initRenderer(8));
	Renderer &r = *this->renderer;
	EXPECT_EQ(r.getLastFrameProfilerData3D().drawCallCount, -1);
	EXPECT_EQ(r.getLastFrameProfilerData3D().getPixelCount(), -1);
	EXPECT_EQ(r.getLastFrameProfilerData2D().uiTextureByteCount, -1);
	EXPECT_EQ(r.getLastFrameSubmitSeconds(), 0.0);

	this->backend->profilerData3D.width = 640;
	this->backend->profilerData3D.height = 288;
	this->backend->profilerData3D.drawCallCount = 3;
	this->backend->profilerData2D.init(2, 64);

	const RenderDrawCall drawCalls[3];
	RenderDrawCommandList drawList;
	drawList.addDrawCalls(Span<const RenderDrawCall>(drawCalls, 2));
	drawList.addDrawCalls(Span<const RenderDrawCall>(drawCalls + 2, 1));
	const RenderElement2D elements[1];
	UiDrawCommandList uiList;
	uiList.addElements(Span<const RenderElement2D>(elements, 1));
	RenderCamera camera;
	camera.init(Double3(1.0, 1.0, 1.0), 0.0, 0.0, 90.0, 1.6, 1.0);
	RenderFrameSettings settings;
	settings.init(Color(0, 0, 0, 255), 1.0, -1, 0, 0.5, -1, -1, -1, -1, 1, DitheringMode::None);

	r.submitFrame(drawList, uiList, camera, settings);
	ASSERT_EQ(this->backend->frames.size(), 1u);
	EXPECT_EQ(this->backend->frames[0].drawCommandEntryCount, 2);
	EXPECT_EQ(this->backend->frames[0].drawCallCount, 3);
	EXPECT_EQ(this->backend->frames[0].uiElementCount, 1);
	EXPECT_EQ(r.getLastFrameProfilerData3D().drawCallCount, 3);
	EXPECT_EQ(r.getLastFrameProfilerData3D().getPixelCount(), 640 * 288);
	EXPECT_EQ(r.getLastFrameProfilerData2D().uiTextureByteCount, 64);
	EXPECT_GE(r.getLastFrameSubmitSeconds(), 0.0);
}

TEST_F(RendererFixture, ScopedObjectTextureRefOwnsItsTexture)
{
	ASSERT_TRUE(this->initRenderer(8));
	Renderer &r = *this->renderer;
	{
		ScopedObjectTextureRef empty;
		EXPECT_EQ(empty.getID(), -1);
		EXPECT_EQ(empty.getWidth(), -1);
	}

	EXPECT_TRUE(this->backend->getCalls().size() == 2u) << "an empty reference touches no backend";

	const int first = r.createObjectTexture(3, 5, 1);
	const int second = r.createObjectTexture(2, 2, 1);
	{
		ScopedObjectTextureRef ref(first, r);
		EXPECT_EQ(ref.getWidth(), 3);
		EXPECT_EQ(ref.getHeight(), 5);

		ScopedObjectTextureRef moved(std::move(ref));
		EXPECT_EQ(ref.getID(), -1);
		EXPECT_EQ(moved.getID(), first);

		ScopedObjectTextureRef other(second, r);
		other = std::move(moved); // Frees the second texture first.
		EXPECT_EQ(this->backend->tryGetObjectTexture(second), nullptr);
		EXPECT_NE(this->backend->tryGetObjectTexture(first), nullptr);
		EXPECT_EQ(other.getWidth(), 3);
	}

	EXPECT_EQ(this->backend->getCount(Kind::ObjectTexture), 0);
	EXPECT_EQ(std::count(this->backend->getCalls().begin(), this->backend->getCalls().end(), "freeObjectTexture " + std::to_string(first)), 1);
}

TEST_F(RendererFixture, ScopedObjectTextureRefOfUnknownTextureIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	ASSERT_TRUE(this->initRenderer(8));
	ScopedObjectTextureRef ref;
	EXPECT_EXIT(ref.init(5, *this->renderer), testing::ExitedWithCode(1), "Couldn't get object texture dimensions \\(ID 5\\)\\.\n");
	EXPECT_EXIT(ref.init(-1, *this->renderer), testing::ExitedWithCode(1), RenderingTest::assertionPattern("id >= 0"));
}
