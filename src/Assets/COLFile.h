#ifndef COL_FILE_H
#define COL_FILE_H

#include <cstddef>

#include "Palette.h"
#include "utilities/Span.h"

// A .COL palette. Reading never fails: a missing or broken file gives a grayscale palette after a warning,
// so that images still show.
class COLFile
{
private:
	Palette palette;
public:
	static constexpr int FILE_SIZE = 776;
	static constexpr uint32_t VERSION = 0xB123;

	COLFile();

	void init(const char *filename);

	// As init() on the file's bytes, read by the caller (only the first 776 are used).
	void initFromBytes(const char *filename, Span<const std::byte> bytes);

	const Palette &getPalette() const;

	// Colour i is (i, i, i, 255); the stand-in for a missing or broken palette file.
	static Palette makeGrayscalePalette();
};

#endif
