#ifndef LGT_FILE_H
#define LGT_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

// An .LGT file: 13 light tables of 256 palette indices; row k of the table is light table k.
class LGTFile
{
private:
	Buffer2D<uint8_t> lightTables;
public:
	static constexpr int TABLE_WIDTH = 256;
	static constexpr int TABLE_COUNT = 13;

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	const Buffer2D<uint8_t> &getLightTables() const;
};

#endif
