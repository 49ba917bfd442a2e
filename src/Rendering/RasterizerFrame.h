#ifndef RASTERIZER_FRAME_H
#define RASTERIZER_FRAME_H

#include <atomic>
#include <cstdint>

#include "DitheringMode.h"
#include "LightBin.h"
#include "RenderCamera.h"
#include "SoftwareObjectTexture.h"
#include "VisibleLight.h"
#include "Math/Matrix4.h"

#include "utilities/Buffer2D.h"
#include "utilities/KeyValuePool.h"

// What every stage of the rasterizer reads of the current frame. The director fills it before workers
// start and leaves it alone until they finish; during a phase only the counters (atomically) and the light
// grid (each tile by one worker, before any rasterization) are written.
struct RasterizerFrame
{
	static constexpr int MAX_VISIBLE_LIGHTS = 256;

	RenderCamera camera;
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

	VisibleLight visibleLights[MAX_VISIBLE_LIGHTS];
	int32_t visibleLightCount;

	// The coarse light grid: one more column and row than whole tiles fit, so it always reaches past the
	// frame buffer's right and bottom edges.
	Buffer2D<LightBin> lightBins;
	int32_t lightBinWidth, lightBinHeight;

	int32_t totalDrawCallCount;

	std::atomic<int32_t> totalPresentedTriangleCount;
	std::atomic<int64_t> totalCoverageTests;
	std::atomic<int64_t> totalDepthTests;
	std::atomic<int64_t> totalColorWrites;

	RasterizerFrame();

	// Sizes and buffers of a frame buffer; each buffer holds width * height values.
	void setFrameBuffer(int width, int height, uint8_t *paletteIndexBuffer, double *depthBuffer, uint32_t *colorBuffer);

	void resetCounters();

	// Tile size of the light grid along one side of the frame buffer: a power of two from 16 to 64.
	static int getLightBinSize(int frameBufferSize, int tilesAcross);
	static int getLightBinWidth(int frameBufferWidth);
	static int getLightBinHeight(int frameBufferHeight);

	// Whether the dither texture has the masks that the dithering mode reads: 8-bit texels, a width (Classic:
	// and a height) that is a power of two, and for Modern four square masks as wide as the texture stacked
	// top to bottom. Modes that read no texture need none.
	static bool isDitherTextureUsable(int ditheringMode, const SoftwareObjectTexture *texture);

	// Sizes the light grid for the frame buffer; the grid is reallocated only when its size changes, and its
	// tiles are left for the workers to fill.
	void setLightBins();
};

#endif
