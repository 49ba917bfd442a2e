#ifndef RASTERIZER_WORKER_H
#define RASTERIZER_WORKER_H

#include "ClipTriangleList.h"
#include "DrawCallCache.h"
#include "DrawCallTransform.h"
#include "RasterizerConstants.h"
#include "RasterizerInputCache.h"

#include "utilities/Buffer.h"

struct RasterizerFrame;

using ClipList = ClipTriangleList<RasterizerConstants::CLIP_LIST_CAPACITY>;

// One worker's per-batch storage and its stages: gather, transform and clip each draw call's triangles, set
// them up into its tiles, and rasterize the tiles. All storage is allocated once.
class RasterizerWorker
{
private:
	// Sets up the frustum triangles of draw call i; whenever the tiles fill up, what is binned so far is
	// drawn and the tiles emptied, so a dense view never exceeds the fixed limits and stays in order.
	void setUpFrustumTriangles(int drawCallIndex, RasterizerFrame &frame);
public:
	Buffer<DrawCallCache> drawCallCaches;
	Buffer<DrawCallTransform> drawCallTransforms;
	int drawCallCount;
	ClipTriangleList<RasterizerConstants::MAX_DRAW_CALL_MESH_TRIANGLES> clipSpaceMeshTriangles;
	ClipTriangleList<RasterizerConstants::MAX_DRAW_CALL_FRUSTUM_TRIANGLES> frustumTriangles;
	ClipList clipList;
	RasterizerInputCache rasterizerInputCache;

	RasterizerWorker();

	void createBins(int frameBufferWidth, int frameBufferHeight);

	// Whether the draw call's index buffer names only vertices that both vertex buffers hold, and the buffers
	// hold whole vertices (three position and two texture-coordinate doubles each).
	static bool isDrawCallReadable(const DrawCallCache &drawCall);

	// Clips one clip-space triangle against the six frustum planes (left, right, bottom, top, near, far) and
	// appends the results, which keep its winding, to the output.
	template<int Capacity>
	static void clipTriangle(const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &uv0, const Double2 &uv1,
		const Double2 &uv2, ClipList &clipList, ClipTriangleList<Capacity> &output);

	// Gathers and transforms draw call i's triangles into clip space.
	void transformDrawCall(int drawCallIndex, const RasterizerFrame &frame);

	// Draws this worker's draw calls 0 to drawCallCount - 1 in order, single-threaded: geometry, set-up and
	// binning, then every tile.
	void drawBatch(RasterizerFrame &frame);

	// Rasterizes every tile's entries in order, then counts the set-up triangles as presented.
	void rasterizeBins(RasterizerFrame &frame);
};

namespace RasterizerClipping
{
	// One plane: 0 left, 1 right, 2 bottom, 3 top, 4 near, 5 far. Appends the input triangle's pieces that lie
	// inside (a distance of 0 is inside).
	void clipAgainstPlane(int plane, const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &uv0, const Double2 &uv1,
		const Double2 &uv2, ClipList &output);
}

template<int Capacity>
void RasterizerWorker::clipTriangle(const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &uv0, const Double2 &uv1,
	const Double2 &uv2, ClipList &clipList, ClipTriangleList<Capacity> &output)
{
	clipList.count = 0;
	clipList.append(p0, p1, p2, uv0, uv1, uv2);
	int readStart = 0;
	int readEnd = 1;
	for (int plane = 0; plane < RasterizerConstants::CLIP_PLANE_COUNT; plane++)
	{
		const int writeStart = clipList.count;
		for (int i = readStart; i < readEnd; i++)
		{
			RasterizerClipping::clipAgainstPlane(plane, clipList.position0[i], clipList.position1[i], clipList.position2[i],
				clipList.uv0[i], clipList.uv1[i], clipList.uv2[i], clipList);
		}

		readStart = writeStart;
		readEnd = clipList.count;
	}

	for (int i = readStart; i < readEnd; i++)
	{
		output.append(clipList.position0[i], clipList.position1[i], clipList.position2[i], clipList.uv0[i], clipList.uv1[i], clipList.uv2[i]);
	}
}

#endif
