#include "HeapAllocator.h"

#include <algorithm>

#include "../debug/Debug.h"

HeapAllocator::HeapAllocator()
{
	this->baseOffset = 0;
}

void HeapAllocator::init(int byteCount)
{
	DebugAssert(byteCount >= 0);
	this->baseOffset = 0;
	this->freeBlocks.clear();
	this->freeBlocks.emplace_back(0, byteCount);
	this->usedBlocks.clear();
}

HeapBlock HeapAllocator::alloc(int byteCount, int alignment)
{
	if ((byteCount < 1) || (alignment < 1))
	{
		return HeapBlock();
	}

	for (int i = static_cast<int>(this->freeBlocks.size()) - 1; i >= 0; i--)
	{
		HeapBlock &freeBlock = this->freeBlocks[i];
		const uint64_t remainder = (this->baseOffset + static_cast<uint64_t>(freeBlock.offset)) % static_cast<uint64_t>(alignment);
		const int64_t padding = (remainder == 0) ? 0 : (static_cast<int64_t>(alignment) - static_cast<int64_t>(remainder));

		// 64-bit so that a size near the int limit is refused instead of wrapping around.
		const int64_t neededByteCount = padding + byteCount;
		if (freeBlock.byteCount < neededByteCount)
		{
			continue;
		}

		// Fits inside the free block, so it also fits in int.
		const HeapBlock block(freeBlock.offset + static_cast<int>(padding), byteCount);
		const int leftoverByteCount = static_cast<int>(freeBlock.byteCount - neededByteCount);

		if (padding > 0)
		{
			// The padding stays free in front of the block.
			freeBlock.byteCount = static_cast<int>(padding);
			if (leftoverByteCount > 0)
			{
				this->freeBlocks.insert(this->freeBlocks.begin() + i + 1, HeapBlock(block.offset + byteCount, leftoverByteCount));
			}
		}
		else if (leftoverByteCount > 0)
		{
			freeBlock.offset += byteCount;
			freeBlock.byteCount = leftoverByteCount;
		}
		else
		{
			this->freeBlocks.erase(this->freeBlocks.begin() + i);
		}

		const auto usedIter = std::find_if(this->usedBlocks.begin(), this->usedBlocks.end(),
			[&block](const HeapBlock &usedBlock) { return usedBlock.offset > block.offset; });
		this->usedBlocks.insert(usedIter, block);
		return block;
	}

	DebugLogErrorFormat("Couldn't find free block to fulfill %d bytes and alignment %d.", byteCount, alignment);
	return HeapBlock();
}

void HeapAllocator::free(HeapBlock block)
{
	if (block.byteCount < 1)
	{
		DebugLogWarningFormat("Tried to free invalid block with offset %d and bytes %d.", block.offset, block.byteCount);
		return;
	}

	const auto usedIter = std::find(this->usedBlocks.begin(), this->usedBlocks.end(), block);
	if (usedIter == this->usedBlocks.end())
	{
		DebugLogWarningFormat("Couldn't find block to free at offset %d with bytes %d.", block.offset, block.byteCount);
		return;
	}

	// A handed-out block lies inside the range, so its end fits in int.
	const int blockEnd = block.offset + block.byteCount;

	// The first free block behind the freed one; the free neighbour in front, if any, is the one before it.
	const auto nextIter = std::find_if(this->freeBlocks.begin(), this->freeBlocks.end(),
		[&block](const HeapBlock &freeBlock) { return freeBlock.offset > block.offset; });
	const bool touchesPrevious = (nextIter != this->freeBlocks.begin()) &&
		((std::prev(nextIter)->offset + std::prev(nextIter)->byteCount) == block.offset);
	const bool touchesNext = (nextIter != this->freeBlocks.end()) && (nextIter->offset == blockEnd);

	if (touchesPrevious && touchesNext)
	{
		std::prev(nextIter)->byteCount += block.byteCount + nextIter->byteCount;
		this->freeBlocks.erase(nextIter);
	}
	else if (touchesPrevious)
	{
		std::prev(nextIter)->byteCount += block.byteCount;
	}
	else if (touchesNext)
	{
		nextIter->offset -= block.byteCount;
		nextIter->byteCount += block.byteCount;
	}
	else
	{
		this->freeBlocks.insert(nextIter, block);
	}

	this->usedBlocks.erase(usedIter);
}

const std::vector<HeapBlock> &HeapAllocator::getFreeBlocks() const
{
	return this->freeBlocks;
}

const std::vector<HeapBlock> &HeapAllocator::getUsedBlocks() const
{
	return this->usedBlocks;
}
