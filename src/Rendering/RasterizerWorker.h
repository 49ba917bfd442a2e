#ifndef RASTERIZER_WORKER_H
#define RASTERIZER_WORKER_H

#include "ClipTriangleList.h"
#include "DrawCallCache.h"
#include "DrawCallTransform.h"
#include "RasterizerConstants.h"
#include "RasterizerCounters.h"
#include "RasterizerInputCache.h"
#include "RasterizerWorkItem.h"
#include "Math/Matrix4.h"
#include "utilities/ZeroedBuffer.h"

#include <atomic>
#include <thread>
#include <vector>

struct RasterizerFrame;

using ClipList = ClipTriangleList<RasterizerConstants::CLIP_LIST_CAPACITY>;

// One worker's per-batch storage and its stages: gather, transform and clip each draw call's triangles, set
// them up into its tiles, and rasterize tiles from every worker's bins. All storage is allocated once and
// left unwritten until a batch uses it, so an idle worker costs address space rather than memory. The
// thread is the worker pool's, which hands each phase over through its release counter.
class RasterizerWorker
{
private:
	// Where the geometry stage stands in the batch, so that it can stop when the tiles are full and go on
	// after they have been drawn.
	int nextDrawCallIndex; // Draw call being worked on.
	bool isDrawCallTransformed; // Whether clipSpaceMeshTriangles holds that draw call.
	int nextMeshTriangleIndex; // Next clip-space triangle to clip.
	int nextFrustumTriangleIndex; // Next clipped triangle to set up.
public:
	ZeroedBuffer<DrawCallCache> drawCallCaches; // The batch's run, copied in at its start.
	ZeroedBuffer<DrawCallTransform> drawCallTransforms;
	int drawCallStartIndex; // First draw call of the batch's run; only the director reads it.
	int drawCallCount;
	const DrawCallCache *runDrawCallCaches; // The batch's run to copy when the worker starts it, or null.
	const Matrix4d *runModels;
	ClipTriangleList<RasterizerConstants::MAX_DRAW_CALL_MESH_TRIANGLES> clipSpaceMeshTriangles;
	ClipTriangleList<RasterizerConstants::MAX_DRAW_CALL_FRUSTUM_TRIANGLES> frustumTriangles;
	ClipList clipList;
	RasterizerInputCache rasterizerInputCache;
	std::vector<RasterizerWorkItem> rasterizerWorkItems;

	// Written by the geometry stage, read by the director after the draw-call phase.
	bool isGeometryDone; // Every draw call of the batch is binned.

	// This frame's time in each phase's work (seconds), written by the worker's thread and read by the director
	// between frames: where the frame's time goes, for benchmarks.
	double geometrySeconds;
	double rasterizeSeconds;
	double wakeSeconds; // From the director's release of each phase to the worker's start on it.

	std::thread thread;

	RasterizerWorker();

	void createBins(int frameBufferWidth, int frameBufferHeight);

	// Whether the draw call's index buffer names only vertices that both vertex buffers hold, and the buffers
	// hold whole vertices (three position and two texture-coordinate doubles each).
	static bool isDrawCallReadable(const DrawCallCache &drawCall);

	// The same from the smallest and largest of the index buffer's triangle indices (0 and -1 for none).
	static bool isDrawCallReadable(const DrawCallCache &drawCall, int32_t minIndex, int32_t maxIndex);

	// Clips one clip-space triangle against the six frustum planes (left, right, bottom, top, near, far) and
	// appends the results, which keep its winding, to the output.
	template<int Capacity>
	static void clipTriangle(const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &uv0, const Double2 &uv1,
		const Double2 &uv2, ClipList &clipList, ClipTriangleList<Capacity> &output);

	// Gathers and transforms draw call i's triangles into clip space.
	void transformDrawCall(int drawCallIndex, const RasterizerFrame &frame);

	// Empties the tiles and starts the geometry stage at the batch's first draw call.
	void beginBatch();

	// Copies drawCallCount draw calls and their model matrices into this worker's storage, then begins the batch.
	void beginBatch(const DrawCallCache *runDrawCallCaches, const Matrix4d *runModels);

	// Gathers, clips, sets up and bins the batch's draw calls from where it last stopped. Stops early when
	// the triangle records or a tile are full; the tiles must then be drawn and emptied (resetBins) before
	// it goes on. Returns isGeometryDone.
	bool runGeometry(const RasterizerFrame &frame);

	// Empties the tiles after they have been drawn; the geometry stage's place is kept.
	void resetBins();

	// Sets a tile's depths (and their depth bounds) to +infinity.
	static void clearTileDepth(RasterizerFrame &frame, const RasterizerInputCache &cache, int binX, int binY);

	// Draws one tile from the bins of workers 0 to workerCount - 1 in worker order, which is the batch's
	// order of draw calls. Returns the tile's counts for the caller to add to the frame's.
	static RasterizerCounters rasterizeBin(RasterizerFrame &frame, const RasterizerWorker *workers, int workerCount, int binX, int binY);

	// Draws tiles from the bins of workers 0 to binWorkerCount - 1: this worker's work items in order, then
	// those that the other workers of poolWorkers haven't reached, from the end of their lists. A tile is drawn
	// by whoever claims it first in tileClaims (indexed by bin index, all false at the start), who first clears
	// its depths when clearsDepth.
	void rasterizeWorkItems(RasterizerFrame &frame, const RasterizerWorker *poolWorkers, int poolWorkerCount, int binWorkerCount,
	                        std::atomic<bool> *tileClaims, bool clearsDepth) const;

	// Draws this worker's draw calls 0 to drawCallCount - 1 on the calling thread: geometry, set-up and
	// binning, then every tile, repeated while the tiles fill up. The depth bounds are first rebuilt from the
	// depth buffer, which the caller may have written.
	void drawBatch(RasterizerFrame &frame);
};

namespace RasterizerClipping
{
	// Whether no plane has the vertex outside, so that clipping passes a triangle of such vertices unchanged.
	inline bool isInsideEveryPlane(const Double4 &v)
	{
		return !((v.x + v.w) < 0.0) && !((v.x - v.w) > 0.0) && !((v.y + v.w) < 0.0) && !((v.y - v.w) > 0.0) && !((v.z + v.w) < 0.0) &&
			!((v.z - v.w) > 0.0);
	}

	// One plane: 0 left, 1 right, 2 bottom, 3 top, 4 near, 5 far. Appends the input triangle's pieces that lie
	// inside (a distance of 0 is inside).
	void clipAgainstPlane(int plane, const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &uv0, const Double2 &uv1,
		const Double2 &uv2, ClipList &output);
}

template<int Capacity>
void RasterizerWorker::clipTriangle(const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &uv0, const Double2 &uv1,
	const Double2 &uv2, ClipList &clipList, ClipTriangleList<Capacity> &output)
{
	// Most triangles lie wholly inside.
	if (RasterizerClipping::isInsideEveryPlane(p0) && RasterizerClipping::isInsideEveryPlane(p1) && RasterizerClipping::isInsideEveryPlane(p2))
	{
		output.append(p0, p1, p2, uv0, uv1, uv2);
		return;
	}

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
