#ifndef SPECIALIZED_CHUNK_MANAGER_H
#define SPECIALIZED_CHUNK_MANAGER_H

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Chunk.h"
#include "Math/Vector2i.h"
#include "Voxels/VoxelUtils.h"
#include "World/CoordInt3.h"

#include "debug/Debug.h"

// Owns the chunks of one kind: the active ones in spawn order and a pool of cleared ones that later
// spawns reuse last in, first out. Chunk indices are valid until the next spawn or recycle.
//
// Lookups by position go through a hash index beside the active list, because every manager looks
// up every active chunk every frame. The index follows three rules: a recycle shifts indices, so it
// marks the whole index stale (rebuilt once, at the next lookup); a spawned chunk is indexed at the
// first lookup after its init; and an active chunk's position changes only through init and clear.
template<typename T>
class SpecializedChunkManager
{
	static_assert(std::is_base_of_v<Chunk, T>);
private:
	std::vector<std::unique_ptr<T>> chunkPool;
	std::vector<std::unique_ptr<T>> activeChunks;

	mutable std::unordered_map<Int2, int> chunkIndices; // First active chunk at each position.
	mutable std::vector<int> unindexedChunkIndices; // Spawned, not yet in chunkIndices.
	mutable bool indicesStale = false;

	void addToIndex(int index) const
	{
		const T &chunk = *this->activeChunks[index];
		if (chunk.isInitialized())
		{
			// Earlier chunks win on equal positions, as a front-to-back search would.
			auto [iter, inserted] = this->chunkIndices.try_emplace(chunk.getPosition(), index);
			if (!inserted && (iter->second > index))
			{
				iter->second = index;
			}
		}
		else
		{
			this->unindexedChunkIndices.emplace_back(index);
		}
	}

	void refreshIndex() const
	{
		if (this->indicesStale)
		{
			this->chunkIndices.clear();
			this->unindexedChunkIndices.clear();
			const int count = static_cast<int>(this->activeChunks.size());
			for (int i = 0; i < count; i++)
			{
				this->addToIndex(i);
			}

			this->indicesStale = false;
		}
		else if (!this->unindexedChunkIndices.empty())
		{
			std::vector<int> pending;
			pending.swap(this->unindexedChunkIndices);
			for (const int index : pending)
			{
				this->addToIndex(index);
			}
		}
	}
protected:
	// The index of the chunk at the position, or -1; logs nothing.
	int findChunkIndex(const Int2 &position) const
	{
		this->refreshIndex();
		const auto iter = this->chunkIndices.find(position);
		if (iter == this->chunkIndices.end())
		{
			return -1;
		}

		const int index = iter->second;
		if ((index < static_cast<int>(this->activeChunks.size())) && (this->activeChunks[index]->getPosition() == position))
		{
			return index;
		}

		// Only an active chunk re-initialised at another position gets here; fall back to a full rebuild.
		this->indicesStale = true;
		this->refreshIndex();
		const auto retryIter = this->chunkIndices.find(position);
		return (retryIter != this->chunkIndices.end()) ? retryIter->second : -1;
	}

	// For the voxel, its four horizontal neighbours across chunk borders in the order (x - 1, z),
	// (x, z - 1), (x + 1, z), (x, z + 1): each one's chunk index (-1 when that chunk isn't active) and
	// getId(chunk, voxel), or defaultId when the chunk isn't active.
	template<typename IdType, typename GetIdFunc>
	void getAdjacentVoxelIDsInternal(const CoordInt3 &coord, GetIdFunc &&getId, IdType defaultId, int *outChunkIndices,
		IdType *outIds) const
	{
		constexpr int offsets[4][2] = { { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } };
		const Int3 worldVoxel = VoxelUtils::coordToWorldVoxel(coord);
		for (int i = 0; i < 4; i++)
		{
			const Int3 neighborWorldVoxel(worldVoxel.x + offsets[i][0], worldVoxel.y, worldVoxel.z + offsets[i][1]);
			const CoordInt3 neighborCoord = VoxelUtils::worldVoxelToCoord(neighborWorldVoxel);
			const int chunkIndex = (neighborCoord.chunk == coord.chunk) ? this->findChunkIndex(coord.chunk) :
				this->findChunkIndex(neighborCoord.chunk);
			outChunkIndices[i] = chunkIndex;
			outIds[i] = (chunkIndex >= 0) ? getId(*this->activeChunks[chunkIndex], neighborCoord.voxel) : defaultId;
		}
	}

	// Destroys every pooled chunk; managers call it after spawning, so only reused objects survive.
	void clearChunkPool()
	{
		this->chunkPool.clear();
	}
public:
	int getChunkCount() const
	{
		return static_cast<int>(this->activeChunks.size());
	}

	int getPooledChunkCount() const
	{
		return static_cast<int>(this->chunkPool.size());
	}

	T &getChunkAtIndex(int index)
	{
		DebugAssertIndex(index, static_cast<int>(this->activeChunks.size()));
		return *this->activeChunks[index];
	}

	const T &getChunkAtIndex(int index) const
	{
		DebugAssertIndex(index, static_cast<int>(this->activeChunks.size()));
		return *this->activeChunks[index];
	}

	// The index of the active chunk at the position; an absent one is logged and gives -1.
	int getChunkIndex(const Int2 &position) const
	{
		const int index = this->findChunkIndex(position);
		if (index < 0)
		{
			DebugLogErrorFormat("Chunk (%s) not found.", position.toString().c_str());
		}

		return index;
	}

	// Like getChunkIndex but quiet, for callers that expect absent chunks (the edge of the square).
	int tryGetChunkIndex(const Int2 &position) const
	{
		return this->findChunkIndex(position);
	}

	T &getChunkAtPosition(const Int2 &position)
	{
		return this->getChunkAtIndex(this->getChunkIndex(position));
	}

	const T &getChunkAtPosition(const Int2 &position) const
	{
		return this->getChunkAtIndex(this->getChunkIndex(position));
	}

	// Makes a chunk active (a pooled one when there is one) and returns its index. The caller
	// initialises it.
	int spawnChunk()
	{
		if (!this->chunkPool.empty())
		{
			this->activeChunks.emplace_back(std::move(this->chunkPool.back()));
			this->chunkPool.pop_back();
		}
		else
		{
			this->activeChunks.emplace_back(std::make_unique<T>());
		}

		const int index = static_cast<int>(this->activeChunks.size()) - 1;
		if (!this->indicesStale)
		{
			this->unindexedChunkIndices.emplace_back(index);
		}

		return index;
	}

	// Clears the chunk, pools it and closes the gap, keeping the order of the rest.
	void recycleChunk(int index)
	{
		DebugAssertIndex(index, static_cast<int>(this->activeChunks.size()));
		std::unique_ptr<T> &chunkPtr = this->activeChunks[index];
		chunkPtr->clear();
		this->chunkPool.emplace_back(std::move(chunkPtr));
		this->activeChunks.erase(this->activeChunks.begin() + index);
		this->indicesStale = true;
	}

	// Scene change: every active chunk recycled, last to first.
	void recycleAllChunks()
	{
		for (int i = static_cast<int>(this->activeChunks.size()) - 1; i >= 0; i--)
		{
			this->recycleChunk(i);
		}
	}
};

#endif
