#ifndef SET_FILE_H
#define SET_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A .SET file: headerless 64 x 64 wall textures of palette indices, one after another.
class SETFile
{
private:
	Buffer<Buffer2D<uint8_t>> images;
public:
	static constexpr int IMAGE_WIDTH = 64;
	static constexpr int IMAGE_HEIGHT = 64;

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getImageCount() const;
	Span2D<const uint8_t> getPixels(int index) const;
};

#endif
