#ifndef BYTE_READER_H
#define BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "utilities/Span.h"

// Bounded little-endian reader over a file's bytes. A read past the end returns 0 and sets a sticky
// failure flag, so a parser can read a whole header and check once.
class ByteReader
{
private:
	const uint8_t *data;
	int count;
	int offset;
	bool failed;
public:
	ByteReader(const uint8_t *data, int count);
	explicit ByteReader(Span<const std::byte> bytes);

	int getOffset() const;
	int getCount() const;
	int getRemaining() const;
	bool hasFailed() const;

	// Moves to an absolute offset; one past the end of the data fails.
	void seek(int offset);
	void skip(int count);

	uint8_t readU8();
	uint16_t readU16();
	uint32_t readU32();

	// The next `count` bytes, or null (and the failure flag) when they are not all there.
	const uint8_t *readBytes(int count);

	// The text of a fixed-size field up to its first NUL (a full field has none); empty on failure.
	std::string readFixedString(int size);
};

#endif
