#include <utility>

#include "Surface.h"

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

void Surface::clear()
{
	if (this->surface != nullptr)
	{
		SDL_FreeSurface(this->surface);
		this->surface = nullptr;
	}
}
