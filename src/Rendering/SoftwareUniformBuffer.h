#ifndef SOFTWARE_UNIFORM_BUFFER_H
#define SOFTWARE_UNIFORM_BUFFER_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer.h"
#include "debug/Debug.h"

// Elements of one size, packed from the first address inside `bytes` that is a multiple of their
// alignment; the storage holds alignment - 1 spare bytes so that such an address always exists.
struct SoftwareUniformBuffer
{
	Buffer<std::byte> bytes;
	int32_t elementCount;
	int32_t bytesPerElement;
	int32_t alignmentOfElement;

	SoftwareUniformBuffer()
	{
		this->elementCount = 0;
		this->bytesPerElement = 0;
		this->alignmentOfElement = 0;
	}

	// The caller has checked that the byte count fits in an int.
	void init(int elementCount, int bytesPerElement, int alignmentOfElement)
	{
		this->elementCount = elementCount;
		this->bytesPerElement = bytesPerElement;
		this->alignmentOfElement = alignmentOfElement;
		this->bytes.init((elementCount * bytesPerElement) + alignmentOfElement - 1);
	}

	std::byte *getAlignedStart()
	{
		const uintptr_t address = reinterpret_cast<uintptr_t>(this->bytes.get());
		const uintptr_t alignment = static_cast<uintptr_t>(this->alignmentOfElement);
		const uintptr_t padding = (alignment - (address % alignment)) % alignment;
		return this->bytes.get() + padding;
	}

	const std::byte *getAlignedStart() const
	{
		return const_cast<SoftwareUniformBuffer*>(this)->getAlignedStart();
	}

	template<typename T>
	const T &get(int index) const
	{
		DebugAssert(sizeof(T) == this->bytesPerElement);
		DebugAssert(alignof(T) == this->alignmentOfElement);
		DebugAssert(index >= 0);
		DebugAssert(index < this->elementCount);
		return *reinterpret_cast<const T*>(this->getAlignedStart() + (static_cast<size_t>(index) * sizeof(T)));
	}
};

#endif
