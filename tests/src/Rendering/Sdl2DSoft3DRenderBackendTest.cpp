#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "SDL.h"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/XvfbServer.h"

#include "Math/Matrix4.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/Sdl2DSoft3DRenderBackend.h"
#include "Rendering/Window.h"
#include "UI/UiDrawCommandList.h"

using RenderingTest::assertionPattern;
using RenderingTest::captureStderr;

namespace
{
	constexpr int WINDOW_WIDTH = 64;
	constexpr int WINDOW_HEIGHT = 48;
	constexpr int INTERNAL_WIDTH = 32;
	constexpr int INTERNAL_HEIGHT = 24;
	constexpr Color CLEAR_COLOR(10, 20, 30, 255);

	// One UI element of the test frame with the texels of its texture.
	struct TestElement
	{
		int textureWidth, textureHeight;
		std::vector<Color> texels;
		Rect rect, clipRect;
	};

	// A clipped opaque element, one overlapping it and reaching past its clip, and a half-transparent one over
	// both the second and the clear colour. (SDL's own software renderer drops a clipped stretch of a texture
	// one texel wide or high, so the clipped texture is 2 x 2.)
	std::vector<TestElement> makeTestElements()
	{
		const Color red(255, 0, 0, 255);
		const Color green(0, 255, 0, 255);
		const Color yellow(255, 255, 0, 255);
		const Color halfBlue(0, 0, 255, 128);
		return
		{
			{ 2, 2, { red, red, red, red }, Rect(0, 0, 20, 10), Rect(5, 2, 10, 4) },
			{ 2, 1, { green, yellow }, Rect(12, 4, 8, 6), Rect() },
			{ 1, 1, { halfBlue }, Rect(18, 8, 12, 8), Rect(0, 0, 0, 5) }, // A clip without width is no clip.
		};
	}

	struct ExpectedPixel
	{
		Color color;
		bool isBlended;
	};

	// The frame as painted element after element with nearest sampling and alpha blending.
	std::vector<ExpectedPixel> paintExpectedFrame(const std::vector<TestElement> &elements, const Color &clearColor)
	{
		std::vector<ExpectedPixel> pixels(WINDOW_WIDTH * WINDOW_HEIGHT, ExpectedPixel{ clearColor, false });
		for (const TestElement &element : elements)
		{
			const bool isClipped = (element.clipRect.width != 0) && (element.clipRect.height != 0);
			for (int y = element.rect.getTop(); y < element.rect.getBottom(); y++)
			{
				for (int x = element.rect.getLeft(); x < element.rect.getRight(); x++)
				{
					if (isClipped && !element.clipRect.contains(Int2(x, y)))
					{
						continue;
					}

					const int u = ((x - element.rect.x) * element.textureWidth) / element.rect.width;
					const int v = ((y - element.rect.y) * element.textureHeight) / element.rect.height;
					const Color src = element.texels[u + (v * element.textureWidth)];
					ExpectedPixel &dst = pixels[x + (y * WINDOW_WIDTH)];
					auto blend = [&src](uint8_t s, uint8_t d)
					{
						return static_cast<uint8_t>(std::lround(((s * src.a) + (d * (255.0 - src.a))) / 255.0));
					};

					dst.color = Color(blend(src.r, dst.color.r), blend(src.g, dst.color.g), blend(src.b, dst.color.b),
						static_cast<uint8_t>(std::lround(src.a + (dst.color.a * (255.0 - src.a) / 255.0))));
					dst.isBlended = dst.isBlended || (src.a != 255);
				}
			}
		}

		return pixels;
	}

	// Fills a UI texture through its lock as the renderer facade does.
	void fillUiTexture(RenderBackend &backend, int id, const std::vector<Color> &texels)
	{
		const LockedTexture locked = backend.lockUiTexture(id);
		ASSERT_TRUE(locked.isValid());
		ASSERT_EQ(locked.texels.getCount(), static_cast<int>(texels.size() * 4));
		uint32_t *dst = locked.getTexels32().get();
		for (size_t i = 0; i < texels.size(); i++)
		{
			dst[i] = texels[i].toBits();
		}

		backend.unlockUiTexture(id);
	}

	// Compares a screenshot with the painted frame: exact, except ±1 per channel where something was blended.
	void expectScreenshot(const Surface &screenshot, const std::vector<ExpectedPixel> &expected)
	{
		ASSERT_TRUE(screenshot.isValid());
		ASSERT_EQ(screenshot.getWidth(), WINDOW_WIDTH);
		ASSERT_EQ(screenshot.getHeight(), WINDOW_HEIGHT);
		ASSERT_EQ(screenshot.getSurface()->format->format, SDL_PIXELFORMAT_ABGR8888);
		int mismatchCount = 0;
		for (int y = 0; y < WINDOW_HEIGHT; y++)
		{
			const uint32_t *row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screenshot.getPixels()) +
				(y * screenshot.getSurface()->pitch));
			for (int x = 0; x < WINDOW_WIDTH; x++)
			{
				const Color actual = Color::fromBits(row[x]);
				const ExpectedPixel &pixel = expected[x + (y * WINDOW_WIDTH)];
				const int tolerance = pixel.isBlended ? 1 : 0;
				const bool matches = (std::abs(actual.r - pixel.color.r) <= tolerance) && (std::abs(actual.g - pixel.color.g) <= tolerance) &&
					(std::abs(actual.b - pixel.color.b) <= tolerance) && (std::abs(actual.a - pixel.color.a) <= tolerance);
				if (!matches && (mismatchCount++ < 10))
				{
					ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << row[x] << " instead of " << pixel.color.toBits();
				}
			}
		}

		EXPECT_EQ(mismatchCount, 0);
	}

	// A window of the current video driver with a started backend whose texture calls can be watched.
	class BackendTestContext
	{
	public:
		Window window;
		std::unique_ptr<Sdl2DSoft3DRenderBackend> backend;
		int destroyCount = 0;
		bool failLock = false;
		uint32_t gameWorldFill = 0; // When non-zero, what every locked game-world texel becomes, standing in for the scene.

		bool init(bool fullGameWindow)
		{
			if (!this->window.init(WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, fullGameWindow, RenderBackendType::Sdl2DSoft3D))
			{
				return false;
			}

			const SdlTextureApi system = SdlTextureApi::makeSystem();
			SdlTextureApi api = system;
			api.lockTexture = [this, system](SDL_Texture *texture, const SDL_Rect *rect, void **pixels, int *pitch)
			{
				if (this->failLock)
				{
					return SDL_SetError("lock refused");
				}

				const int result = system.lockTexture(texture, rect, pixels, pitch);
				int width = 0;
				int height = 0;
				SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
				if ((result == 0) && (this->gameWorldFill != 0) && (width == INTERNAL_WIDTH) && (height == INTERNAL_HEIGHT))
				{
					for (int y = 0; y < height; y++)
					{
						uint32_t *row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(*pixels) + (y * *pitch));
						std::fill(row, row + width, this->gameWorldFill);
					}
				}

				return result;
			};

			api.destroyTexture = [this, system](SDL_Texture *texture)
			{
				this->destroyCount++;
				system.destroyTexture(texture);
			};

			this->backend = std::make_unique<Sdl2DSoft3DRenderBackend>(api);
			RenderContextSettings contextSettings;
			contextSettings.init(&this->window, false);
			if (!this->backend->initContext(contextSettings))
			{
				this->backend->shutdown();
				return false;
			}

			RenderInitSettings initSettings;
			initSettings.init(&this->window, "data/", INTERNAL_WIDTH, INTERNAL_HEIGHT, 0, DitheringMode::None);
			return this->backend->initRendering(initSettings);
		}

		~BackendTestContext()
		{
			if (this->backend != nullptr)
			{
				this->backend->shutdown();
			}
		}

		// Live resources for every ID a frame with draw calls names, and one draw call of a triangle with no
		// area, so that the scene draws nothing over the game-world texture.
		RenderFrameSettings sceneFrameSettings;
		RenderDrawCall sceneDrawCall;

		void createEmptyScene()
		{
			RenderBackend &b = *this->backend;
			this->sceneFrameSettings.paletteTextureID = b.createObjectTexture(256, 1, 4);
			this->sceneFrameSettings.lightTableTextureID = b.createObjectTexture(256, 16, 1);
			this->sceneFrameSettings.ditherTextureID = b.createObjectTexture(4, 4, 1);
			this->sceneFrameSettings.skyBgTextureID = b.createObjectTexture(1, 1, 4);
			this->sceneFrameSettings.visibleLightsBufferID = b.createUniformBuffer(256, 5 * sizeof(double), alignof(double));
			this->sceneFrameSettings.visibleLightCount = 0;

			const Matrix4d identity = Matrix4d::identity();
			this->sceneDrawCall.transformBufferID = b.createUniformBuffer(1, sizeof(Matrix4d), alignof(Matrix4d));
			std::memcpy(b.lockUniformBuffer(this->sceneDrawCall.transformBufferID).bytes.get(), &identity, sizeof(identity));
			this->sceneDrawCall.transformIndex = 0;
			this->sceneDrawCall.positionBufferID = b.createVertexPositionBuffer(3, 3, 8);
			this->sceneDrawCall.normalBufferID = b.createVertexAttributeBuffer(3, 3, 8);
			this->sceneDrawCall.texCoordBufferID = b.createVertexAttributeBuffer(3, 2, 8);
			this->sceneDrawCall.indexBufferID = b.createIndexBuffer(3, 4);
			for (const LockedBuffer &locked : { b.lockVertexPositionBuffer(this->sceneDrawCall.positionBufferID),
				b.lockVertexAttributeBuffer(this->sceneDrawCall.normalBufferID), b.lockVertexAttributeBuffer(this->sceneDrawCall.texCoordBufferID) })
			{
				const Span<double> values = locked.getDoubles();
				std::fill(values.begin(), values.end(), 0.0);
			}
			const Span<int> indices = b.lockIndexBuffer(this->sceneDrawCall.indexBufferID).getInts();
			indices[0] = 0;
			indices[1] = 1;
			indices[2] = 2;

			const int textureIDs[] = { b.createObjectTexture(1, 1, 1) };
			RenderMaterialKey materialKey;
			materialKey.init(VertexShaderType::Basic, FragmentShaderType::Opaque, Span<const int>(textureIDs, 1), RenderLightingType::PerMesh,
				false, true, true);
			this->sceneDrawCall.materialID = b.createMaterial(materialKey);
		}

		void submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList, const Color &clearColor)
		{
			RenderFrameSettings frameSettings = this->sceneFrameSettings;
			frameSettings.clearColor = clearColor;
			this->backend->submitFrame(drawCommandList, uiCommandList, RenderCamera(), frameSettings);
		}

		// Draws the test elements over the clear colour and checks the screenshot.
		void drawAndCheckTestFrame()
		{
			const std::vector<TestElement> testElements = makeTestElements();
			std::vector<RenderElement2D> elements;
			for (const TestElement &testElement : testElements)
			{
				const int id = this->backend->createUiTexture(testElement.textureWidth, testElement.textureHeight);
				ASSERT_GE(id, 0);
				fillUiTexture(*this->backend, id, testElement.texels);
				elements.emplace_back(id, testElement.rect, testElement.clipRect);
			}

			UiDrawCommandList uiCommandList;
			uiCommandList.addElements(Span<const RenderElement2D>(elements.data(), 1));
			uiCommandList.addElements(Span<const RenderElement2D>(elements.data() + 1, 2));
			this->submitFrame(RenderDrawCommandList(), uiCommandList, CLEAR_COLOR);
			expectScreenshot(this->backend->getScreenshot(), paintExpectedFrame(testElements, CLEAR_COLOR));

			const RendererProfilerData2D profilerData = this->backend->getProfilerData2D();
			EXPECT_EQ(profilerData.uiTextureCount, 3);
			EXPECT_EQ(profilerData.uiTextureByteCount, (4 + 2 + 1) * 4);
		}
	};
}

TEST(Sdl2DSoft3DRenderBackend, ComposesClearColourAndUiElements)
{
	BackendTestContext context;
	ASSERT_TRUE(context.init(false)) << SDL_GetError();
	context.drawAndCheckTestFrame();
}

// Without an accelerated renderer (the dummy video driver has none) SDL's software renderer is used.
TEST(Sdl2DSoft3DRenderBackend, FallsBackToSdlsSoftwareRenderer)
{
	Window window;
	ASSERT_TRUE(window.init(WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, false, RenderBackendType::Sdl2DSoft3D));
	ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
	Sdl2DSoft3DRenderBackend backend;
	RenderContextSettings contextSettings;
	contextSettings.init(&window, false);
	bool success = false;
	const std::string log = captureStderr([&]() { success = backend.initContext(contextSettings); });
	EXPECT_TRUE(success) << log;
	EXPECT_NE(log.find("Warning: Failed to init accelerated SDL_Renderer, trying software fallback ("), std::string::npos) << log;
	EXPECT_NE(log.find("Created SDL_Renderer with \"software\""), std::string::npos) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_EQ(window.getPixelDimensions(), Int2(WINDOW_WIDTH, WINDOW_HEIGHT));
	EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "nearest");
	backend.shutdown();
}

// A frame with draw calls copies the game-world texture into the scene view (the classic interface's upper
// 0.735 of the window) before the UI is drawn over it. A scene of a see-through palette colour (colour 0) is
// opaque in the screenshot, as on the screen.
TEST(Sdl2DSoft3DRenderBackend, SceneIsStretchedIntoTheSceneView)
{
	for (const auto &[fullGameWindow, sceneAlpha] : { std::pair(false, 255), std::pair(true, 255), std::pair(false, 0) })
	{
		SCOPED_TRACE(std::to_string(fullGameWindow) + " " + std::to_string(sceneAlpha));
		BackendTestContext context;
		ASSERT_TRUE(context.init(fullGameWindow));
		const Color sceneColor(200, 100, 50, 255);
		context.gameWorldFill = Color(sceneColor.r, sceneColor.g, sceneColor.b, static_cast<uint8_t>(sceneAlpha)).toBits();
		context.createEmptyScene();

		RenderDrawCommandList drawCommandList;
		drawCommandList.addDrawCalls(Span<const RenderDrawCall>(&context.sceneDrawCall, 1));
		const int uiTextureID = context.backend->createUiTexture(1, 1);
		fillUiTexture(*context.backend, uiTextureID, { Color(0, 0, 0, 255) });
		const RenderElement2D element(uiTextureID, Rect(2, 2, 4, 4), Rect());
		UiDrawCommandList uiCommandList;
		uiCommandList.addElements(Span<const RenderElement2D>(&element, 1));
		const LockedBuffer lights = context.backend->lockUniformBuffer(context.sceneFrameSettings.visibleLightsBufferID);
		std::fill(lights.bytes.begin(), lights.bytes.end(), std::byte(0));
		context.sceneFrameSettings.visibleLightCount = 3;
		context.submitFrame(drawCommandList, uiCommandList, CLEAR_COLOR);

		// The frame's figures: one draw call of a triangle without area, so nothing presented or tested.
		const RendererProfilerData3D profilerData = context.backend->getProfilerData3D();
		EXPECT_EQ(profilerData.threadCount, context.backend->getSoftwareRenderer().workerPool.getWorkerCount());
		EXPECT_GE(profilerData.threadCount, 1);
		EXPECT_EQ(profilerData.drawCallCount, 1);
		EXPECT_EQ(profilerData.visibleLightCount, 3);
		EXPECT_EQ(profilerData.presentedTriangleCount, 0);
		EXPECT_EQ(profilerData.coverageTestCount, 0);
		EXPECT_EQ(profilerData.colorWriteCount, 0);

		std::vector<ExpectedPixel> expected(WINDOW_WIDTH * WINDOW_HEIGHT, ExpectedPixel{ CLEAR_COLOR, false });
		const int sceneViewHeight = fullGameWindow ? WINDOW_HEIGHT : 36; // ceil(0.735 x 48)
		for (int i = 0; i < (WINDOW_WIDTH * sceneViewHeight); i++)
		{
			expected[i].color = sceneColor;
		}

		for (int y = 2; y < 6; y++)
		{
			for (int x = 2; x < 6; x++)
			{
				expected[x + (y * WINDOW_WIDTH)].color = Color(0, 0, 0, 255);
			}
		}

		expectScreenshot(context.backend->getScreenshot(), expected);
	}
}

// A frame whose game-world texture can't be locked is dropped with an error; the next one is whole.
TEST(Sdl2DSoft3DRenderBackend, FailedSceneLockDropsOnlyThatFrame)
{
	BackendTestContext context;
	ASSERT_TRUE(context.init(false));
	context.createEmptyScene();
	RenderDrawCommandList drawCommandList;
	drawCommandList.addDrawCalls(Span<const RenderDrawCall>(&context.sceneDrawCall, 1));

	context.failLock = true;
	const std::string log = captureStderr([&]() { context.submitFrame(drawCommandList, UiDrawCommandList(), CLEAR_COLOR); });
	context.failLock = false;
	EXPECT_NE(log.find("Error: Couldn't lock game world texture for scene rendering (lock refused).\n"), std::string::npos) << log;

	context.drawAndCheckTestFrame();
}

TEST(Sdl2DSoft3DRenderBackend, ResizeRecreatesTargetsAndClearsFrameBuffers)
{
	BackendTestContext context;
	ASSERT_TRUE(context.init(false));
	RendererProfilerData3D profilerData = context.backend->getProfilerData3D();
	EXPECT_EQ(profilerData.width, INTERNAL_WIDTH);
	EXPECT_EQ(profilerData.height, INTERNAL_HEIGHT);
	EXPECT_EQ(profilerData.objectTextureCount, 0);
	EXPECT_EQ(profilerData.materialCount, 0);

	const int uiTextureID = context.backend->createUiTexture(2, 2);
	const int objectTextureID = context.backend->createObjectTexture(8, 8, 1);
	context.destroyCount = 0;
	context.backend->resize(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH, 36, 16, 8);
	EXPECT_EQ(context.destroyCount, 2) << "both targets are recreated";
	profilerData = context.backend->getProfilerData3D();
	EXPECT_EQ(profilerData.width, 16);
	EXPECT_EQ(profilerData.height, 8);
	EXPECT_EQ(profilerData.objectTextureCount, 1);
	EXPECT_EQ(profilerData.objectTextureByteCount, 64);

	const SoftwareRenderer &softwareRenderer = context.backend->getSoftwareRenderer();
	for (const uint8_t index : softwareRenderer.paletteIndexBuffer)
	{
		ASSERT_EQ(index, 0);
	}

	for (const double depth : softwareRenderer.depthBuffer)
	{
		ASSERT_EQ(depth, std::numeric_limits<double>::infinity());
	}

	// Resources survive; a reset of the render targets to the same size recreates them again.
	EXPECT_EQ(context.backend->tryGetUiTextureDims(uiTextureID), Int2(2, 2));
	EXPECT_EQ(context.backend->tryGetObjectTextureDims(objectTextureID), Int2(8, 8));
	context.destroyCount = 0;
	context.backend->handleRenderTargetsReset(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH, 36, 16, 8);
	EXPECT_EQ(context.destroyCount, 2);

	context.backend->freeUiTexture(uiTextureID);
	context.drawAndCheckTestFrame();
}

TEST(Sdl2DSoft3DRenderBackend, StartUpFailures)
{
	// A window without an SDL window gets no renderer; shutdown still completes.
	{
		Window window;
		Sdl2DSoft3DRenderBackend backend;
		RenderContextSettings contextSettings;
		contextSettings.init(&window, false);
		bool success = true;
		const std::string log = captureStderr([&]()
		{
			backend.handleRenderTargetsReset(64, 48, 64, 36, 32, 24);
			success = backend.initContext(contextSettings);
		});

		EXPECT_NE(log.find("Error: Missing SDL_Renderer for render targets reset.\n"), std::string::npos) << log;
		EXPECT_FALSE(success);
		EXPECT_NE(log.find("Error: Couldn't create software fallback SDL_Renderer ("), std::string::npos) << log;
		EXPECT_NE(log.find("Error: Couldn't create SDL_Renderer ("), std::string::npos) << log;
		backend.shutdown();
		const RendererProfilerData2D profilerData = backend.getProfilerData2D();
		EXPECT_EQ(profilerData.uiTextureCount, 0);
		EXPECT_EQ(profilerData.uiTextureByteCount, 0);
	}

	// A game-world texture that can't be made fails start-up.
	{
		Window window;
		ASSERT_TRUE(window.init(WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, false, RenderBackendType::Sdl2DSoft3D));
		Sdl2DSoft3DRenderBackend backend;
		RenderContextSettings contextSettings;
		contextSettings.init(&window, false);
		ASSERT_TRUE(backend.initContext(contextSettings));
		RenderInitSettings initSettings;
		initSettings.init(&window, "data/", 0, 0, 0, DitheringMode::None);
		bool success = true;
		const std::string log = captureStderr([&]() { success = backend.initRendering(initSettings); });
		EXPECT_FALSE(success);
		EXPECT_NE(log.find("Error: Couldn't create game world texture with dimensions 0x0 ("), std::string::npos) << log;
		backend.shutdown();
	}
}

TEST(Sdl2DSoft3DRenderBackendDeathTest, DestructionWithoutShutdownIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
	{
		Window window;
		window.init(WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, false, RenderBackendType::Sdl2DSoft3D);
		Sdl2DSoft3DRenderBackend backend;
		RenderContextSettings contextSettings;
		contextSettings.init(&window, false);
		backend.initContext(contextSettings);
	}, testing::ExitedWithCode(1), assertionPattern("this->window == nullptr"));
}

// The same frame in a real window of a virtual X server, with whichever renderer SDL picks there.
TEST(Sdl2DSoft3DRenderBackendUnderXvfb, ComposesTheSameFrame)
{
	if (!TestKit::XvfbServer::isInstalled())
	{
		FAIL() << "Xvfb is not installed (scripts/install-deps.sh --tests installs it).";
	}

	TestKit::XvfbServer server;
	ASSERT_TRUE(server.start(640, 480)) << "Xvfb didn't start.";
	const TestKit::ScopedLeakCheckerPause leakCheckerPause;
	const TestKit::ScopedEnvironmentVariable driver("SDL_VIDEODRIVER", "x11");
	const TestKit::ScopedEnvironmentVariable display("DISPLAY", server.getDisplayName().c_str());
	BackendTestContext context;
	ASSERT_TRUE(context.init(false)) << SDL_GetError();
	EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
	context.drawAndCheckTestFrame();
}
