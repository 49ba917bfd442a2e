#include "RasterizerFrame.h"
#include "RasterizerInstances.h"
#include "RasterizerWorker.h"
#include "SoftwareIndexBuffer.h"
#include "SoftwareVertexAttributeBuffer.h"
#include "SoftwareVertexPositionBuffer.h"

#include <algorithm>
#include <string>

#include "debug/Debug.h"
#include "utilities/Buffer.h"

namespace
{
	double getPlaneDistance(int plane, const Double4 &v)
	{
		switch (plane)
		{
		case 0:
			return v.x + v.w;
		case 1:
			return v.x - v.w;
		case 2:
			return v.y + v.w;
		case 3:
			return v.y - v.w;
		case 4:
			return v.z + v.w;
		default:
			return v.z - v.w;
		}
	}

	bool isOutside(int plane, double distance)
	{
		// Even planes bound from below, odd ones from above.
		return ((plane % 2) == 0) ? (distance < 0.0) : (distance > 0.0);
	}

	// The point on a -> b where the plane distance is 0.
	void interpolate(const Double4 &a, const Double4 &b, const Double2 &uvA, const Double2 &uvB, double distanceA, double distanceB,
		Double4 *outPosition, Double2 *outUV)
	{
		const double t = distanceA / (distanceA - distanceB);
		*outPosition = a + ((b - a) * t);
		*outUV = uvA + ((uvB - uvA) * t);
	}
}

void RasterizerClipping::clipAgainstPlane(int plane, const Double4 &inP0, const Double4 &inP1, const Double4 &inP2, const Double2 &inUV0,
	const Double2 &inUV1, const Double2 &inUV2, ClipList &output)
{
	// Copies: the inputs may live in the list being appended to.
	const Double4 v0 = inP0, v1 = inP1, v2 = inP2;
	const Double2 t0 = inUV0, t1 = inUV1, t2 = inUV2;
	const double d0 = getPlaneDistance(plane, v0);
	const double d1 = getPlaneDistance(plane, v1);
	const double d2 = getPlaneDistance(plane, v2);
	const int mask = (isOutside(plane, d0) ? 4 : 0) | (isOutside(plane, d1) ? 2 : 0) | (isOutside(plane, d2) ? 1 : 0);

	Double4 p, q;
	Double2 pUV, qUV;
	switch (mask)
	{
	case 0:
		output.append(v0, v1, v2, t0, t1, t2);
		break;
	case 1:
		interpolate(v1, v2, t1, t2, d1, d2, &p, &pUV);
		interpolate(v2, v0, t2, t0, d2, d0, &q, &qUV);
		output.append(v0, v1, p, t0, t1, pUV);
		output.append(p, q, v0, pUV, qUV, t0);
		break;
	case 2:
		interpolate(v0, v1, t0, t1, d0, d1, &p, &pUV);
		interpolate(v1, v2, t1, t2, d1, d2, &q, &qUV);
		output.append(v0, p, q, t0, pUV, qUV);
		output.append(q, v2, v0, qUV, t2, t0);
		break;
	case 3:
		interpolate(v0, v1, t0, t1, d0, d1, &p, &pUV);
		interpolate(v2, v0, t2, t0, d2, d0, &q, &qUV);
		output.append(v0, p, q, t0, pUV, qUV);
		break;
	case 4:
		interpolate(v0, v1, t0, t1, d0, d1, &p, &pUV);
		interpolate(v2, v0, t2, t0, d2, d0, &q, &qUV);
		output.append(p, v1, v2, pUV, t1, t2);
		output.append(v2, q, p, t2, qUV, pUV);
		break;
	case 5:
		interpolate(v0, v1, t0, t1, d0, d1, &p, &pUV);
		interpolate(v1, v2, t1, t2, d1, d2, &q, &qUV);
		output.append(p, v1, q, pUV, t1, qUV);
		break;
	case 6:
		interpolate(v1, v2, t1, t2, d1, d2, &p, &pUV);
		interpolate(v2, v0, t2, t0, d2, d0, &q, &qUV);
		output.append(p, v2, q, pUV, t2, qUV);
		break;
	default:
		break;
	}
}

RasterizerWorker::RasterizerWorker()
{
	this->nextDrawCallIndex = 0;
	this->isDrawCallTransformed = false;
	this->nextMeshTriangleIndex = 0;
	this->nextFrustumTriangleIndex = 0;
	this->drawCallCaches.init(RasterizerConstants::MAX_WORKER_DRAW_CALLS);
	this->drawCallTransforms.init(RasterizerConstants::MAX_WORKER_DRAW_CALLS);
	this->drawCallStartIndex = -1;
	this->drawCallCount = 0;
	this->isGeometryDone = true;
	this->runDrawCallCaches = nullptr;
	this->runModels = nullptr;
	this->geometrySeconds = 0.0;
	this->rasterizeSeconds = 0.0;
	this->wakeSeconds = 0.0;
}

void RasterizerWorker::createBins(int frameBufferWidth, int frameBufferHeight)
{
	this->rasterizerInputCache.createBins(frameBufferWidth, frameBufferHeight);
}

namespace
{
	// The vertices that both vertex buffers hold whole, or -1 when a buffer is missing or holds a part of one,
	// or the index buffer is shorter than its triangles.
	int getReadableVertexCount(const DrawCallCache &drawCall)
	{
		if ((drawCall.positionBuffer == nullptr) || (drawCall.texCoordBuffer == nullptr) || (drawCall.indexBuffer == nullptr))
		{
			return -1;
		}

		const int positionCount = drawCall.positionBuffer->positions.getCount();
		const int texCoordCount = drawCall.texCoordBuffer->attributes.getCount();
		if (((positionCount % 3) != 0) || ((texCoordCount % 2) != 0))
		{
			return -1;
		}

		const int indexCount = drawCall.indexBuffer->triangleCount * 3;
		if (indexCount > drawCall.indexBuffer->indices.getCount())
		{
			return -1;
		}

		return std::min(positionCount / 3, texCoordCount / 2);
	}
}

bool RasterizerWorker::isDrawCallReadable(const DrawCallCache &drawCall)
{
	const int vertexCount = getReadableVertexCount(drawCall);
	if (vertexCount < 0)
	{
		return false;
	}

	const Buffer<int32_t> &indices = drawCall.indexBuffer->indices;
	const int indexCount = drawCall.indexBuffer->triangleCount * 3;
	for (int i = 0; i < indexCount; i++)
	{
		const int32_t index = indices.get(i);
		if ((index < 0) || (index >= vertexCount))
		{
			return false;
		}
	}

	return true;
}

bool RasterizerWorker::isDrawCallReadable(const DrawCallCache &drawCall, int32_t minIndex, int32_t maxIndex)
{
	const int vertexCount = getReadableVertexCount(drawCall);
	return (vertexCount >= 0) && ((maxIndex < minIndex) || ((minIndex >= 0) && (maxIndex < vertexCount)));
}

void RasterizerWorker::transformDrawCall(int drawCallIndex, const RasterizerFrame &frame)
{
	if ((drawCallIndex < 0) || (drawCallIndex >= RasterizerConstants::MAX_WORKER_DRAW_CALLS))
	{
		DebugCrashFormat("Index '%d' out of bounds.", drawCallIndex);
	}

	const DrawCallCache &drawCall = this->drawCallCaches.get(drawCallIndex);
	DrawCallTransform &transform = this->drawCallTransforms.get(drawCallIndex);
	const int meshTriangleCount = drawCall.indexBuffer->triangleCount;
	DebugAssert(meshTriangleCount <= RasterizerConstants::MAX_DRAW_CALL_MESH_TRIANGLES);

	transform.modelViewProjection = frame.viewProjMatrix * transform.model;
	if ((drawCall.vertexShaderType != VertexShaderType::Basic) && (drawCall.vertexShaderType != VertexShaderType::Entity))
	{
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(drawCall.vertexShaderType)));
	}

	const Matrix4d &mvp = transform.modelViewProjection;
	const int32_t *indices = drawCall.indexBuffer->indices.get();
	const double *positions = drawCall.positionBuffer->positions.get();
	const double *texCoords = drawCall.texCoordBuffer->attributes.get();
	ClipTriangleList<RasterizerConstants::MAX_DRAW_CALL_MESH_TRIANGLES> &output = this->clipSpaceMeshTriangles;
	output.count = 0;
	for (int t = 0; t < meshTriangleCount; t++)
	{
		Double4 clips[3];
		Double2 uvs[3];
		for (int k = 0; k < 3; k++)
		{
			const int vertex = indices[(t * 3) + k];
			const double *position = positions + (vertex * 3);
			const double *texCoord = texCoords + (vertex * 2);
			clips[k] = mvp * Double4(position[0], position[1], position[2], 1.0);
			uvs[k] = Double2(texCoord[0], texCoord[1]);
		}

		output.append(clips[0], clips[1], clips[2], uvs[0], uvs[1], uvs[2]);
	}
}

void RasterizerWorker::beginBatch(const DrawCallCache *runDrawCallCaches, const Matrix4d *runModels)
{
	for (int k = 0; k < this->drawCallCount; k++)
	{
		this->drawCallCaches.get(k) = runDrawCallCaches[k];
		this->drawCallTransforms.get(k).model = runModels[k];
	}

	this->beginBatch();
}

void RasterizerWorker::beginBatch()
{
	this->rasterizerInputCache.reset();
	this->nextDrawCallIndex = 0;
	this->isDrawCallTransformed = false;
	this->nextMeshTriangleIndex = 0;
	this->nextFrustumTriangleIndex = 0;
	this->frustumTriangles.count = 0;
	this->isGeometryDone = this->drawCallCount <= 0;
}

void RasterizerWorker::resetBins()
{
	this->rasterizerInputCache.reset();
}

bool RasterizerWorker::runGeometry(const RasterizerFrame &frame)
{
	while (this->nextDrawCallIndex < this->drawCallCount)
	{
		const int drawCallIndex = this->nextDrawCallIndex;
		if (!this->isDrawCallTransformed)
		{
			this->transformDrawCall(drawCallIndex, frame);
			this->isDrawCallTransformed = true;
			this->nextMeshTriangleIndex = 0;
			this->nextFrustumTriangleIndex = 0;
			this->frustumTriangles.count = 0;
		}

		const bool enableBackFaceCulling = this->drawCallCaches.get(drawCallIndex).enableBackFaceCulling;
		const auto &mesh = this->clipSpaceMeshTriangles;
		while (true)
		{
			if (this->nextFrustumTriangleIndex < this->frustumTriangles.count)
			{
				this->nextFrustumTriangleIndex = this->rasterizerInputCache.setUpTriangles(drawCallIndex, enableBackFaceCulling,
					this->frustumTriangles, this->nextFrustumTriangleIndex, frame);
				if (this->nextFrustumTriangleIndex < this->frustumTriangles.count)
				{
					return false;
				}
			}

			this->frustumTriangles.count = 0;
			this->nextFrustumTriangleIndex = 0;
			if (this->nextMeshTriangleIndex >= mesh.count)
			{
				break;
			}

			// One triangle adds at most MAX_CLIPPED_TRIANGLES; what is held is set up before the list can overflow.
			while ((this->nextMeshTriangleIndex < mesh.count) &&
				(this->frustumTriangles.count <= (this->frustumTriangles.CAPACITY - RasterizerConstants::MAX_CLIPPED_TRIANGLES)))
			{
				const int t = this->nextMeshTriangleIndex;
				RasterizerWorker::clipTriangle(mesh.position0[t], mesh.position1[t], mesh.position2[t], mesh.uv0[t], mesh.uv1[t], mesh.uv2[t],
					this->clipList, this->frustumTriangles);
				this->nextMeshTriangleIndex++;
			}
		}

		this->nextDrawCallIndex++;
		this->isDrawCallTransformed = false;
	}

	this->isGeometryDone = true;
	return true;
}

void RasterizerWorker::clearTileDepth(RasterizerFrame &frame, const RasterizerInputCache &cache, int binX, int binY)
{
	frame.clearDepthRect(binX * cache.binWidth, binY * cache.binHeight, cache.binWidth, cache.binHeight);
}

RasterizerCounters RasterizerWorker::rasterizeBin(RasterizerFrame &frame, const RasterizerWorker *workers, int workerCount, int binX, int binY)
{
	RasterizerCounters counters;
	for (int k = 0; k < workerCount; k++)
	{
		const RasterizerWorker &worker = workers[k];
		if (worker.drawCallCount < 1)
		{
			continue;
		}

		const RasterizerInputCache &cache = worker.rasterizerInputCache;
		const RasterizerBin &bin = cache.bins.get(binX, binY);
		for (int e = 0; e < bin.entryCount; e++)
		{
			const RasterizerBinEntry &entry = bin.entries[e];
			if ((entry.workerDrawCallIndex < 0) || (entry.workerDrawCallIndex >= RasterizerConstants::MAX_WORKER_DRAW_CALLS))
			{
				DebugCrashFormat("Index '%d' out of bounds.", entry.workerDrawCallIndex);
			}

			const DrawCallCache &drawCall = worker.drawCallCaches.get(entry.workerDrawCallIndex);
			counters += RasterizerInstances::rasterizeEntry(frame, drawCall, cache, bin, entry, binX, binY);
		}
	}

	return counters;
}

void RasterizerWorker::rasterizeWorkItems(RasterizerFrame &frame, const RasterizerWorker *poolWorkers, int poolWorkerCount,
                                          int binWorkerCount, std::atomic<bool> *tileClaims, bool clearsDepth) const
{
	// Each tile is drawn whole by one worker, so who draws it doesn't change a pixel. Its depths are cleared
	// right before, by the same worker: they are still in its cache when the tile is drawn.
	RasterizerCounters counters;
	auto drawIfUnclaimed = [&](const RasterizerWorkItem &workItem)
	{
		if (!tileClaims[workItem.binIndex].exchange(true, std::memory_order_relaxed))
		{
			if (clearsDepth)
			{
				RasterizerWorker::clearTileDepth(frame, this->rasterizerInputCache, workItem.binX, workItem.binY);
			}

			counters += RasterizerWorker::rasterizeBin(frame, poolWorkers, binWorkerCount, workItem.binX, workItem.binY);
		}
	};

	for (const RasterizerWorkItem &workItem : this->rasterizerWorkItems)
	{
		drawIfUnclaimed(workItem);
	}

	// Busy tiles make some workers' shares slower than others.
	const int selfIndex = static_cast<int>(this - poolWorkers);
	for (int offset = 1; offset < poolWorkerCount; offset++)
	{
		const std::vector<RasterizerWorkItem> &otherItems = poolWorkers[(selfIndex + offset) % poolWorkerCount].rasterizerWorkItems;
		for (auto it = otherItems.rbegin(); it != otherItems.rend(); ++it)
		{
			drawIfUnclaimed(*it);
		}
	}

	frame.addCounters(counters);
}

void RasterizerWorker::drawBatch(RasterizerFrame &frame)
{
	frame.rebuildDepthBounds();
	this->beginBatch();
	const RasterizerInputCache &cache = this->rasterizerInputCache;
	while (true)
	{
		const bool isDone = this->runGeometry(frame);
		frame.totalPresentedTriangleCount += cache.triangleCount;
		RasterizerCounters counters;
		for (int binY = 0; binY < cache.binCountY; binY++)
		{
			for (int binX = 0; binX < cache.binCountX; binX++)
			{
				counters += RasterizerWorker::rasterizeBin(frame, this, 1, binX, binY);
			}
		}

		frame.addCounters(counters);

		this->resetBins();
		if (isDone)
		{
			break;
		}
	}
}
