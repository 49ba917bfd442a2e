#ifndef LOCKED_TEXTURE_H
#define LOCKED_TEXTURE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A writable view of a locked texture. No texels means the lock failed. UI texels are four bytes in
// memory order r, g, b, a.
struct LockedTexture
{
	Span<std::byte> texels;
	int width, height;
	int bytesPerTexel; // 1 for 8-bit object textures, 4 for UI textures.

	LockedTexture()
	{
		this->width = 0;
		this->height = 0;
		this->bytesPerTexel = 0;
	}

	LockedTexture(Span<std::byte> texels, int width, int height, int bytesPerTexel)
	{
		this->texels = texels;
		this->width = width;
		this->height = height;
		this->bytesPerTexel = bytesPerTexel;
	}

	bool isValid() const
	{
		return this->texels.isValid();
	}

	Span2D<uint8_t> getTexels8() const
	{
		DebugAssert(this->bytesPerTexel == 1);
		return Span2D<uint8_t>(reinterpret_cast<uint8_t*>(this->texels.get()), this->width, this->height);
	}

	Span2D<uint32_t> getTexels32() const
	{
		DebugAssert(this->bytesPerTexel == 4);
		return Span2D<uint32_t>(reinterpret_cast<uint32_t*>(this->texels.get()), this->width, this->height);
	}
};

#endif
