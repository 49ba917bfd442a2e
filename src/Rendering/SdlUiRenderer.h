#ifndef SDL_UI_RENDERER_H
#define SDL_UI_RENDERER_H

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "LockedTexture.h"
#include "RendererProfilerData2D.h"
#include "SdlTextureApi.h"
#include "SdlTextureLock.h"
#include "Math/Vector2i.h"

#include "utilities/KeyValuePool.h"
#include "utilities/Span2D.h"

struct UiDrawCommandList;

// UI textures of the software backend, kept as SDL streaming textures (ABGR8888, alpha-blended) under
// integer IDs, and the drawing of the frame's UI elements with SDL's 2D renderer.
class SdlUiRenderer
{
public:
	using TextureInitFunc = std::function<void(Span2D<uint32_t> texels)>;

	static constexpr uint32_t INITIAL_TEXEL = 0xFFFF00FF; // Opaque magenta until the owner fills the texture.
private:
	SDL_Renderer *renderer; // The window's; not owned.
	KeyValuePool<int, SDL_Texture*> textures; // Owned.
	std::unordered_map<int, SdlTextureLock> locks; // Textures locked through lockTexture.
	SdlTextureApi api;
public:
	SdlUiRenderer();
	explicit SdlUiRenderer(const SdlTextureApi &api);
	SdlUiRenderer(const SdlUiRenderer&) = delete;
	~SdlUiRenderer();

	SdlUiRenderer &operator=(const SdlUiRenderer&) = delete;

	void init(SDL_Renderer *renderer);

	// Destroys every texture; IDs start again at 0.
	void shutdown();

	// A new texture whose texels the init function fills; -1 after an error line when SDL can't make it.
	int createTexture(int width, int height, const TextureInitFunc &initFunc);
	int createTexture(int width, int height); // Filled with INITIAL_TEXEL.
	void freeTexture(int id);
	std::optional<Int2> tryGetTextureDims(int id) const;

	// Width × height × 4 bytes in packed rows; the empty view after a warning or error line on failure.
	LockedTexture lockTexture(int id);
	void unlockTexture(int id);

	RendererProfilerData2D getProfilerData() const;

	// Draws the elements in list order into the renderer's current target, each stretched to its
	// rectangle and clipped when its clip rectangle has a width and a height.
	void draw(const UiDrawCommandList &commandList);
};

#endif
