#ifndef HEAP_ALLOCATOR_H
#define HEAP_ALLOCATOR_H

#include <cstdint>
#include <vector>

#include "HeapBlock.h"

// Bookkeeping for aligned sub-ranges of one byte range it doesn't own (a block of device memory). It never
// touches the memory. Allocations come from the highest-offset free block that fits; a freed block merges
// with the free blocks it touches. Both lists are small, sorted by offset and searched linearly.
class HeapAllocator
{
private:
	uint64_t baseOffset; // Added to block offsets when testing alignment.
	std::vector<HeapBlock> freeBlocks; // Sorted, never overlapping or touching.
	std::vector<HeapBlock> usedBlocks; // Sorted.
public:
	HeapAllocator();

	void init(int byteCount);

	// An invalid block when either argument is below 1 (silently) or no free block fits (with an error line).
	HeapBlock alloc(int byteCount, int alignment);

	// Takes back exactly a block that alloc returned; anything else is warned about and ignored.
	void free(HeapBlock block);

	const std::vector<HeapBlock> &getFreeBlocks() const;
	const std::vector<HeapBlock> &getUsedBlocks() const;
};

#endif
