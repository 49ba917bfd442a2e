#ifndef EXE_UNPACKER_H
#define EXE_UNPACKER_H

#include <cstddef>

#include "utilities/Buffer.h"
#include "utilities/Span.h"

// Turns the original game's compressed executable (either edition) into its flat unpacked image, in which
// every table and text of the executable data lies.
class ExeUnpacker
{
private:
	Buffer<std::byte> data;
public:
	// Reads the named file through the virtual file system and unpacks it. False with an error line when the
	// file can't be read or its compressed data is damaged; no image then.
	bool init(const char *filename);

	// Unpacks a file already in memory; the name only labels error lines.
	bool initFromBytes(Span<const std::byte> fileBytes, const char *filename);

	// The unpacked image, valid while the unpacker lives.
	Span<const std::byte> getData() const;
};

#endif
