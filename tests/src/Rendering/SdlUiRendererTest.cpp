#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SDL.h"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Rendering/SdlUiRenderer.h"
#include "UI/UiDrawCommandList.h"

using RenderingTest::captureStderr;
using RenderingTest::escapeRegex;

namespace
{
	// SDL's software renderer on a window of the test video driver, with texture calls that can be told to
	// fail and a count of destroyed textures.
	class SdlUiRendererFixture : public testing::Test
	{
	public:
		SDL_Window *window = nullptr;
		SDL_Renderer *renderer = nullptr;
		bool failCreate = false;
		bool failBlendMode = false;
		bool failLock = false;
		int destroyCount = 0;

		SdlTextureApi makeApi()
		{
			const SdlTextureApi system = SdlTextureApi::makeSystem();
			SdlTextureApi api = system;
			api.createTexture = [this, system](SDL_Renderer *renderer, uint32_t format, int access, int width, int height)
			{
				return this->failCreate ? (SDL_SetError("no memory"), nullptr) : system.createTexture(renderer, format, access, width, height);
			};

			api.setBlendMode = [this, system](SDL_Texture *texture, SDL_BlendMode mode)
			{
				return this->failBlendMode ? SDL_SetError("no blending") : system.setBlendMode(texture, mode);
			};

			api.lockTexture = [this, system](SDL_Texture *texture, const SDL_Rect *rect, void **pixels, int *pitch)
			{
				return this->failLock ? SDL_SetError("no lock") : system.lockTexture(texture, rect, pixels, pitch);
			};

			api.destroyTexture = [this, system](SDL_Texture *texture)
			{
				this->destroyCount++;
				system.destroyTexture(texture);
			};

			return api;
		}

		void SetUp() override
		{
			ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
			this->window = SDL_CreateWindow("test", 0, 0, 32, 32, 0);
			ASSERT_NE(this->window, nullptr) << SDL_GetError();
			this->renderer = SDL_CreateRenderer(this->window, -1, SDL_RENDERER_SOFTWARE);
			ASSERT_NE(this->renderer, nullptr) << SDL_GetError();
		}

		void TearDown() override
		{
			if (this->renderer != nullptr)
			{
				SDL_DestroyRenderer(this->renderer);
			}

			if (this->window != nullptr)
			{
				SDL_DestroyWindow(this->window);
			}

			SDL_QuitSubSystem(SDL_INIT_VIDEO);
		}
	};
}

TEST_F(SdlUiRendererFixture, NewTexturesAreOpaqueMagenta)
{
	SdlUiRenderer uiRenderer(this->makeApi());
	uiRenderer.init(this->renderer);
	const int id = uiRenderer.createTexture(4, 2);
	ASSERT_EQ(id, 0);
	EXPECT_EQ(uiRenderer.tryGetTextureDims(id), Int2(4, 2));

	const LockedTexture locked = uiRenderer.lockTexture(id);
	ASSERT_TRUE(locked.isValid());
	EXPECT_EQ(locked.width, 4);
	EXPECT_EQ(locked.height, 2);
	EXPECT_EQ(locked.bytesPerTexel, 4);
	ASSERT_EQ(locked.texels.getCount(), 32);
	const Span2D<uint32_t> texels = locked.getTexels32();
	for (const uint32_t texel : texels)
	{
		EXPECT_EQ(texel, 0xFFFF00FFu);
	}

	// Bytes in memory: r, g, b, a.
	EXPECT_EQ(locked.texels[0], std::byte(0xFF));
	EXPECT_EQ(locked.texels[1], std::byte(0x00));
	EXPECT_EQ(locked.texels[2], std::byte(0xFF));
	EXPECT_EQ(locked.texels[3], std::byte(0xFF));
	uiRenderer.unlockTexture(id);

	uiRenderer.shutdown();
	EXPECT_EQ(this->destroyCount, 1);
	EXPECT_EQ(uiRenderer.createTexture(1, 1), -1) << "no renderer after shutdown";
}

TEST_F(SdlUiRendererFixture, IdsAreReusedAndProfiled)
{
	SdlUiRenderer uiRenderer(this->makeApi());
	uiRenderer.init(this->renderer);
	const RendererProfilerData2D empty = uiRenderer.getProfilerData();
	EXPECT_EQ(empty.uiTextureCount, 0);
	EXPECT_EQ(empty.uiTextureByteCount, 0);

	const int a = uiRenderer.createTexture(4, 2);
	const int b = uiRenderer.createTexture(3, 3);
	const int c = uiRenderer.createTexture(1, 1);
	EXPECT_EQ(a, 0);
	EXPECT_EQ(b, 1);
	EXPECT_EQ(c, 2);
	uiRenderer.freeTexture(b);
	EXPECT_EQ(this->destroyCount, 1);
	const int d = uiRenderer.createTexture(5, 1);
	EXPECT_EQ(d, b);

	const RendererProfilerData2D profilerData = uiRenderer.getProfilerData();
	EXPECT_EQ(profilerData.uiTextureCount, 3);
	EXPECT_EQ(profilerData.uiTextureByteCount, (8 + 1 + 5) * 4);

	uiRenderer.shutdown();
	EXPECT_EQ(this->destroyCount, 4);
	uiRenderer.init(this->renderer);
	EXPECT_EQ(uiRenderer.createTexture(1, 1), 0) << "IDs start again after shutdown";
	uiRenderer.shutdown();
}

TEST_F(SdlUiRendererFixture, IdsThatArentLiveAreWarnedAbout)
{
	SdlUiRenderer uiRenderer(this->makeApi());
	uiRenderer.init(this->renderer);
	const int freedID = uiRenderer.createTexture(2, 2);
	const int liveID = uiRenderer.createTexture(2, 2);
	uiRenderer.freeTexture(freedID);
	this->destroyCount = 0;

	for (const int id : { -1, freedID, 99 })
	{
		const std::string idText = std::to_string(id);
		std::optional<Int2> dims;
		LockedTexture locked;
		const std::string log = captureStderr([&]()
		{
			uiRenderer.freeTexture(id);
			locked = uiRenderer.lockTexture(id);
			uiRenderer.unlockTexture(id);
			dims = uiRenderer.tryGetTextureDims(id);
		});

		EXPECT_NE(log.find("Warning: No SDL_Texture to free at ID " + idText + ".\n"), std::string::npos) << log;
		EXPECT_NE(log.find("Warning: No SDL_Texture to lock at ID " + idText + ".\n"), std::string::npos) << log;
		EXPECT_NE(log.find("Warning: No SDL_Texture to unlock at ID " + idText + ".\n"), std::string::npos) << log;
		EXPECT_NE(log.find("Warning: No SDL_Texture registered for ID " + idText + ".\n"), std::string::npos) << log;
		EXPECT_FALSE(locked.isValid());
		EXPECT_EQ(locked.texels.getCount(), 0);
		EXPECT_EQ(locked.width, 0);
		EXPECT_EQ(locked.height, 0);
		EXPECT_EQ(locked.bytesPerTexel, 0);
		EXPECT_FALSE(dims.has_value());
	}

	EXPECT_EQ(this->destroyCount, 0);
	EXPECT_EQ(uiRenderer.getProfilerData().uiTextureCount, 1);
	EXPECT_EQ(uiRenderer.tryGetTextureDims(liveID), Int2(2, 2));
	uiRenderer.shutdown();
}

// Every failed creation leaves the pool as it was and destroys the texture it had made.
TEST_F(SdlUiRendererFixture, FailedCreationsLeakNothing)
{
	struct Case
	{
		bool SdlUiRendererFixture::*failure;
		const char *expectedError;
		int expectedDestroys;
	};

	const Case cases[] =
	{
		{ &SdlUiRendererFixture::failCreate, "Error: Couldn't allocate SDL_Texture with dims 6x3 (no memory).\n", 0 },
		{ &SdlUiRendererFixture::failBlendMode, "Error: Couldn't set SDL_Texture blend mode with dims 6x3 (no blending).\n", 1 },
		{ &SdlUiRendererFixture::failLock, "Error: Couldn't lock SDL_Texture for writing with dims 6x3 (no lock).\n", 1 },
	};

	for (const Case &c : cases)
	{
		SdlUiRenderer uiRenderer(this->makeApi());
		uiRenderer.init(this->renderer);
		ASSERT_EQ(uiRenderer.createTexture(1, 1), 0);
		this->destroyCount = 0;
		this->*c.failure = true;
		int id = 0;
		const std::string log = captureStderr([&]() { id = uiRenderer.createTexture(6, 3); });
		this->*c.failure = false;
		EXPECT_EQ(id, -1) << c.expectedError;
		EXPECT_NE(log.find(c.expectedError), std::string::npos) << log;
		EXPECT_EQ(this->destroyCount, c.expectedDestroys) << c.expectedError;
		EXPECT_EQ(uiRenderer.getProfilerData().uiTextureCount, 1) << c.expectedError;
		EXPECT_EQ(uiRenderer.createTexture(1, 1), 1) << "the failed creation's key was freed";
		uiRenderer.shutdown();
	}

	// A lock that fails after creation returns the empty view.
	SdlUiRenderer uiRenderer(this->makeApi());
	uiRenderer.init(this->renderer);
	const int id = uiRenderer.createTexture(2, 3);
	this->failLock = true;
	LockedTexture locked;
	const std::string log = captureStderr([&]() { locked = uiRenderer.lockTexture(id); });
	this->failLock = false;
	EXPECT_FALSE(locked.isValid());
	EXPECT_NE(log.find("Error: Couldn't lock SDL_Texture for updating (ID 0, dims 2x3, no lock).\n"), std::string::npos) << log;
	uiRenderer.shutdown();
}

// Texels written through a lock are the texture's texels after unlocking.
TEST_F(SdlUiRendererFixture, LockedTexelsAreKept)
{
	SdlUiRenderer uiRenderer(this->makeApi());
	uiRenderer.init(this->renderer);
	const int id = uiRenderer.createTexture(3, 2);
	LockedTexture locked = uiRenderer.lockTexture(id);
	ASSERT_TRUE(locked.isValid());
	for (int i = 0; i < 6; i++)
	{
		locked.getTexels32().get()[i] = 0xFF000000u | static_cast<uint32_t>(i);
	}

	uiRenderer.unlockTexture(id);
	locked = uiRenderer.lockTexture(id);
	ASSERT_TRUE(locked.isValid());
	for (int i = 0; i < 6; i++)
	{
		EXPECT_EQ(locked.getTexels32().get()[i], 0xFF000000u | static_cast<uint32_t>(i));
	}

	uiRenderer.unlockTexture(id);
	uiRenderer.shutdown();
}

TEST_F(SdlUiRendererFixture, DrawingAFreedTextureIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
	{
		SdlUiRenderer uiRenderer(this->makeApi());
		uiRenderer.init(this->renderer);
		const int id = uiRenderer.createTexture(2, 2);
		uiRenderer.freeTexture(id);
		const RenderElement2D element(id, Rect(0, 0, 4, 4), Rect());
		UiDrawCommandList commandList;
		commandList.addElements(Span<const RenderElement2D>(&element, 1));
		uiRenderer.draw(commandList);
	}, testing::ExitedWithCode(1), escapeRegex("Index '") + "-?[0-9]+" + escapeRegex("' out of bounds.") + "\n");
}
