#ifndef RCI_FILE_H
#define RCI_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// An .RCI file: headerless 320 x 100 screens of palette indices (animated surfaces), one after another.
class RCIFile
{
private:
	Buffer<Buffer2D<uint8_t>> images;
public:
	static constexpr int IMAGE_WIDTH = 320;
	static constexpr int IMAGE_HEIGHT = 100;

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getImageCount() const;
	Span2D<const uint8_t> getPixels(int index) const;
};

#endif
