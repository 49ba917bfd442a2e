#ifndef SURFACE_H
#define SURFACE_H

#include "SDL_surface.h"

struct Color;
struct Rect;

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

	// Reads a .BMP file from the path directly (not through the virtual file system) and converts it to
	// ABGR8888. Empty, after a warning, when it can't; a null or empty name is empty without one.
	static Surface loadBMP(const char *filename);

	bool isValid() const;
	SDL_Surface *getSurface() const;
	int getWidth() const;
	int getHeight() const;
	void *getPixels() const;

	// Sets every pixel of the rectangle, clipped to the surface, to the colour; no blending.
	void fillRect(const Rect &rect, const Color &color);

	// Draws the source with its top-left corner at (x, y), clipped; a source with alpha blends over this.
	void blit(const Surface &src, int x, int y);

	void clear();
};

#endif
