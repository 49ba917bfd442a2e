#include "RenderTransformHeap.h"

#include "debug/Debug.h"

RenderTransformHeap::RenderTransformHeap()
{
	this->uniformBufferID = -1;
	this->matrices.init(Count);
}

int RenderTransformHeap::alloc()
{
	const int index = this->pool.alloc();
	if (index < 0)
	{
		DebugLogError("Can't allocate any more matrices in transform heap.");
		return -1;
	}

	return index;
}

void RenderTransformHeap::free(int index)
{
	if (index < 0)
	{
		DebugLogErrorFormat("Invalid index %d to free.", index);
		return;
	}

	DebugAssert(index < Count);
	this->pool.free(index);
}
