#ifndef CHUNK_MANAGER_H
#define CHUNK_MANAGER_H

#include <vector>

#include "Math/Vector2i.h"
#include "utilities/Span.h"

// Keeps the square of chunk positions around the player and, per frame, which of them just became
// active and which were dropped. Every chunk kind's manager follows these three lists.
class ChunkManager
{
private:
	std::vector<Int2> activeChunkPositions; // Rows of increasing z, each of increasing x.
	std::vector<Int2> newChunkPositions;
	std::vector<Int2> freedChunkPositions;
	int centerChunkIndex;
public:
	ChunkManager();

	Span<const Int2> getActiveChunkPositions() const;
	Span<const Int2> getNewChunkPositions() const;
	Span<const Int2> getFreedChunkPositions() const;
	int getCenterChunkIndex() const;

	// Recomputes the lists for the player's chunk and the chunk distance (at least 1). The new and
	// freed lists must have been emptied since the previous change.
	void update(const Int2 &centerChunk, int chunkDistance);

	// End of frame: the new and freed lists are consumed.
	void cleanUp();

	// Scene change: every list emptied, so the next update makes the whole square new.
	void clear();
};

#endif
