#ifndef SDL_TEXTURE_API_H
#define SDL_TEXTURE_API_H

#include <cstdint>
#include <functional>

#include "SDL_render.h"

// The SDL texture calls of the software backend whose failures it must survive. The system set calls SDL;
// tests hand in their own to make a call fail or a lock return padded rows, which SDL's own renderers
// can't be made to do on demand.
struct SdlTextureApi
{
	std::function<SDL_Texture*(SDL_Renderer *renderer, uint32_t format, int access, int width, int height)> createTexture;
	std::function<int(SDL_Texture *texture, SDL_BlendMode blendMode)> setBlendMode; // 0 on success.
	std::function<int(SDL_Texture *texture, const SDL_Rect *rect, void **pixels, int *pitch)> lockTexture; // 0 on success.
	std::function<void(SDL_Texture *texture)> unlockTexture;
	std::function<int(SDL_Texture *texture, uint32_t *format, int *access, int *width, int *height)> queryTexture; // 0 on success.
	std::function<void(SDL_Texture *texture)> destroyTexture;

	static SdlTextureApi makeSystem();
};

#endif
