#ifndef RASTERIZER_BIN_H
#define RASTERIZER_BIN_H

#include <cstdint>

#include "RasterizerBinEntry.h"
#include "RasterizerConstants.h"

// One screen tile of one worker: the triangles that may cover it, grouped per draw call. Bounds are
// tile-local pixels, start inclusive, end exclusive, all multiples of TYPICAL_LOOP_UNROLL. Only entries
// below entryCount and slots below triangleIndicesToRasterizeCount hold anything.
struct RasterizerBin
{
	// The counts lead, so that emptying a tile writes one page of it.
	int32_t entryCount;
	int32_t triangleIndicesToRasterizeCount;
	RasterizerBinEntry entries[RasterizerConstants::MAX_WORKER_DRAW_CALLS];
	int32_t triangleIndicesToRasterize[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelStartX[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelEndX[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelStartY[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelEndY[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];

	// No entries and no slots. Entries and slots from the counts on are never read, so they keep whatever
	// they held: a tile is most of half a megabyte, and writing them all would touch every page of every
	// worker's tiles at start-up and on each resize although a frame uses a few.
	void reset()
	{
		this->entryCount = 0;
		this->triangleIndicesToRasterizeCount = 0;
	}
};

#endif
