#ifndef FIXED_POOL_H
#define FIXED_POOL_H

#include <array>

#include "../debug/Debug.h"

// A fixed number of indices handed out in order and reused last-freed first. The pool only keeps
// the bookkeeping; its owner keeps whatever the indices address.
template<int Count>
class FixedPool
{
	static_assert(Count > 0);
private:
	std::array<int, Count> freedIndices; // Stack of freed indices, -1 where empty.
	std::array<bool, Count> isFree; // Guards against one index being pushed twice.
	int freedCount; // Entries of the freed stack in use.
	int nextIndex; // Indices ever handed out.
public:
	FixedPool()
	{
		this->clear();
	}

	// -1 with an error line when every index is in use.
	int alloc()
	{
		if (this->freedCount > 0)
		{
			this->freedCount--;
			const int index = this->freedIndices[this->freedCount];
			this->freedIndices[this->freedCount] = -1;
			this->isFree[index] = false;
			return index;
		}

		if (this->nextIndex < Count)
		{
			const int index = this->nextIndex;
			this->nextIndex++;
			return index;
		}

		DebugLogError("No more free indices to allocate.");
		return -1;
	}

	// An index outside the pool is a caller's fault and fatal; one that is not in use (never handed out,
	// or already freed) is refused with an error line so that it can't be handed out twice.
	void free(int index)
	{
		DebugAssert(index >= 0);
		DebugAssert(index < Count);

		if ((index >= this->nextIndex) || this->isFree[index])
		{
			DebugLogErrorFormat("Invalid index %d to free.", index);
			return;
		}

		if (this->freedCount >= Count)
		{
			DebugLogErrorFormat("Can't free index %d because the max number of indices have been freed.", index);
			return;
		}

		this->freedIndices[this->freedCount] = index;
		this->freedCount++;
		this->isFree[index] = true;
	}

	bool isAllocated(int index) const
	{
		return (index >= 0) && (index < this->nextIndex) && !this->isFree[index];
	}

	int getAllocatedCount() const
	{
		return this->nextIndex - this->freedCount;
	}

	void clear()
	{
		this->freedIndices.fill(-1);
		this->isFree.fill(false);
		this->freedCount = 0;
		this->nextIndex = 0;
	}
};

#endif
