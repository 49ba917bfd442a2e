#ifndef RASTERIZER_FRAME_H
#define RASTERIZER_FRAME_H

#include <atomic>
#include <cstdint>

#include "DitheringMode.h"
#include "SoftwareObjectTexture.h"
#include "Math/Matrix4.h"

#include "utilities/KeyValuePool.h"

// What every stage of the rasterizer reads of the current frame. The director fills it before workers
// start and leaves it alone until they finish; only the counters are written during a phase.
struct RasterizerFrame
{
	Matrix4d viewProjMatrix;
	Matrix4d invViewMatrix;
	Matrix4d invProjMatrix;

	int32_t frameBufferWidth, frameBufferHeight;
	double frameBufferWidthReal, frameBufferHeightReal;
	double frameBufferWidthRealRecip, frameBufferHeightRealRecip;

	uint8_t *paletteIndexBuffer;
	double *depthBuffer;
	uint32_t *colorBuffer;

	const KeyValuePool<int, SoftwareObjectTexture> *objectTextures;
	const SoftwareObjectTexture *paletteTexture; // 32-bit colours of the palette indices.
	const SoftwareObjectTexture *lightTableTexture; // Rows are light levels (0 brightest), columns palette indices.
	const SoftwareObjectTexture *ditherTexture;
	const SoftwareObjectTexture *skyBgTexture;

	int ditheringMode; // An int so that a value outside the enum is seen and refused.
	double ambientPercent;
	double screenSpaceAnimPercent;
	double horizonScreenSpaceY;

	std::atomic<int32_t> totalPresentedTriangleCount;
	std::atomic<int64_t> totalCoverageTests;
	std::atomic<int64_t> totalDepthTests;
	std::atomic<int64_t> totalColorWrites;

	RasterizerFrame();

	// Sizes and buffers of a frame buffer; each buffer holds width * height values.
	void setFrameBuffer(int width, int height, uint8_t *paletteIndexBuffer, double *depthBuffer, uint32_t *colorBuffer);

	void resetCounters();
};

#endif
