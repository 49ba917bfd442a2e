#ifndef RASTERIZER_WORKER_POOL_H
#define RASTERIZER_WORKER_POOL_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "RasterizerWorker.h"

#include "utilities/Buffer.h"

struct RasterizerFrame;

// The render threads and the director's side of their protocol. The calling thread (the director) hands a
// batch's draw calls out in contiguous runs, one per worker; every worker then sets up and bins its run, and
// after a barrier draws its own tiles from every worker's bins (a batch of a few triangles is set up by the
// director instead, as worker 0's run). Phases are handed over through two counters
// rather than a lock: a worker waits for the release counter to move, and the director for the busy count to
// reach 0. Both sides spin briefly before they sleep, since the next phase usually follows within
// microseconds and waking a sleeping thread costs far more. The threads are recreated only when the thread
// count changes.
class RasterizerWorkerPool
{
private:
	enum class Phase
	{
		DrawCalls,
		Rasterizing,
		Exit
	};

	// The director writes the phase settings below and every worker's run, then bumps the release counter
	// (release order); a worker that sees it move (acquire order) reads them. Each worker lowers the busy count
	// when it has finished the phase (release order), and the director reads what the workers wrote once it
	// sees 0. Each counter has a cache line of its own: the spinning readers of one don't stall the writers of
	// the other.
	alignas(64) std::atomic<uint32_t> releaseCount;
	alignas(64) std::atomic<int32_t> busyWorkerCount;
	alignas(64) Phase phase;

	Buffer<RasterizerWorker> workers;
	std::unique_ptr<std::atomic<bool>[]> tileClaims; // One per tile, cleared before each rasterization phase.
	std::unique_ptr<int64_t[]> tileCosts; // One per tile: the drawn workers' slot pixels there, for ordering work items.
	int tileCount;
	int binsWidth, binsHeight; // The frame-buffer size the workers' tiles were made for.

	// Phase settings, written by the director while the workers wait.
	RasterizerFrame *frame;
	bool shouldClearDepth; // The first rasterization phase of a clearing batch clears each tile's depths before drawing it.
	bool shouldBinLights; // The light grid is filled once per batch.
	int rasterizeWorkerCount; // Workers whose bins this rasterization phase draws.
	bool isSerialBatch; // Worker 0 draws every tile, the others none.
	std::chrono::steady_clock::time_point releaseTime; // When the director released the workers into the phase.

	int batchCount; // Of the last frame.
	double geometryPhaseSeconds, rasterizePhaseSeconds; // The last frame's time from each phase's start to its last worker's end.

	// Runs on each worker's thread from the release count at its start until the exit phase.
	void workerLoop(int workerIndex, uint32_t seenReleaseCount);

	// A worker's share of the two phases.
	void runDrawCallPhase(RasterizerWorker &worker, int workerIndex);
	void runRasterizePhase(RasterizerWorker &worker, int workerIndex);

	// A worker's run of the draw-call phase: its draw calls copied, set up and binned, and its part of the light
	// grid filled. Returns the seconds it took.
	double runDrawCalls(RasterizerWorker &worker, int lightBinPart, int lightBinPartCount);

	// The draw-call phase of a batch too small for the workers, on the director's thread: worker 0's run set up
	// and binned, and the light grid filled.
	void runDirectorDrawCalls();

	// Waits until the release counter differs from the one seen and returns it.
	uint32_t awaitRelease(uint32_t seenReleaseCount);

	// Releases every worker into the phase and waits until all have finished it; returns the seconds it took.
	double runPhase(Phase phase);

	// Orders every worker's work items by the tiles' slot pixels in the bins of workers 0 to
	// drawnWorkerCount - 1, most first (ties in row-major order).
	void orderWorkItems(int drawnWorkerCount);
public:
	// Called with the worker index before each thread is started; lets tests make a start fail by throwing.
	std::function<void(int)> beforeThreadStart;

	RasterizerWorkerPool();
	RasterizerWorkerPool(const RasterizerWorkerPool&) = delete;
	~RasterizerWorkerPool();

	RasterizerWorkerPool &operator=(const RasterizerWorkerPool&) = delete;

	// Makes the pool hold threadCount idle workers with tiles for the frame buffer (stopping and joining the
	// old ones first when the count changes) and deals the tiles out in row-major order, round-robin. Each
	// rasterization phase a worker draws its own tiles costliest first, then takes the cheapest of those that
	// others haven't reached. When a
	// thread can't start, the workers that did are stopped and joined, the pool is left empty and false is
	// returned after an error line.
	bool init(int threadCount, int frameBufferWidth, int frameBufferHeight);

	// Stops and joins every worker; the pool is then empty.
	void stop();

	// New tiles for a new frame-buffer size; the next init deals them out again.
	void resizeBins(int frameBufferWidth, int frameBufferHeight);

	int getWorkerCount() const;
	const RasterizerWorker &getWorker(int index) const;

	// Starts a frame: the batch count goes back to 0.
	void beginFrame();

	int getBatchCount() const;

	// The last frame's time in the draw-call phases (geometry, set-up, binning, light grid) and
	// in the rasterization phases, from the director's start of each to its last worker's end; each worker's
	// busy time in them is its geometrySeconds and rasterizeSeconds, and its wakeSeconds the time it took to
	// start on them.
	double getGeometryPhaseSeconds() const;
	double getRasterizePhaseSeconds() const;

	// Draws count draw calls in order. The first batch of a frame clears the depth buffer. A serial batch is
	// drawn by one worker tile by tile, for draw calls whose pixels read other tiles.
	void runBatch(RasterizerFrame &frame, const DrawCallCache *drawCallCaches, const Matrix4d *models, int count, bool isClearingBatch,
		bool isSerial);
};

#endif
