#include "SdlUiRenderer.h"
#include "UI/UiDrawCommandList.h"

#include "debug/Debug.h"

namespace
{
	bool isLiveKey(const KeyValuePool<int, SDL_Texture*> &textures, int id)
	{
		return textures.tryGet(id) != nullptr;
	}

	SDL_Rect makeSdlRect(const Rect &rect)
	{
		return SDL_Rect{ rect.x, rect.y, rect.width, rect.height };
	}
}

SdlUiRenderer::SdlUiRenderer()
	: SdlUiRenderer(SdlTextureApi::makeSystem()) { }

SdlUiRenderer::SdlUiRenderer(const SdlTextureApi &api)
	: api(api)
{
	this->renderer = nullptr;
}

SdlUiRenderer::~SdlUiRenderer()
{
	// The renderer may be gone already; its textures went with it.
	this->locks.clear();
	this->textures.clear();
}

void SdlUiRenderer::init(SDL_Renderer *renderer)
{
	this->renderer = renderer;
}

void SdlUiRenderer::shutdown()
{
	for (auto &[id, lock] : this->locks)
	{
		lock.unlock(this->api);
	}

	this->locks.clear();
	for (SDL_Texture *texture : this->textures)
	{
		this->api.destroyTexture(texture);
	}

	this->textures.clear();
	this->renderer = nullptr;
}

int SdlUiRenderer::createTexture(int width, int height, const TextureInitFunc &initFunc)
{
	const int id = this->textures.alloc();
	SDL_Texture *texture = this->api.createTexture(this->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
	if (texture == nullptr)
	{
		DebugLogErrorFormat("Couldn't allocate SDL_Texture with dims %dx%d (%s).", width, height, SDL_GetError());
		this->textures.free(id);
		return -1;
	}

	this->textures.get(id) = texture;
	if (this->api.setBlendMode(texture, SDL_BLENDMODE_BLEND) != 0)
	{
		DebugLogErrorFormat("Couldn't set SDL_Texture blend mode with dims %dx%d (%s).", width, height, SDL_GetError());
		this->api.destroyTexture(texture);
		this->textures.free(id);
		return -1;
	}

	SdlTextureLock lock;
	if (!lock.lock(this->api, texture, width, height))
	{
		DebugLogErrorFormat("Couldn't lock SDL_Texture for writing with dims %dx%d (%s).", width, height, SDL_GetError());
		this->api.destroyTexture(texture);
		this->textures.free(id);
		return -1;
	}

	initFunc(lock.getTexels32());
	lock.unlock(this->api);
	return id;
}

int SdlUiRenderer::createTexture(int width, int height)
{
	return this->createTexture(width, height, [](Span2D<uint32_t> texels)
	{
		std::fill(texels.begin(), texels.end(), INITIAL_TEXEL);
	});
}

void SdlUiRenderer::freeTexture(int id)
{
	if (!isLiveKey(this->textures, id))
	{
		DebugLogWarningFormat("No SDL_Texture to free at ID %d.", id);
		return;
	}

	const auto lockIter = this->locks.find(id);
	if (lockIter != this->locks.end())
	{
		lockIter->second.unlock(this->api);
		this->locks.erase(lockIter);
	}

	this->api.destroyTexture(this->textures.get(id));
	this->textures.free(id);
}

std::optional<Int2> SdlUiRenderer::tryGetTextureDims(int id) const
{
	if (!isLiveKey(this->textures, id))
	{
		DebugLogWarningFormat("No SDL_Texture registered for ID %d.", id);
		return std::nullopt;
	}

	int width = 0;
	int height = 0;
	if (this->api.queryTexture(this->textures.get(id), nullptr, nullptr, &width, &height) != 0)
	{
		DebugLogWarningFormat("Couldn't query SDL_Texture %d dimensions (%s).", id, SDL_GetError());
		return std::nullopt;
	}

	return Int2(width, height);
}

LockedTexture SdlUiRenderer::lockTexture(int id)
{
	if (!isLiveKey(this->textures, id))
	{
		DebugLogWarningFormat("No SDL_Texture to lock at ID %d.", id);
		return LockedTexture();
	}

	SDL_Texture *texture = this->textures.get(id);
	int width = 0;
	int height = 0;
	if (this->api.queryTexture(texture, nullptr, nullptr, &width, &height) != 0)
	{
		DebugLogErrorFormat("Couldn't query SDL_Texture dimensions for ID %d (%s).", id, SDL_GetError());
		return LockedTexture();
	}

	if (this->locks.find(id) != this->locks.end())
	{
		DebugLogErrorFormat("Couldn't lock SDL_Texture for updating (ID %d, dims %dx%d, %s).", id, width, height, "already locked");
		return LockedTexture();
	}

	SdlTextureLock lock;
	if (!lock.lock(this->api, texture, width, height))
	{
		DebugLogErrorFormat("Couldn't lock SDL_Texture for updating (ID %d, dims %dx%d, %s).", id, width, height, SDL_GetError());
		return LockedTexture();
	}

	const Span<std::byte> texels = lock.getTexels();
	this->locks.emplace(id, std::move(lock));
	return LockedTexture(texels, width, height, 4);
}

void SdlUiRenderer::unlockTexture(int id)
{
	if (!isLiveKey(this->textures, id))
	{
		DebugLogWarningFormat("No SDL_Texture to unlock at ID %d.", id);
		return;
	}

	const auto lockIter = this->locks.find(id);
	if (lockIter == this->locks.end())
	{
		// SDL ignores unlocking a texture that isn't locked; so does this.
		return;
	}

	lockIter->second.unlock(this->api);
	this->locks.erase(lockIter);
}

RendererProfilerData2D SdlUiRenderer::getProfilerData() const
{
	int64_t byteCount = 0;
	for (SDL_Texture *texture : this->textures)
	{
		int width = 0;
		int height = 0;
		if (this->api.queryTexture(texture, nullptr, nullptr, &width, &height) == 0)
		{
			byteCount += static_cast<int64_t>(width) * height * 4;
		}
	}

	RendererProfilerData2D data;
	data.init(this->textures.getCount(), byteCount);
	return data;
}

void SdlUiRenderer::draw(const UiDrawCommandList &commandList)
{
	if (this->renderer == nullptr)
	{
		return;
	}

	for (int i = 0; i < commandList.entryCount; i++)
	{
		const Span<const RenderElement2D> elements = commandList.entries[i];
		for (const RenderElement2D &element : elements)
		{
			const bool isClipped = (element.clipRect.width != 0) && (element.clipRect.height != 0);
			if (isClipped)
			{
				const SDL_Rect clipRect = makeSdlRect(element.clipRect);
				SDL_RenderSetClipRect(this->renderer, &clipRect);
			}

			SDL_Texture *texture = this->textures.get(element.id);
			const SDL_Rect dstRect = makeSdlRect(element.rect);
			SDL_RenderCopy(this->renderer, texture, nullptr, &dstRect);

			if (isClipped)
			{
				SDL_RenderSetClipRect(this->renderer, nullptr);
			}
		}
	}
}
