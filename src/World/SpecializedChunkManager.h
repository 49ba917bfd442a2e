#ifndef SPECIALIZED_CHUNK_MANAGER_H
#define SPECIALIZED_CHUNK_MANAGER_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Chunk.h"
#include "Math/Vector2i.h"
#include "Voxels/VoxelUtils.h"
#include "World/CoordInt3.h"

#include "debug/Debug.h"
#include "utilities/Span.h"

// Owns the chunks of one kind: the active ones in spawn order and a pool of cleared ones that later
// spawns reuse last in, first out. Chunk indices are valid until the next spawn or recycle.
//
// Lookups by position go through a hash index beside the active list, because every manager looks
// up every active chunk every frame. The index maps a position to the chunk's spawn number rather
// than its index: spawn numbers only grow and recycling keeps the order, so the active chunks' spawn
// numbers are sorted and an index is one binary search away, and a recycle never has to renumber
// the chunks after it. A spawned chunk is indexed at the first lookup after its init; an active
// chunk's position changes only through init and clear.
template<typename T>
class SpecializedChunkManager
{
	static_assert(std::is_base_of_v<Chunk, T>);
private:
	std::vector<std::unique_ptr<T>> chunkPool;
	std::vector<std::unique_ptr<T>> activeChunks;
	std::vector<uint64_t> activeSpawnNumbers; // Parallel to activeChunks, increasing.
	uint64_t nextSpawnNumber = 0;

	struct IndexEntry
	{
		uint64_t spawnNumber;
		int indexHint; // Where the chunk was when last looked up.
	};

	mutable std::unordered_map<Int2, IndexEntry> spawnNumbersByPosition; // First active chunk at each position.
	mutable std::vector<uint64_t> unindexedSpawnNumbers; // Spawned, not yet initialised when last looked at.
	mutable bool mayHaveDuplicatePositions = false;

	int getIndexOfSpawnNumber(uint64_t spawnNumber) const
	{
		const auto iter = std::lower_bound(this->activeSpawnNumbers.begin(), this->activeSpawnNumbers.end(), spawnNumber);
		return ((iter != this->activeSpawnNumbers.end()) && (*iter == spawnNumber)) ?
			static_cast<int>(iter - this->activeSpawnNumbers.begin()) : -1;
	}

	// False when the chunk isn't initialised yet.
	bool tryAddToIndex(int index) const
	{
		const T &chunk = *this->activeChunks[index];
		if (!chunk.isInitialized())
		{
			return false;
		}

		const uint64_t spawnNumber = this->activeSpawnNumbers[index];
		auto [iter, inserted] = this->spawnNumbersByPosition.try_emplace(chunk.getPosition(), IndexEntry { spawnNumber, index });
		if (!inserted)
		{
			// Earlier chunks win on equal positions, as a front-to-back search would.
			this->mayHaveDuplicatePositions = true;
			if (spawnNumber < iter->second.spawnNumber)
			{
				iter->second = IndexEntry { spawnNumber, index };
			}
		}

		return true;
	}

	void indexNewChunks() const
	{
		if (this->unindexedSpawnNumbers.empty())
		{
			return;
		}

		std::vector<uint64_t> stillUnindexed;
		for (const uint64_t spawnNumber : this->unindexedSpawnNumbers)
		{
			const int index = this->getIndexOfSpawnNumber(spawnNumber);
			if ((index >= 0) && !this->tryAddToIndex(index))
			{
				stillUnindexed.emplace_back(spawnNumber);
			}
		}

		this->unindexedSpawnNumbers.swap(stillUnindexed);
	}

	void rebuildIndex() const
	{
		this->spawnNumbersByPosition.clear();
		this->unindexedSpawnNumbers.clear();
		this->mayHaveDuplicatePositions = false;
		for (int i = 0; i < static_cast<int>(this->activeChunks.size()); i++)
		{
			if (!this->tryAddToIndex(i))
			{
				this->unindexedSpawnNumbers.emplace_back(this->activeSpawnNumbers[i]);
			}
		}
	}

	int lookUpIndex(const Int2 &position) const
	{
		const auto iter = this->spawnNumbersByPosition.find(position);
		if (iter == this->spawnNumbersByPosition.end())
		{
			return -1;
		}

		// Between recycles the index found last time is still right; checking it skips the search.
		IndexEntry &entry = iter->second;
		const int hint = entry.indexHint;
		if ((hint >= 0) && (hint < static_cast<int>(this->activeSpawnNumbers.size())) && (this->activeSpawnNumbers[hint] == entry.spawnNumber))
		{
			return hint;
		}

		entry.indexHint = this->getIndexOfSpawnNumber(entry.spawnNumber);
		return entry.indexHint;
	}
protected:
	// The index of the chunk at the position, or -1; logs nothing.
	int findChunkIndex(const Int2 &position) const
	{
		this->indexNewChunks();
		const int index = this->lookUpIndex(position);
		if ((index >= 0) && (this->activeChunks[index]->getPosition() == position))
		{
			return index;
		}
		else if (index < 0)
		{
			return -1;
		}

		// Only an active chunk re-initialised at another position gets here.
		this->rebuildIndex();
		return this->lookUpIndex(position);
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

	// The start of a derived manager's update: recycles the chunk at every freed position, then spawns one
	// for every new position and initialises it with the position, the height of the source manager's chunk
	// there (which must exist) and initArgs.
	template <typename SourceChunkManager, typename... InitArgs>
	void recycleAndSpawnChunks(Span<const Int2> freedChunkPositions, Span<const Int2> newChunkPositions,
	                           const SourceChunkManager &sourceChunkManager, const InitArgs &...initArgs)
	{
		for (const Int2 &position : freedChunkPositions)
		{
			this->recycleChunk(this->getChunkIndex(position));
		}

		for (const Int2 &position : newChunkPositions)
		{
			// Looked up before the spawn, so a missing source chunk fails before this manager changes.
			const int height = sourceChunkManager.getChunkAtPosition(position).getHeight();
			const int chunkIndex = this->spawnChunk();
			this->getChunkAtIndex(chunkIndex).init(position, height, initArgs...);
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

		const uint64_t spawnNumber = this->nextSpawnNumber;
		this->nextSpawnNumber++;
		this->activeSpawnNumbers.emplace_back(spawnNumber);
		this->unindexedSpawnNumbers.emplace_back(spawnNumber);
		return static_cast<int>(this->activeChunks.size()) - 1;
	}

	// Clears the chunk, pools it and closes the gap, keeping the order of the rest.
	void recycleChunk(int index)
	{
		DebugAssertIndex(index, static_cast<int>(this->activeChunks.size()));
		std::unique_ptr<T> &chunkPtr = this->activeChunks[index];
		const uint64_t spawnNumber = this->activeSpawnNumbers[index];
		if (chunkPtr->isInitialized())
		{
			const Int2 position = chunkPtr->getPosition();
			const auto iter = this->spawnNumbersByPosition.find(position);
			if ((iter != this->spawnNumbersByPosition.end()) && (iter->second.spawnNumber == spawnNumber))
			{
				this->spawnNumbersByPosition.erase(iter);
				if (this->mayHaveDuplicatePositions)
				{
					// Hand the position to the next chunk that holds it, if any.
					for (int i = index + 1; i < static_cast<int>(this->activeChunks.size()); i++)
					{
						const T &other = *this->activeChunks[i];
						if (other.isInitialized() && (other.getPosition() == position))
						{
							this->spawnNumbersByPosition.emplace(position, IndexEntry { this->activeSpawnNumbers[i], i - 1 });
							break;
						}
					}
				}
			}
		}

		chunkPtr->clear();
		this->chunkPool.emplace_back(std::move(chunkPtr));
		this->activeChunks.erase(this->activeChunks.begin() + index);
		this->activeSpawnNumbers.erase(this->activeSpawnNumbers.begin() + index);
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
