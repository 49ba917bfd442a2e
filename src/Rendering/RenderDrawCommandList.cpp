#include "RenderDrawCommandList.h"

#include "debug/Debug.h"

RenderDrawCommandList::RenderDrawCommandList()
{
	this->entryCount = 0;
}

void RenderDrawCommandList::addDrawCalls(Span<const RenderDrawCall> drawCalls)
{
	if (drawCalls.getCount() == 0)
	{
		return;
	}

	if (this->entryCount >= MAX_ENTRIES)
	{
		DebugLogErrorFormat("Too many entries in command buffer, can't add range of %d draw call(s).", drawCalls.getCount());
		return;
	}

	this->entries[this->entryCount] = drawCalls;
	this->entryCount++;
}

int RenderDrawCommandList::getTotalDrawCallCount() const
{
	int count = 0;
	for (int i = 0; i < this->entryCount; i++)
	{
		count += this->entries[i].getCount();
	}

	return count;
}

void RenderDrawCommandList::clear()
{
	for (Span<const RenderDrawCall> &entry : this->entries)
	{
		entry = Span<const RenderDrawCall>();
	}

	this->entryCount = 0;
}
