#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <system_error>

#include "RasterizerFrame.h"
#include "RasterizerLightBinning.h"
#include "RasterizerWorkerPool.h"
#include "SoftwareIndexBuffer.h"

#include "debug/Debug.h"

namespace
{
	double getSecondsSince(std::chrono::steady_clock::time_point start)
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}

	// The geometry stage's work for a draw call: its triangles, and about two more for its transform.
	int64_t getGeometryWeight(const DrawCallCache &drawCall)
	{
		return static_cast<int64_t>(drawCall.indexBuffer->triangleCount) + 2;
	}
}

RasterizerWorkerPool::RasterizerWorkerPool()
{
	this->tileCount = 0;
	this->binsWidth = 0;
	this->binsHeight = 0;
	this->frame = nullptr;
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

void RasterizerWorkerPool::workerLoop(int workerIndex)
{
	RasterizerWorker &worker = this->workers.get(workerIndex);
	std::unique_lock<std::mutex> lock(this->mutex);
	while (true)
	{
		worker.isReadyToStartWork = true;
		this->directorCondVar.notify_one();
		this->workerCondVar.wait(lock, [&worker]() { return worker.shouldWorkOnDrawCalls || worker.shouldExit; });
		if (worker.shouldExit)
		{
			return;
		}

		worker.wakeSeconds += getSecondsSince(this->releaseTime);

		RasterizerFrame &frame = *this->frame;
		const int workerCount = this->workers.getCount();
		const bool shouldClearFrameBuffer = worker.shouldClearFrameBuffer;
		const bool shouldBinLights = this->shouldBinLights;
		const DrawCallCache *runDrawCallCaches = worker.runDrawCallCaches;
		const Matrix4d *runModels = worker.runModels;
		worker.runDrawCallCaches = nullptr;
		worker.runModels = nullptr;
		lock.unlock();

		const auto geometryStart = std::chrono::steady_clock::now();
		if (runDrawCallCaches != nullptr)
		{
			// Each worker copies its own run, so that the director doesn't copy every run one after another.
			worker.beginBatch(runDrawCallCaches, runModels);
		}

		if (!worker.isGeometryDone)
		{
			worker.runGeometry(frame);
		}

		if (shouldClearFrameBuffer)
		{
			worker.clearDepthRows(frame, workerIndex, workerCount);
		}

		if (shouldBinLights)
		{
			RasterizerLightBinning::fillLightBins(frame, workerIndex, workerCount);
		}

		worker.geometrySeconds += getSecondsSince(geometryStart);
		lock.lock();
		worker.isFinishedWithDrawCalls = true;
		this->directorCondVar.notify_one();
		this->workerCondVar.wait(lock, [&worker]() { return worker.shouldWorkOnRasterizing; });
		worker.wakeSeconds += getSecondsSince(this->releaseTime);
		const int rasterizeWorkerCount = this->rasterizeWorkerCount;
		const bool isSerialBatch = this->isSerialBatch;
		lock.unlock();

		const auto rasterizeStart = std::chrono::steady_clock::now();
		const RasterizerWorker *workers = this->workers.begin();
		if (!isSerialBatch)
		{
			worker.rasterizeWorkItems(frame, workers, workerCount, rasterizeWorkerCount, this->tileClaims.get());
		}
		else if (workerIndex == 0)
		{
			const RasterizerInputCache &cache = worker.rasterizerInputCache;
			RasterizerCounters counters;
			for (int binY = 0; binY < cache.binCountY; binY++)
			{
				for (int binX = 0; binX < cache.binCountX; binX++)
				{
					counters += RasterizerWorker::rasterizeBin(frame, workers, rasterizeWorkerCount, binX, binY);
				}
			}

			frame.addCounters(counters);
		}

		worker.rasterizeSeconds += getSecondsSince(rasterizeStart);
		lock.lock();
		worker.isFinishedRasterizing = true;
	}
}

template<typename Predicate>
void RasterizerWorkerPool::waitForAll(std::unique_lock<std::mutex> &lock, Predicate predicate)
{
	int i = 0;
	while (i < this->workers.getCount())
	{
		if (!predicate(this->workers.get(i)))
		{
			this->directorCondVar.wait(lock);
			i = 0;
			continue;
		}

		i++;
	}
}

void RasterizerWorkerPool::stopLocked(std::unique_lock<std::mutex> &lock)
{
	for (RasterizerWorker &worker : this->workers)
	{
		worker.shouldExit = true;
	}

	this->workerCondVar.notify_all();
	lock.unlock();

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
	std::unique_lock<std::mutex> lock(this->mutex);
	this->stopLocked(lock);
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

				this->workers.get(i).thread = std::thread(&RasterizerWorkerPool::workerLoop, this, i);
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

	std::unique_lock<std::mutex> lock(this->mutex);
	this->waitForAll(lock, [](const RasterizerWorker &worker) { return worker.isReadyToStartWork; });

	// Contiguous runs in worker order, so that every tile sees the batch's draw calls in order. The runs are
	// even in triangles rather than draw calls: a run of many-triangle meshes kept the others waiting.
	int64_t totalWeight = 0;
	for (int i = 0; i < count; i++)
	{
		totalWeight += getGeometryWeight(drawCallCaches[i]);
	}

	int start = 0;
	int64_t weightBefore = 0;
	for (int j = 0; j < workerCount; j++)
	{
		RasterizerWorker &worker = this->workers.get(j);
		DebugAssert(!worker.shouldExit);
		DebugAssert(!worker.shouldWorkOnDrawCalls);
		DebugAssert(!worker.shouldClearFrameBuffer);
		DebugAssert(!worker.isFinishedWithDrawCalls);
		DebugAssert(!worker.shouldWorkOnRasterizing);
		DebugAssert(!worker.isFinishedRasterizing);

		// A draw call goes to the run that holds the middle of its weight; the last run takes what is left.
		const int64_t runEndWeight = (totalWeight * (j + 1)) / workerCount;
		int end = start;
		while (end < count)
		{
			const int64_t weight = getGeometryWeight(drawCallCaches[end]);
			if ((j < (workerCount - 1)) && (((weightBefore * 2) + weight) > (runEndWeight * 2)))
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

	// The clear below comes before any tile is drawn, and the depth buffer is the workers' alone until the
	// frame ends.
	frame.hasDepthBounds = frame.hasDepthBounds || isClearingBatch;
	bool isFirstRound = true;
	while (true)
	{
		if (!isFirstRound)
		{
			this->waitForAll(lock, [](const RasterizerWorker &worker) { return worker.isReadyToStartWork; });
		}

		for (RasterizerWorker &worker : this->workers)
		{
			worker.isReadyToStartWork = false;
			worker.shouldWorkOnDrawCalls = true;
			worker.shouldClearFrameBuffer = isClearingBatch && isFirstRound;
		}

		this->shouldBinLights = isFirstRound;
		this->releaseTime = std::chrono::steady_clock::now();
		const auto geometryStart = this->releaseTime;
		this->workerCondVar.notify_all();
		this->waitForAll(lock, [](const RasterizerWorker &worker) { return worker.isFinishedWithDrawCalls; });
		this->geometryPhaseSeconds += getSecondsSince(geometryStart);

		// When a worker's tiles filled up before its run was binned, only the workers up to it are drawn now:
		// the later ones keep their tiles, which follow in the batch's order, for a later round.
		int drawnWorkerCount = 0;
		while ((drawnWorkerCount < workerCount) && this->workers.get(drawnWorkerCount).isGeometryDone)
		{
			drawnWorkerCount++;
		}

		const bool isLastRound = drawnWorkerCount == workerCount;
		if (!isLastRound)
		{
			drawnWorkerCount++;
		}

		for (int j = 0; j < workerCount; j++)
		{
			RasterizerWorker &worker = this->workers.get(j);
			DebugAssert(worker.shouldWorkOnDrawCalls);
			DebugAssert(!worker.shouldWorkOnRasterizing);
			DebugAssert(!worker.isFinishedRasterizing);
			worker.shouldWorkOnDrawCalls = false;
			worker.shouldClearFrameBuffer = false;
			worker.shouldWorkOnRasterizing = true;
			if (j < drawnWorkerCount)
			{
				frame.totalPresentedTriangleCount += worker.rasterizerInputCache.triangleCount;
			}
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

		this->releaseTime = std::chrono::steady_clock::now();
		const auto rasterizeStart = this->releaseTime;
		this->workerCondVar.notify_all();
		this->waitForAll(lock, [](const RasterizerWorker &worker) { return worker.isFinishedRasterizing; });
		this->rasterizePhaseSeconds += getSecondsSince(rasterizeStart);

		for (RasterizerWorker &worker : this->workers)
		{
			worker.isFinishedWithDrawCalls = false;
			worker.shouldWorkOnRasterizing = false;
			worker.isFinishedRasterizing = false;
		}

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
