#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace
{
	std::atomic<uint64_t> gAllocationCount { 0 };

	void *allocate(std::size_t size)
	{
		gAllocationCount.fetch_add(1, std::memory_order_relaxed);
		void *pointer = std::malloc((size > 0) ? size : 1);
		if (pointer == nullptr)
		{
			throw std::bad_alloc();
		}

		return pointer;
	}
}

uint64_t AllocationCounter::getCount()
{
	return gAllocationCount.load(std::memory_order_relaxed);
}

// Every form of operator new without alignment goes through here, the nothrow ones included (the library's
// temporary buffers use them and free through the plain delete); the matching deletes free with free().
void *operator new(std::size_t size)
{
	return allocate(size);
}

void *operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	gAllocationCount.fetch_add(1, std::memory_order_relaxed);
	return std::malloc((size > 0) ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	gAllocationCount.fetch_add(1, std::memory_order_relaxed);
	return std::malloc((size > 0) ? size : 1);
}

void operator delete(void *pointer, const std::nothrow_t&) noexcept
{
	std::free(pointer);
}

void operator delete[](void *pointer, const std::nothrow_t&) noexcept
{
	std::free(pointer);
}

void *operator new[](std::size_t size)
{
	return allocate(size);
}

void operator delete(void *pointer) noexcept
{
	std::free(pointer);
}

void operator delete[](void *pointer) noexcept
{
	std::free(pointer);
}

void operator delete(void *pointer, std::size_t) noexcept
{
	std::free(pointer);
}

void operator delete[](void *pointer, std::size_t) noexcept
{
	std::free(pointer);
}
