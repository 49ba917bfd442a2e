#ifndef RASTERIZER_BIN_ENTRY_H
#define RASTERIZER_BIN_ENTRY_H

#include <cstdint>

// One draw call's run of contiguous triangle slots inside one tile.
struct RasterizerBinEntry
{
	int32_t workerDrawCallIndex;
	int32_t triangleIndicesStartIndex;
	int32_t triangleIndicesCount;

	void clear()
	{
		this->workerDrawCallIndex = -1;
		this->triangleIndicesStartIndex = -1;
		this->triangleIndicesCount = 0;
	}
};

#endif
