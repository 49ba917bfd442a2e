#ifndef TXT_FILE_H
#define TXT_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

// A .TXT file: one headerless 128 x 128 image of little-endian 16-bit texels.
class TXTFile
{
private:
	Buffer2D<uint16_t> pixels;
public:
	static constexpr int WIDTH = 128;
	static constexpr int HEIGHT = 128;

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	const Buffer2D<uint16_t> &getPixels() const;
};

#endif
