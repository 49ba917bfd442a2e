#ifndef RENDERER_PROFILER_DATA_2D_H
#define RENDERER_PROFILER_DATA_2D_H

#include <cstdint>

struct RendererProfilerData2D
{
	int uiTextureCount;
	int64_t uiTextureByteCount;

	// -1 until a backend has reported.
	RendererProfilerData2D()
	{
		this->uiTextureCount = -1;
		this->uiTextureByteCount = -1;
	}

	void init(int uiTextureCount, int64_t uiTextureByteCount)
	{
		this->uiTextureCount = uiTextureCount;
		this->uiTextureByteCount = uiTextureByteCount;
	}
};

#endif
