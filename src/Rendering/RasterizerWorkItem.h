#ifndef RASTERIZER_WORK_ITEM_H
#define RASTERIZER_WORK_ITEM_H

#include <cstdint>

// One screen tile that a worker rasterizes, from every worker's bins.
struct RasterizerWorkItem
{
	int32_t binX, binY;
	int32_t binIndex; // binX + binY * binCountX.
};

#endif
