#ifndef CIF_FILE_H
#define CIF_FILE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Vector2i.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A .CIF file: small paletted images one after another, each with a screen offset. A few files have no
// headers at all and are known by exact name.
class CIFFile
{
private:
	std::vector<Buffer2D<uint8_t>> images;
	std::vector<Int2> offsets;
public:
	// Largest image accepted (width x height), and the most decoded pixels one file may produce. Below that a
	// file's images may hold one largest image more than its bytes encode at RLE's expansion, the largest of
	// its decoders: a short raw record or stream fills the rest of an image, but no file of records of a few
	// bytes each can make many large images.
	static constexpr int MAX_PIXEL_COUNT = 1024 * 1024;
	static constexpr int64_t MAX_TOTAL_PIXEL_COUNT = int64_t(64) * 1024 * 1024;

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller; `filename` decides the headerless cases.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getImageCount() const;
	int getWidth(int index) const;
	int getHeight(int index) const;
	Int2 getOffset(int index) const;
	Span2D<const uint8_t> getPixels(int index) const;
};

#endif
