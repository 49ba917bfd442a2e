#ifndef DITHERING_MODE_H
#define DITHERING_MODE_H

// The option Graphics/DitheringMode, clamped to 0..2 by the options store.
enum class DitheringMode
{
	None = 0,
	Classic = 1,
	Modern = 2
};

#endif
