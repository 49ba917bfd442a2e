#ifndef RASTERIZER_INPUT_CACHE_H
#define RASTERIZER_INPUT_CACHE_H

#include <cstdint>

#include "ClipTriangleList.h"
#include "RasterizerBin.h"
#include "RasterizerConstants.h"
#include "RasterizerTriangle.h"

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/ZeroedBuffer.h"

struct RasterizerFrame;

// A worker's set-up triangles of the current batch and its grid of screen tiles.
class RasterizerInputCache
{
private:
	int setUpTriangles(int workerDrawCallIndex, bool enableBackFaceCulling, const Double4 *position0, const Double4 *position1,
		const Double4 *position2, const Double2 *uv0, const Double2 *uv1, const Double2 *uv2, int startIndex, int count,
		const RasterizerFrame &frame);
public:
	ZeroedBuffer<RasterizerTriangle> triangles; // MAX_FRUSTUM_TRIANGLES records, the first triangleCount written.
	int32_t triangleCount;
	Buffer2D<RasterizerBin> bins;
	Buffer<int64_t> binSlotPixelCounts; // Per tile (binX + binY * binCountX): its slots' bounds in pixels, the tile's expected work.
	int32_t binWidth, binHeight;
	int32_t binCountX, binCountY;

	RasterizerInputCache();

	// Tiles of a power-of-two size from 64 to 512 covering the frame buffer; every tile emptied.
	void createBins(int frameBufferWidth, int frameBufferHeight);

	// Empties the triangles and every tile for the next batch.
	void reset();

	// Projects, culls and bins triangles startIndex onwards of one draw call's clipped triangles, in order.
	// Returns the index after the last one handled: less than the list's count when the triangle records or
	// a tile's slots are full, and the caller has to rasterize, reset and continue from there.
	template<int Capacity>
	int setUpTriangles(int workerDrawCallIndex, bool enableBackFaceCulling, const ClipTriangleList<Capacity> &list, int startIndex,
		const RasterizerFrame &frame)
	{
		return this->setUpTriangles(workerDrawCallIndex, enableBackFaceCulling, list.position0, list.position1, list.position2,
			list.uv0, list.uv1, list.uv2, startIndex, list.count, frame);
	}
};

#endif
