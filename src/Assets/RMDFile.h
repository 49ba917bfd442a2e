#ifndef RMD_FILE_H
#define RMD_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A .RMD wilderness block: FLOR, MAP1 and MAP2 layers of 64 x 64 u16 values, element (x, z) at z * 64 + x.
class RMDFile
{
public:
	static constexpr int WIDTH = 64;
	static constexpr int DEPTH = WIDTH;
	static constexpr int ELEMENTS_PER_LAYER = WIDTH * DEPTH;
	static constexpr int BYTES_PER_LAYER = ELEMENTS_PER_LAYER * 2;
	static constexpr int LAYER_COUNT = 3;
	static constexpr int BYTES_PER_FILE = BYTES_PER_LAYER * LAYER_COUNT;
private:
	Buffer2D<uint16_t> flor, map1, map2;
public:
	// False with an error line when the file can't be read or is malformed; the object is then untouched.
	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	// Three zero-filled layers, for a block whose file could not be read.
	void initBlank();

	// 64 x 64 views once initialized; 0 x 0 before.
	Span2D<const uint16_t> getFLOR() const;
	Span2D<const uint16_t> getMAP1() const;
	Span2D<const uint16_t> getMAP2() const;
};

#endif
