#ifndef SDL_TEXTURE_LOCK_H
#define SDL_TEXTURE_LOCK_H

#include <cstddef>
#include <cstdint>

#include "SdlTextureApi.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A whole streaming texture of 32-bit texels, locked and seen as tightly packed rows of width × 4 bytes.
// SDL may hand out rows that lie further apart (its pitch); then the texels are staged in a packed copy
// of the locked rows and written back row by row when unlocking. The staging storage is kept for the
// next lock of the same size.
class SdlTextureLock
{
private:
	SDL_Texture *texture; // Null while not locked.
	std::byte *pixels; // As SDL returned them.
	int pitch;
	int width, height;
	Buffer<std::byte> staging;
	bool isStaged;
public:
	SdlTextureLock();
	SdlTextureLock(SdlTextureLock &&other) noexcept = default;
	SdlTextureLock(const SdlTextureLock&) = delete;

	SdlTextureLock &operator=(SdlTextureLock &&other) noexcept = default;
	SdlTextureLock &operator=(const SdlTextureLock&) = delete;

	// False when SDL refuses the lock (its error is left in SDL_GetError) or returns rows shorter than
	// width × 4 bytes.
	bool lock(const SdlTextureApi &api, SDL_Texture *texture, int width, int height);

	bool isLocked() const;

	// Width × height × 4 bytes, row after row; empty while not locked.
	Span<std::byte> getTexels() const;
	Span2D<uint32_t> getTexels32() const;

	// Writes staged rows back, then unlocks. Nothing while not locked.
	void unlock(const SdlTextureApi &api);
};

#endif
