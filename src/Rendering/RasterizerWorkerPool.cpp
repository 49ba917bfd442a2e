#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>

#include "RasterizerFrame.h"
#include "RasterizerLightBinning.h"
#include "RasterizerWorkerPool.h"
#include "SoftwareIndexBuffer.h"

#include "debug/Debug.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{
	// How long a waiting thread spins before it sleeps: long enough to cover the director's work between two
	// phases and between a frame's batches, short enough that an idle pool soon stops taking processor time.
	constexpr double SPIN_SECONDS = 200.0e-6;
	constexpr int SPINS_PER_CLOCK_READ = 32;

	double getSecondsSince(std::chrono::steady_clock::time_point start)
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}

	void pauseSpin()
	{
#if defined(__x86_64__) || defined(__i386__)
		_mm_pause();
#else
		std::this_thread::yield();
#endif
	}

	// Spins while the value is the given one, up to SPIN_SECONDS; returns the last value read. Each clock read
	// also yields, so that a thread spinning on the core that the thread it waits for needs lets it run.
	template <typename T> T spinWhileEqual(const std::atomic<T> &value, T old)
	{
		const auto start = std::chrono::steady_clock::now();
		while (true)
		{
			for (int i = 0; i < SPINS_PER_CLOCK_READ; i++)
			{
				const T current = value.load(std::memory_order_acquire);
				if (current != old)
				{
					return current;
				}

				pauseSpin();
			}

			if (getSecondsSince(start) > SPIN_SECONDS)
			{
				return value.load(std::memory_order_acquire);
			}

			std::this_thread::yield();
		}
	}

	// Waits until the value differs from the given one: a short spin, then sleeping until a notify.
	template <typename T> T awaitChange(std::atomic<T> &value, T old)
	{
		T current = spinWhileEqual(value, old);
		while (current == old)
		{
			value.wait(old, std::memory_order_acquire);
			current = value.load(std::memory_order_acquire);
		}

		return current;
	}

	// The geometry stage's work for a draw call: its triangles, and about two more for its transform.
	int64_t getGeometryWeight(const DrawCallCache &drawCall)
	{
		return static_cast<int64_t>(drawCall.indexBuffer->triangleCount) + 2;
	}

	// A batch of no more weight than this, in a frame without visible lights, is set up by the director itself:
	// a phase of its own would cost the workers' wake-ups and a barrier for a few microseconds of work.
	constexpr int64_t DIRECTOR_GEOMETRY_WEIGHT = 64;
}

RasterizerWorkerPool::RasterizerWorkerPool() : releaseCount(0), busyWorkerCount(0)
{
	this->phase = Phase::DrawCalls;
	this->tileCount = 0;
	this->binsWidth = 0;
	this->binsHeight = 0;
	this->frame = nullptr;
	this->shouldClearDepth = false;
	this->shouldBinLights = false;
	this->rasterizeWorkerCount = 0;
	this->isSerialBatch = false;
	this->batchCount = 0;
	this->geometryPhaseSeconds = 0.0;
	this->rasterizePhaseSeconds = 0.0;
}

RasterizerWorkerPool::~RasterizerWorkerPool()
{
	this->stop();
}

uint32_t RasterizerWorkerPool::awaitRelease(uint32_t seenReleaseCount)
{
	return awaitChange(this->releaseCount, seenReleaseCount);
}

void RasterizerWorkerPool::workerLoop(int workerIndex, uint32_t seenReleaseCount)
{
	RasterizerWorker &worker = this->workers.get(workerIndex);
	while (true)
	{
		seenReleaseCount = this->awaitRelease(seenReleaseCount);
		const Phase currentPhase = this->phase;
		if (currentPhase == Phase::Exit)
		{
			return;
		}

		worker.wakeSeconds += getSecondsSince(this->releaseTime);
		if (currentPhase == Phase::DrawCalls)
		{
			this->runDrawCallPhase(worker, workerIndex);
		}
		else
		{
			this->runRasterizePhase(worker, workerIndex);
		}

		// The last worker out wakes the director if it sleeps.
		if (this->busyWorkerCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			this->busyWorkerCount.notify_one();
		}
	}
}

double RasterizerWorkerPool::runDrawCalls(RasterizerWorker &worker, int lightBinPart, int lightBinPartCount)
{
	RasterizerFrame &frame = *this->frame;
	const auto start = std::chrono::steady_clock::now();
	if (worker.runDrawCallCaches != nullptr)
	{
		// Each worker copies its own run, so that the director doesn't copy every run one after another.
		worker.beginBatch(worker.runDrawCallCaches, worker.runModels);
		worker.runDrawCallCaches = nullptr;
		worker.runModels = nullptr;
	}

	if (!worker.isGeometryDone)
	{
		worker.runGeometry(frame);
	}

	if (this->shouldBinLights)
	{
		RasterizerLightBinning::fillLightBins(frame, lightBinPart, lightBinPartCount);
	}

	const double seconds = getSecondsSince(start);
	worker.geometrySeconds += seconds;
	return seconds;
}

void RasterizerWorkerPool::runDrawCallPhase(RasterizerWorker &worker, int workerIndex)
{
	this->runDrawCalls(worker, workerIndex, this->workers.getCount());
}

void RasterizerWorkerPool::runDirectorDrawCalls()
{
	this->geometryPhaseSeconds += this->runDrawCalls(this->workers.get(0), 0, 1);
}

void RasterizerWorkerPool::runRasterizePhase(RasterizerWorker &worker, int workerIndex)
{
	RasterizerFrame &frame = *this->frame;
	const int workerCount = this->workers.getCount();
	const auto rasterizeStart = std::chrono::steady_clock::now();
	const RasterizerWorker *workers = this->workers.begin();
	if (!this->isSerialBatch)
	{
		worker.rasterizeWorkItems(frame, workers, workerCount, this->rasterizeWorkerCount, this->tileClaims.get(), this->shouldClearDepth);
	}
	else if (workerIndex == 0)
	{
		const RasterizerInputCache &cache = worker.rasterizerInputCache;
		RasterizerCounters counters;
		for (int binY = 0; binY < cache.binCountY; binY++)
		{
			for (int binX = 0; binX < cache.binCountX; binX++)
			{
				if (this->shouldClearDepth)
				{
					RasterizerWorker::clearTileDepth(frame, cache, binX, binY);
				}

				counters += RasterizerWorker::rasterizeBin(frame, workers, this->rasterizeWorkerCount, binX, binY);
			}
		}

		frame.addCounters(counters);
	}

	worker.rasterizeSeconds += getSecondsSince(rasterizeStart);
}

double RasterizerWorkerPool::runPhase(Phase phase)
{
	this->phase = phase;
	this->busyWorkerCount.store(this->workers.getCount(), std::memory_order_relaxed);
	this->releaseTime = std::chrono::steady_clock::now();
	const auto start = this->releaseTime;
	this->releaseCount.fetch_add(1, std::memory_order_release);
	this->releaseCount.notify_all();

	int32_t busyCount = this->workers.getCount();
	while (busyCount != 0)
	{
		busyCount = awaitChange(this->busyWorkerCount, busyCount);
	}

	return getSecondsSince(start);
}

void RasterizerWorkerPool::orderWorkItems(int drawnWorkerCount)
{
	for (const RasterizerWorker &worker : this->workers)
	{
		for (const RasterizerWorkItem &workItem : worker.rasterizerWorkItems)
		{
			int64_t cost = 0;
			for (int k = 0; k < drawnWorkerCount; k++)
			{
				cost += this->workers.get(k).rasterizerInputCache.binSlotPixelCounts.get(workItem.binIndex);
			}

			this->tileCosts[workItem.binIndex] = cost;
		}
	}

	const int64_t *tileCosts = this->tileCosts.get();
	for (RasterizerWorker &worker : this->workers)
	{
		std::sort(worker.rasterizerWorkItems.begin(), worker.rasterizerWorkItems.end(),
			[tileCosts](const RasterizerWorkItem &a, const RasterizerWorkItem &b)
			{
				const int64_t costA = tileCosts[a.binIndex];
				const int64_t costB = tileCosts[b.binIndex];
				return (costA != costB) ? (costA > costB) : (a.binIndex < b.binIndex);
			});
	}
}

void RasterizerWorkerPool::stop()
{
	if (this->workers.getCount() == 0)
	{
		return;
	}

	this->phase = Phase::Exit;
	this->releaseCount.fetch_add(1, std::memory_order_release);
	this->releaseCount.notify_all();

	// A worker whose thread never started has nothing to join.
	for (RasterizerWorker &worker : this->workers)
	{
		if (worker.thread.joinable())
		{
			worker.thread.join();
		}
	}

	this->workers.clear();
}

bool RasterizerWorkerPool::init(int threadCount, int frameBufferWidth, int frameBufferHeight)
{
	DebugAssert(threadCount >= 1);
	if (threadCount != this->workers.getCount())
	{
		this->stop();
		this->workers.init(threadCount);
		for (RasterizerWorker &worker : this->workers)
		{
			worker.createBins(frameBufferWidth, frameBufferHeight);
		}

		this->binsWidth = frameBufferWidth;
		this->binsHeight = frameBufferHeight;

		for (int i = 0; i < threadCount; i++)
		{
			try
			{
				if (this->beforeThreadStart)
				{
					this->beforeThreadStart(i);
				}

				this->workers.get(i).thread =
				    std::thread(&RasterizerWorkerPool::workerLoop, this, i, this->releaseCount.load(std::memory_order_relaxed));
			}
			catch (const std::system_error &error)
			{
				DebugLogErrorFormat("Couldn't start render thread %d of %d (%s).", i + 1, threadCount, error.what());
				this->stop();
				return false;
			}
		}
	}
	else if ((frameBufferWidth != this->binsWidth) || (frameBufferHeight != this->binsHeight))
	{
		this->resizeBins(frameBufferWidth, frameBufferHeight);
	}

	for (RasterizerWorker &worker : this->workers)
	{
		worker.rasterizerWorkItems.clear();
	}

	const RasterizerInputCache &firstCache = this->workers.get(0).rasterizerInputCache;
	const int newTileCount = firstCache.binCountX * firstCache.binCountY;
	if (newTileCount != this->tileCount)
	{
		this->tileClaims = std::make_unique<std::atomic<bool>[]>(newTileCount);
		this->tileCosts = std::make_unique<int64_t[]>(newTileCount);
		this->tileCount = newTileCount;
	}

	int workerIndex = 0;
	for (int binY = 0; binY < firstCache.binCountY; binY++)
	{
		for (int binX = 0; binX < firstCache.binCountX; binX++)
		{
			this->workers.get(workerIndex).rasterizerWorkItems.push_back({ binX, binY, binX + (binY * firstCache.binCountX) });
			workerIndex = (workerIndex + 1) % threadCount;
		}
	}

	return true;
}

void RasterizerWorkerPool::resizeBins(int frameBufferWidth, int frameBufferHeight)
{
	// The workers are idle between frames and touch their tiles only when a batch starts.
	for (RasterizerWorker &worker : this->workers)
	{
		worker.createBins(frameBufferWidth, frameBufferHeight);
	}

	this->binsWidth = frameBufferWidth;
	this->binsHeight = frameBufferHeight;
}

int RasterizerWorkerPool::getWorkerCount() const
{
	return this->workers.getCount();
}

const RasterizerWorker &RasterizerWorkerPool::getWorker(int index) const
{
	return this->workers.get(index);
}

void RasterizerWorkerPool::beginFrame()
{
	this->batchCount = 0;
	this->geometryPhaseSeconds = 0.0;
	this->rasterizePhaseSeconds = 0.0;
	for (RasterizerWorker &worker : this->workers)
	{
		worker.geometrySeconds = 0.0;
		worker.rasterizeSeconds = 0.0;
		worker.wakeSeconds = 0.0;
	}
}

int RasterizerWorkerPool::getBatchCount() const
{
	return this->batchCount;
}

double RasterizerWorkerPool::getGeometryPhaseSeconds() const
{
	return this->geometryPhaseSeconds;
}

double RasterizerWorkerPool::getRasterizePhaseSeconds() const
{
	return this->rasterizePhaseSeconds;
}

void RasterizerWorkerPool::runBatch(RasterizerFrame &frame, const DrawCallCache *drawCallCaches, const Matrix4d *models, int count,
	bool isClearingBatch, bool isSerial)
{
	const int workerCount = this->workers.getCount();
	DebugAssert(workerCount > 0);
	DebugAssert(count <= RasterizerConstants::MAX_WORKER_DRAW_CALLS);
	this->batchCount++;

	// Contiguous runs in worker order, so that every tile sees the batch's draw calls in order. The runs are
	// even in triangles rather than draw calls: a run of many-triangle meshes kept the others waiting.
	int64_t totalWeight = 0;
	for (int i = 0; i < count; i++)
	{
		totalWeight += getGeometryWeight(drawCallCaches[i]);
	}

	// A small batch is set up by the director as worker 0's run; the other workers' tiles are then left out.
	const bool isDirectorGeometry = (totalWeight <= DIRECTOR_GEOMETRY_WEIGHT) && (frame.visibleLightCount <= 0);
	const int runWorkerCount = isDirectorGeometry ? 1 : workerCount;
	int start = 0;
	int64_t weightBefore = 0;
	for (int j = 0; j < workerCount; j++)
	{
		RasterizerWorker &worker = this->workers.get(j);
		if (j >= runWorkerCount)
		{
			worker.drawCallStartIndex = count;
			worker.drawCallCount = 0;
			worker.runDrawCallCaches = nullptr;
			worker.runModels = nullptr;
			worker.isGeometryDone = true;
			continue;
		}

		// A draw call goes to the run that holds the middle of its weight; the last run takes what is left.
		const int64_t runEndWeight = (totalWeight * (j + 1)) / runWorkerCount;
		int end = start;
		while (end < count)
		{
			const int64_t weight = getGeometryWeight(drawCallCaches[end]);
			if ((j < (runWorkerCount - 1)) && (((weightBefore * 2) + weight) > (runEndWeight * 2)))
			{
				break;
			}

			weightBefore += weight;
			end++;
		}

		const int workerDrawCallCount = end - start;
		worker.drawCallStartIndex = start;
		worker.drawCallCount = workerDrawCallCount;
		worker.runDrawCallCaches = drawCallCaches + start;
		worker.runModels = models + start;
		start += workerDrawCallCount;
	}

	DebugAssert(start == count);

	this->frame = &frame;
	this->isSerialBatch = isSerial;

	// Each tile's depths are cleared in the first rasterization phase right before it is drawn, and the depth
	// buffer is the workers' alone until the frame ends.
	frame.hasDepthBounds = frame.hasDepthBounds || isClearingBatch;
	bool isFirstRound = true;
	while (true)
	{
		this->shouldClearDepth = isClearingBatch && isFirstRound;
		this->shouldBinLights = isFirstRound;
		if (isDirectorGeometry)
		{
			this->runDirectorDrawCalls();
		}
		else
		{
			this->geometryPhaseSeconds += this->runPhase(Phase::DrawCalls);
		}

		// When a worker's tiles filled up before its run was binned, only the workers up to it are drawn now:
		// the later ones keep their tiles, which follow in the batch's order, for a later round.
		int drawnWorkerCount = 0;
		while ((drawnWorkerCount < runWorkerCount) && this->workers.get(drawnWorkerCount).isGeometryDone)
		{
			drawnWorkerCount++;
		}

		const bool isLastRound = drawnWorkerCount == runWorkerCount;
		if (!isLastRound)
		{
			drawnWorkerCount++;
		}

		for (int j = 0; j < drawnWorkerCount; j++)
		{
			frame.totalPresentedTriangleCount += this->workers.get(j).rasterizerInputCache.triangleCount;
		}

		this->rasterizeWorkerCount = drawnWorkerCount;
		if (!isSerial)
		{
			// A costly tile started last would keep the others waiting for it.
			this->orderWorkItems(drawnWorkerCount);
		}

		for (int i = 0; i < this->tileCount; i++)
		{
			this->tileClaims[i].store(false, std::memory_order_relaxed);
		}

		this->rasterizePhaseSeconds += this->runPhase(Phase::Rasterizing);
		if (isLastRound)
		{
			break;
		}

		for (int j = 0; j < drawnWorkerCount; j++)
		{
			this->workers.get(j).resetBins();
		}

		isFirstRound = false;
	}
}
