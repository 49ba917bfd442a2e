#ifndef SURFACE_H
#define SURFACE_H

#include "SDL_surface.h"

// Owner of one SDL surface, freed with it. Pixels are 32-bit ABGR8888 (bytes r, g, b, a in memory).
class Surface
{
private:
	SDL_Surface *surface;
public:
	Surface();
	explicit Surface(SDL_Surface *surface); // Takes ownership.
	Surface(Surface &&other) noexcept;
	Surface(const Surface&) = delete;
	~Surface();

	Surface &operator=(Surface &&other) noexcept;
	Surface &operator=(const Surface&) = delete;

	// An ABGR8888 surface of that size; empty when SDL can't make one.
	static Surface createWithFormat(int width, int height);

	bool isValid() const;
	SDL_Surface *getSurface() const;
	int getWidth() const;
	int getHeight() const;
	void *getPixels() const;

	void clear();
};

#endif
