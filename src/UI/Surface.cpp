#include <utility>

#include "SDL_rwops.h"

#include "Surface.h"
#include "Math/Color.h"
#include "Math/Rect.h"

#include "debug/Debug.h"

Surface::Surface()
{
	this->surface = nullptr;
}

Surface::Surface(SDL_Surface *surface)
{
	this->surface = surface;
}

Surface::Surface(Surface &&other) noexcept
{
	this->surface = std::exchange(other.surface, nullptr);
}

Surface::~Surface()
{
	this->clear();
}

Surface &Surface::operator=(Surface &&other) noexcept
{
	if (this != &other)
	{
		this->clear();
		this->surface = std::exchange(other.surface, nullptr);
	}

	return *this;
}

Surface Surface::createWithFormat(int width, int height)
{
	return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
}

Surface Surface::loadBMP(const char *filename)
{
	if ((filename == nullptr) || (filename[0] == '\0'))
	{
		return Surface();
	}

	SDL_RWops *stream = SDL_RWFromFile(filename, "rb");
	SDL_Surface *loaded = (stream != nullptr) ? SDL_LoadBMP_RW(stream, 1) : nullptr;
	SDL_Surface *converted = (loaded != nullptr) ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
	if (loaded != nullptr)
	{
		SDL_FreeSurface(loaded);
	}

	if (converted == nullptr)
	{
		DebugLogWarningFormat("Could not load .BMP \"%s\".", filename);
		return Surface();
	}

	return Surface(converted);
}

bool Surface::isValid() const
{
	return this->surface != nullptr;
}

SDL_Surface *Surface::getSurface() const
{
	return this->surface;
}

int Surface::getWidth() const
{
	return (this->surface != nullptr) ? this->surface->w : 0;
}

int Surface::getHeight() const
{
	return (this->surface != nullptr) ? this->surface->h : 0;
}

void *Surface::getPixels() const
{
	return (this->surface != nullptr) ? this->surface->pixels : nullptr;
}

void Surface::fillRect(const Rect &rect, const Color &color)
{
	DebugAssert(this->surface != nullptr);
	const SDL_Rect sdlRect = { rect.x, rect.y, rect.width, rect.height };
	const Uint32 mapped = SDL_MapRGBA(this->surface->format, color.r, color.g, color.b, color.a);
	SDL_FillRect(this->surface, &sdlRect, mapped);
}

void Surface::blit(const Surface &src, int x, int y)
{
	DebugAssert(this->surface != nullptr);
	DebugAssert(src.surface != nullptr);
	SDL_Rect dstRect = { x, y, src.surface->w, src.surface->h };
	SDL_BlitSurface(src.surface, nullptr, this->surface, &dstRect);
}

void Surface::clear()
{
	if (this->surface != nullptr)
	{
		SDL_FreeSurface(this->surface);
		this->surface = nullptr;
	}
}
