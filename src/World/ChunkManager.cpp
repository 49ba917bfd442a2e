#include <algorithm>
#include <cstdlib>

#include "ChunkManager.h"

#include "debug/Debug.h"

ChunkManager::ChunkManager()
{
	this->centerChunkIndex = -1;
}

Span<const Int2> ChunkManager::getActiveChunkPositions() const
{
	return makeSpan(this->activeChunkPositions);
}

Span<const Int2> ChunkManager::getNewChunkPositions() const
{
	return makeSpan(this->newChunkPositions);
}

Span<const Int2> ChunkManager::getFreedChunkPositions() const
{
	return makeSpan(this->freedChunkPositions);
}

int ChunkManager::getCenterChunkIndex() const
{
	return this->centerChunkIndex;
}

void ChunkManager::update(const Int2 &centerChunk, int chunkDistance)
{
	DebugAssert(chunkDistance > 0);
	DebugAssert(this->newChunkPositions.empty());
	DebugAssert(this->freedChunkPositions.empty());

	const int sideLength = (2 * chunkDistance) + 1;
	const int activeCount = sideLength * sideLength;
	if (this->centerChunkIndex >= 0)
	{
		DebugAssertIndex(this->centerChunkIndex, static_cast<int>(this->activeChunkPositions.size()));
		if ((this->activeChunkPositions[this->centerChunkIndex] == centerChunk) &&
			(static_cast<int>(this->activeChunkPositions.size()) == activeCount))
		{
			return;
		}
	}

	const int minX = centerChunk.x - chunkDistance;
	const int maxX = centerChunk.x + chunkDistance;
	const int minZ = centerChunk.y - chunkDistance;
	const int maxZ = centerChunk.y + chunkDistance;

	for (auto iter = this->activeChunkPositions.rbegin(); iter != this->activeChunkPositions.rend(); ++iter)
	{
		const Int2 &position = *iter;
		if ((std::abs(position.x - centerChunk.x) > chunkDistance) || (std::abs(position.y - centerChunk.y) > chunkDistance))
		{
			this->freedChunkPositions.emplace_back(position);
		}
	}

	// The old list is always one whole square in row order, so its first and last entries bound it
	// and membership is a range test instead of a search.
	const bool hasOldSquare = !this->activeChunkPositions.empty();
	const Int2 oldMin = hasOldSquare ? this->activeChunkPositions.front() : Int2::Zero;
	const Int2 oldMax = hasOldSquare ? this->activeChunkPositions.back() : Int2::Zero;
	auto wasActive = [hasOldSquare, &oldMin, &oldMax](int x, int z)
	{
		return hasOldSquare && (x >= oldMin.x) && (x <= oldMax.x) && (z >= oldMin.y) && (z <= oldMax.y);
	};

	this->activeChunkPositions.clear();
	this->activeChunkPositions.reserve(activeCount);
	for (int z = minZ; z <= maxZ; z++)
	{
		for (int x = minX; x <= maxX; x++)
		{
			if (!wasActive(x, z))
			{
				this->newChunkPositions.emplace_back(x, z);
			}

			if ((x == centerChunk.x) && (z == centerChunk.y))
			{
				this->centerChunkIndex = static_cast<int>(this->activeChunkPositions.size());
			}

			this->activeChunkPositions.emplace_back(x, z);
		}
	}
}

void ChunkManager::cleanUp()
{
	this->newChunkPositions.clear();
	this->freedChunkPositions.clear();
}

void ChunkManager::clear()
{
	this->activeChunkPositions.clear();
	this->newChunkPositions.clear();
	this->freedChunkPositions.clear();
	this->centerChunkIndex = -1;
}
