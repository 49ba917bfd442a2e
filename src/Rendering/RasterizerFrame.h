#ifndef RASTERIZER_FRAME_H
#define RASTERIZER_FRAME_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "DitheringMode.h"
#include "LightBin.h"
#include "RasterizerConstants.h"
#include "RasterizerCounters.h"
#include "RenderCamera.h"
#include "SoftwareObjectTexture.h"
#include "VisibleLight.h"
#include "Math/Matrix4.h"

#include "utilities/Buffer.h"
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

	// For skipping hidden blocks: one value per block of TYPICAL_LOOP_UNROLL pixels of a depth-buffer row, never
	// below a depth in that block other than not-a-number, so that a triangle no nearer than the value fails
	// every depth test there. Empty when the width isn't a whole number of blocks; read only while
	// hasDepthBounds, which a new frame buffer clears and a depth clear or rebuild sets.
	Buffer<double> depthBounds;
	int32_t depthBoundsPerRow;
	bool hasDepthBounds;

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
	std::atomic<int64_t> totalDepthTestsRun; // For benchmarks: the depth tests not skipped by the depth bounds.

	RasterizerFrame();

	// Sizes and buffers of a frame buffer; each buffer holds width * height values.
	void setFrameBuffer(int width, int height, uint8_t *paletteIndexBuffer, double *depthBuffer, uint32_t *colorBuffer);

	void resetCounters();

	// Adds a worker's counts to the totals.
	void addCounters(const RasterizerCounters &counters);

	// Sets the depths of the rectangle at (startX, startY) to +infinity, with their depth bounds; the part
	// outside the frame buffer is left out. startX and width are multiples of TYPICAL_LOOP_UNROLL or reach
	// the right edge.
	void clearDepthRect(int startX, int startY, int width, int height);

	// Depth bounds from the depth buffer as it is, for a depth buffer written elsewhere.
	void rebuildDepthBounds();

	// The bound of the block holding pixel x of row y, after a write there.
	void updateDepthBound(int x, int y)
	{
		constexpr int BLOCK_SIZE = RasterizerConstants::TYPICAL_LOOP_UNROLL;
		const int blockX = x / BLOCK_SIZE;
		const double *depths = this->depthBuffer + (blockX * BLOCK_SIZE) + (static_cast<size_t>(y) * this->frameBufferWidth);

		// Comparisons leave not-a-number out: no depth test passes against it.
		double bound = -std::numeric_limits<double>::infinity();
		for (int k = 0; k < BLOCK_SIZE; k++)
		{
			bound = (depths[k] > bound) ? depths[k] : bound;
		}

		this->depthBounds.begin()[blockX + (static_cast<size_t>(y) * this->depthBoundsPerRow)] = bound;
	}

	// Tile size of the light grid along one side of the frame buffer: a power of two from 16 to 64.
	static int getLightBinSize(int frameBufferSize, int tilesAcross);
	static int getLightBinWidth(int frameBufferWidth);
	static int getLightBinHeight(int frameBufferHeight);

	// Whether the dither texture has the masks that the dithering mode reads: 8-bit texels, a width (Classic:
	// and a height) that is a power of two, and for Modern four square masks as wide as the texture stacked
	// top to bottom. Modes that read no texture need none.
	static bool isDitherTextureUsable(int ditheringMode, const SoftwareObjectTexture *texture);

	// Whether the sky texture has a first texel, an 8-bit palette index, for the horizon mirror to show where
	// the mirrored row lies off the frame buffer.
	static bool isSkyTextureUsable(const SoftwareObjectTexture *texture);

	// Sizes the light grid for the frame buffer; the grid is reallocated only when its size changes, and its
	// tiles are left for the workers to fill.
	void setLightBins();
};

#endif
