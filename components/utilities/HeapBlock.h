#ifndef HEAP_BLOCK_H
#define HEAP_BLOCK_H

// A byte range inside a heap allocator's range. A failed allocation gives {0, -1}.
struct HeapBlock
{
	int offset;
	int byteCount;

	HeapBlock()
	{
		this->offset = 0;
		this->byteCount = -1;
	}

	HeapBlock(int offset, int byteCount)
	{
		this->offset = offset;
		this->byteCount = byteCount;
	}

	bool isValid() const
	{
		return this->byteCount > 0;
	}

	bool operator==(const HeapBlock &other) const
	{
		return (this->offset == other.offset) && (this->byteCount == other.byteCount);
	}
};

#endif
