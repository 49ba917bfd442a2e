#ifndef RASTERIZER_WORKER_POOL_H
#define RASTERIZER_WORKER_POOL_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "RasterizerWorker.h"

#include "utilities/Buffer.h"

struct RasterizerFrame;

// The render threads and the director's side of their protocol. The calling thread (the director) hands a
// batch's draw calls out in contiguous runs, one per worker; every worker then sets up and bins its run, and
// after a barrier draws its own tiles from every worker's bins. The threads sleep between batches and are
// recreated only when the thread count changes.
class RasterizerWorkerPool
{
private:
	std::mutex mutex; // Guards every worker's flags and the phase settings below.
	std::condition_variable workerCondVar; // Workers wait here; the director notifies all.
	std::condition_variable directorCondVar; // The director waits here; each worker notifies one.
	Buffer<RasterizerWorker> workers;
	std::unique_ptr<std::atomic<bool>[]> tileClaims; // One per tile, cleared before each rasterization phase.
	std::unique_ptr<int64_t[]> tileCosts; // One per tile: the drawn workers' slot pixels there, for ordering work items.
	int tileCount;
	int binsWidth, binsHeight; // The frame-buffer size the workers' tiles were made for.

	// Phase settings, written by the director under the mutex while the workers wait.
	RasterizerFrame *frame;
	bool shouldBinLights; // The light grid is filled once per batch.
	int rasterizeWorkerCount; // Workers whose bins this rasterization phase draws.
	bool isSerialBatch; // Worker 0 draws every tile, the others none.
	std::chrono::steady_clock::time_point releaseTime; // When the director released the workers into the phase.

	int batchCount; // Of the last frame.
	double geometryPhaseSeconds, rasterizePhaseSeconds; // The last frame's time from each phase's start to its last worker's end.

	void workerLoop(int workerIndex);

	// With the mutex held: waits until every worker shows the flag.
	template<typename Predicate>
	void waitForAll(std::unique_lock<std::mutex> &lock, Predicate predicate);

	void stopLocked(std::unique_lock<std::mutex> &lock);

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

	// The last frame's time in the draw-call phases (geometry, set-up, binning, depth clear, light grid) and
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
