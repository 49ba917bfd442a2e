#ifndef PALETTE_LOADER_H
#define PALETTE_LOADER_H

#include "Palette.h"
#include "utilities/Buffer.h"

// Reads the palettes of a file by its extension (any letter case): a .COL file gives its palette (or a
// grayscale one after a warning: it never fails), an .FLC or .CEL animation one palette per frame, an .IMG
// or .MNU image its built-in palette.
class PaletteLoader
{
public:
	// On true the output holds the file's palettes, replacing its contents; on false it is untouched.
	static bool tryLoadPalettes(const char *filename, Buffer<Palette> *outPalettes);

	// True when the part of the name after its last '.' equals the extension, ignoring letter case.
	static bool matchesExtension(const char *filename, const char *extension);
};

#endif
