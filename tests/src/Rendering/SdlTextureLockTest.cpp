#include <cstdint>
#include <cstring>
#include <vector>

#include "gtest/gtest.h"

#include "Rendering/SdlTextureLock.h"

namespace
{
	// A texture whose locked rows lie `pitch` bytes apart, as some SDL renderers hand them out.
	struct PitchedTexture
	{
		int pitch;
		std::vector<uint8_t> memory;
		int lockCount = 0;
		int unlockCount = 0;

		PitchedTexture(int pitch, int height)
			: pitch(pitch), memory(static_cast<size_t>(pitch * height), 0xEE) { }

		SdlTextureApi makeApi()
		{
			SdlTextureApi api;
			api.lockTexture = [this](SDL_Texture*, const SDL_Rect*, void **pixels, int *pitch)
			{
				this->lockCount++;
				*pixels = this->memory.data();
				*pitch = this->pitch;
				return 0;
			};

			api.unlockTexture = [this](SDL_Texture*) { this->unlockCount++; };
			return api;
		}
	};

	SDL_Texture *const FAKE_TEXTURE = reinterpret_cast<SDL_Texture*>(uintptr_t(0x1000));
}

// Rows further apart than width x 4 bytes: the caller sees packed rows holding the texture's texels, and
// what it writes lands in the right rows without touching the padding.
TEST(SdlTextureLock, PaddedRowsAreStagedAndWrittenBack)
{
	constexpr int width = 3;
	constexpr int height = 2;
	constexpr int pitch = 20; // 12 bytes of texels and 8 of padding.
	PitchedTexture texture(pitch, height);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			const uint32_t texel = 0x100u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x);
			std::memcpy(texture.memory.data() + (y * pitch) + (x * 4), &texel, 4);
		}
	}

	const SdlTextureApi api = texture.makeApi();
	SdlTextureLock lock;
	ASSERT_TRUE(lock.lock(api, FAKE_TEXTURE, width, height));
	const Span2D<uint32_t> texels = lock.getTexels32();
	ASSERT_EQ(lock.getTexels().getCount(), width * height * 4);
	EXPECT_NE(static_cast<void*>(texels.get()), static_cast<void*>(texture.memory.data()));
	EXPECT_EQ(texels.get(2, 0), 0x002u);
	EXPECT_EQ(texels.get(0, 1), 0x100u);
	EXPECT_EQ(texels.get(2, 1), 0x102u);

	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			texels.set(x, y, 0xAABBCC00u + static_cast<uint32_t>(x + (y * width)));
		}
	}

	lock.unlock(api);
	EXPECT_FALSE(lock.isLocked());
	EXPECT_EQ(texture.unlockCount, 1);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			uint32_t texel = 0;
			std::memcpy(&texel, texture.memory.data() + (y * pitch) + (x * 4), 4);
			EXPECT_EQ(texel, 0xAABBCC00u + static_cast<uint32_t>(x + (y * width))) << x << ", " << y;
		}

		for (int i = width * 4; i < pitch; i++)
		{
			EXPECT_EQ(texture.memory[(y * pitch) + i], 0xEE) << "padding of row " << y;
		}
	}

	// Unlocking again does nothing.
	lock.unlock(api);
	EXPECT_EQ(texture.unlockCount, 1);
}

TEST(SdlTextureLock, PackedRowsAreUsedInPlace)
{
	PitchedTexture texture(16, 2);
	const SdlTextureApi api = texture.makeApi();
	SdlTextureLock lock;
	ASSERT_TRUE(lock.lock(api, FAKE_TEXTURE, 4, 2));
	EXPECT_EQ(static_cast<void*>(lock.getTexels().get()), static_cast<void*>(texture.memory.data()));
	lock.unlock(api);
	EXPECT_FALSE(lock.getTexels().isValid());
}

TEST(SdlTextureLock, RowsTooShortOrARefusedLockFail)
{
	PitchedTexture texture(8, 2); // Rows of 8 bytes can't hold 3 texels.
	SdlTextureApi api = texture.makeApi();
	SdlTextureLock lock;
	EXPECT_FALSE(lock.lock(api, FAKE_TEXTURE, 3, 2));
	EXPECT_FALSE(lock.isLocked());
	EXPECT_EQ(texture.unlockCount, 1) << "SDL's lock is released again";

	api.lockTexture = [](SDL_Texture*, const SDL_Rect*, void**, int*) { return SDL_SetError("refused"); };
	EXPECT_FALSE(lock.lock(api, FAKE_TEXTURE, 2, 2));
	EXPECT_FALSE(lock.isLocked());
	EXPECT_STREQ(SDL_GetError(), "refused");
}
