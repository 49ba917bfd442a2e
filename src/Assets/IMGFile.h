#ifndef IMG_FILE_H
#define IMG_FILE_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Palette.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

// One still image of an .IMG or .MNU file: 8-bit palette indices, a screen offset and an optional
// built-in palette. Some small images have no header and are known by name.
class IMGFile
{
private:
	Buffer2D<uint8_t> pixels;
	int xOffset, yOffset;
	std::unique_ptr<Palette> palette;
public:
	// Largest decoded image accepted (width x height); the game's images are at most one screen.
	static constexpr int MAX_PIXEL_COUNT = 4096 * 1024;

	IMGFile();

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller; `filename` decides the headerless cases.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getWidth() const;
	int getHeight() const;
	int getXOffset() const;
	int getYOffset() const;
	const Buffer2D<uint8_t> &getPixels() const;

	// The built-in palette, or null when the file has none.
	const Palette *getPalette() const;

	// Decodes 256 entries of 6-bit red, green, blue; entry 0 is transparent.
	static void decodePalette(const uint8_t *src, Palette &palette);

	// The built-in palette of the named image file; false with an error line when it has none.
	static bool extractPalette(const char *filename, Palette &palette);
	static bool extractPaletteFromBytes(const char *filename, Span<const std::byte> bytes, Palette &palette);
};

#endif
