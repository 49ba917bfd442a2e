#ifndef RASTERIZER_BIN_H
#define RASTERIZER_BIN_H

#include <cstdint>

#include "RasterizerBinEntry.h"
#include "RasterizerConstants.h"

// One screen tile of one worker: the triangles that may cover it, grouped per draw call. Bounds are
// tile-local pixels, start inclusive, end exclusive, all multiples of TYPICAL_LOOP_UNROLL.
struct RasterizerBin
{
	RasterizerBinEntry entries[RasterizerConstants::MAX_WORKER_DRAW_CALLS];
	int32_t entryCount;
	int32_t triangleIndicesToRasterize[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelStartX[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelEndX[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelStartY[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t binPixelEndY[RasterizerConstants::MAX_FRUSTUM_TRIANGLES];
	int32_t triangleIndicesToRasterizeCount;

	// Fresh entries and no slots; the slot arrays keep their stale values.
	void reset()
	{
		for (RasterizerBinEntry &entry : this->entries)
		{
			entry.clear();
		}

		this->entryCount = 0;
		this->triangleIndicesToRasterizeCount = 0;
	}
};

#endif
