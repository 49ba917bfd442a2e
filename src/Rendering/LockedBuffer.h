#ifndef LOCKED_BUFFER_H
#define LOCKED_BUFFER_H

#include <cstddef>

#include "utilities/Span.h"

// A writable view of a locked vertex, index or uniform buffer. No bytes means the lock failed.
struct LockedBuffer
{
	Span<std::byte> bytes;
	int elementCount;
	int bytesPerElement;
	int bytesPerStride; // Distance between element starts; may exceed bytesPerElement (device alignment).

	LockedBuffer()
	{
		this->elementCount = 0;
		this->bytesPerElement = 0;
		this->bytesPerStride = 0;
	}

	LockedBuffer(Span<std::byte> bytes, int elementCount, int bytesPerElement, int bytesPerStride)
	{
		this->bytes = bytes;
		this->elementCount = elementCount;
		this->bytesPerElement = bytesPerElement;
		this->bytesPerStride = bytesPerStride;
	}

	bool isValid() const
	{
		return this->bytes.isValid();
	}

	bool isContiguous() const
	{
		return (this->elementCount == 1) || (this->bytesPerElement == this->bytesPerStride);
	}

	Span<float> getFloats() const
	{
		DebugAssert(this->isContiguous());
		DebugAssert(this->bytesPerElement == sizeof(float));
		return Span<float>(reinterpret_cast<float*>(this->bytes.get()), this->bytes.getCount() / static_cast<int>(sizeof(float)));
	}

	Span<double> getDoubles() const
	{
		DebugAssert(this->isContiguous());
		DebugAssert(this->bytesPerElement == sizeof(double));
		return Span<double>(reinterpret_cast<double*>(this->bytes.get()), this->bytes.getCount() / static_cast<int>(sizeof(double)));
	}

	Span<int> getInts() const
	{
		DebugAssert(this->isContiguous());
		DebugAssert(this->bytesPerElement == sizeof(int));
		return Span<int>(reinterpret_cast<int*>(this->bytes.get()), this->bytes.getCount() / static_cast<int>(sizeof(int)));
	}
};

#endif
