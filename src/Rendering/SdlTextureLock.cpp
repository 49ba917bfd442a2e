#include <algorithm>
#include <cstring>

#include "SdlTextureLock.h"

#include "debug/Debug.h"

namespace
{
	constexpr int BYTES_PER_TEXEL = 4;
}

SdlTextureLock::SdlTextureLock()
{
	this->texture = nullptr;
	this->pixels = nullptr;
	this->pitch = 0;
	this->width = 0;
	this->height = 0;
	this->isStaged = false;
}

bool SdlTextureLock::lock(const SdlTextureApi &api, SDL_Texture *texture, int width, int height)
{
	DebugAssert(this->texture == nullptr);
	DebugAssert(width > 0);
	DebugAssert(height > 0);

	void *lockedPixels = nullptr;
	int lockedPitch = 0;
	if (api.lockTexture(texture, nullptr, &lockedPixels, &lockedPitch) != 0)
	{
		return false;
	}

	const int64_t rowByteCount = static_cast<int64_t>(width) * BYTES_PER_TEXEL;
	const int64_t byteCount = rowByteCount * height;
	if ((lockedPixels == nullptr) || (lockedPitch < rowByteCount) || (byteCount > INT32_MAX))
	{
		api.unlockTexture(texture);
		SDL_SetError("Locked texture rows of %d bytes can't hold %dx%d texels.", lockedPitch, width, height);
		return false;
	}

	this->texture = texture;
	this->pixels = static_cast<std::byte*>(lockedPixels);
	this->pitch = lockedPitch;
	this->width = width;
	this->height = height;
	this->isStaged = lockedPitch != rowByteCount;
	if (this->isStaged)
	{
		if (this->staging.getCount() != byteCount)
		{
			this->staging.init(static_cast<int>(byteCount));
		}

		// The locked rows may hold the texture's current texels; keep them for callers that change only part.
		for (int y = 0; y < height; y++)
		{
			std::memcpy(this->staging.get() + (y * rowByteCount), this->pixels + (static_cast<int64_t>(y) * lockedPitch),
				static_cast<size_t>(rowByteCount));
		}
	}

	return true;
}

bool SdlTextureLock::isLocked() const
{
	return this->texture != nullptr;
}

Span<std::byte> SdlTextureLock::getTexels() const
{
	if (this->texture == nullptr)
	{
		return Span<std::byte>();
	}

	std::byte *texels = this->isStaged ? const_cast<std::byte*>(this->staging.get()) : this->pixels;
	return Span<std::byte>(texels, this->width * this->height * BYTES_PER_TEXEL);
}

Span2D<uint32_t> SdlTextureLock::getTexels32() const
{
	const Span<std::byte> texels = this->getTexels();
	if (!texels.isValid())
	{
		return Span2D<uint32_t>();
	}

	return Span2D<uint32_t>(reinterpret_cast<uint32_t*>(texels.get()), this->width, this->height);
}

void SdlTextureLock::unlock(const SdlTextureApi &api)
{
	if (this->texture == nullptr)
	{
		return;
	}

	if (this->isStaged)
	{
		const int rowByteCount = this->width * BYTES_PER_TEXEL;
		for (int y = 0; y < this->height; y++)
		{
			std::memcpy(this->pixels + (static_cast<int64_t>(y) * this->pitch), this->staging.get() + (y * rowByteCount),
				static_cast<size_t>(rowByteCount));
		}
	}

	api.unlockTexture(this->texture);
	this->texture = nullptr;
	this->pixels = nullptr;
	this->pitch = 0;
	this->isStaged = false;
}
