#ifndef ZEROED_BUFFER_H
#define ZEROED_BUFFER_H

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

#include "../debug/Debug.h"
#include "BoundedArray.h"
#include "Span.h"

// Owning fixed-size array of plain values that starts with every byte zero without being written: the
// storage comes straight from the system as zero-filled pages, which become resident only where they are
// written (reading an unwritten page costs no memory either). For large arrays sized for the worst case of
// which a typical user writes a small part. Every access is bounds-checked in every build, like Buffer's.
template <typename T> class ZeroedBuffer : public BoundedArray<T>
{
	// Zeroed storage holds such values without a constructor having run; all-zero bytes are the value.
	static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

private:
	static size_t getByteCount(int count)
	{
		return sizeof(T) * static_cast<size_t>(count);
	}

	static T *allocate(int count)
	{
#if !defined(_WIN32)
		// Fresh anonymous pages rather than the heap: a reused heap block would have to be cleared, touching every
		// page of it.
		void *pages = mmap(nullptr, getByteCount(count), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (pages == MAP_FAILED)
		{
			throw std::bad_alloc();
		}
#else
		void *pages = std::calloc(static_cast<size_t>(count), sizeof(T));
		if (pages == nullptr)
		{
			throw std::bad_alloc();
		}
#endif

		return static_cast<T*>(pages);
	}
public:
	ZeroedBuffer() = default;

	ZeroedBuffer(const ZeroedBuffer<T>&) = delete;

	~ZeroedBuffer()
	{
		this->clear();
	}

	ZeroedBuffer<T> &operator=(const ZeroedBuffer<T>&) = delete;

	// count zero values; a count of 0 holds nothing.
	void init(int count)
	{
		DebugAssert(count >= 0);
		this->clear();
		if (count > 0)
		{
			this->data = ZeroedBuffer<T>::allocate(count);
			this->count = count;
		}
	}

	operator Span<const T>() const
	{
		return Span<const T>(this->data, this->count);
	}

	void clear()
	{
		if (this->data != nullptr)
		{
#if !defined(_WIN32)
			munmap(this->data, getByteCount(this->count));
#else
			std::free(this->data);
#endif
		}

		this->data = nullptr;
		this->count = 0;
	}
};

#endif
