#include "SdlTextureApi.h"

SdlTextureApi SdlTextureApi::makeSystem()
{
	SdlTextureApi api;
	api.createTexture = [](SDL_Renderer *renderer, uint32_t format, int access, int width, int height)
	{
		return SDL_CreateTexture(renderer, format, access, width, height);
	};

	api.setBlendMode = SDL_SetTextureBlendMode;
	api.lockTexture = SDL_LockTexture;
	api.unlockTexture = SDL_UnlockTexture;
	api.queryTexture = [](SDL_Texture *texture, uint32_t *format, int *access, int *width, int *height)
	{
		return SDL_QueryTexture(texture, format, access, width, height);
	};

	api.destroyTexture = SDL_DestroyTexture;
	return api;
}
