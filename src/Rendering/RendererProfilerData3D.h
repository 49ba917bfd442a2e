#ifndef RENDERER_PROFILER_DATA_3D_H
#define RENDERER_PROFILER_DATA_3D_H

#include <cstdint>

// A backend that doesn't count something reports 0 for it.
struct RendererProfilerData3D
{
	int width, height; // Internal render size.
	int threadCount;
	int drawCallCount;
	int presentedTriangleCount;
	int objectTextureCount;
	int64_t objectTextureByteCount;
	int materialCount;
	int visibleLightCount;
	int64_t coverageTestCount;
	int64_t depthTestCount;
	int64_t colorWriteCount;

	// -1 until a backend has reported.
	RendererProfilerData3D()
	{
		this->width = -1;
		this->height = -1;
		this->threadCount = -1;
		this->drawCallCount = -1;
		this->presentedTriangleCount = -1;
		this->objectTextureCount = -1;
		this->objectTextureByteCount = -1;
		this->materialCount = -1;
		this->visibleLightCount = -1;
		this->coverageTestCount = -1;
		this->depthTestCount = -1;
		this->colorWriteCount = -1;
	}

	int64_t getPixelCount() const
	{
		return ((this->width >= 0) && (this->height >= 0)) ? (static_cast<int64_t>(this->width) * this->height) : -1;
	}
};

#endif
