#ifndef RASTERIZER_RECORD_BUFFER_H
#define RASTERIZER_RECORD_BUFFER_H

#include <cstddef>
#include <new>
#include <type_traits>

#include "debug/Debug.h"

// Owning fixed-size array of plain records that is never written at creation: a record holds nothing
// until it is assigned. The worker's per-batch stores are sized for the worst case (megabytes per render
// thread) while a frame uses a small part of them, so only the pages a frame writes are ever touched.
// Every access is bounds-checked in every build, like Buffer's.
template<typename T>
class RasterizerRecordBuffer
{
	// Raw storage from operator new holds such records without a constructor having run.
	static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
	static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

private:
	T *data;
	int count;

public:
	RasterizerRecordBuffer()
	{
		this->data = nullptr;
		this->count = 0;
	}

	RasterizerRecordBuffer(const RasterizerRecordBuffer<T> &) = delete;

	~RasterizerRecordBuffer() { this->clear(); }

	RasterizerRecordBuffer<T> &operator=(const RasterizerRecordBuffer<T> &) = delete;

	void init(int count)
	{
		DebugAssert(count >= 0);
		this->clear();
		this->data = static_cast<T *>(::operator new(sizeof(T) * static_cast<size_t>(count)));
		this->count = count;
	}

	bool isValid() const { return this->data != nullptr; }

	T *get() { return this->data; }

	const T *get() const { return this->data; }

	T &get(int index)
	{
		DebugAssert(this->isValid());
		DebugAssert(index >= 0);
		DebugAssert(index < this->count);
		return this->data[index];
	}

	const T &get(int index) const
	{
		DebugAssert(this->isValid());
		DebugAssert(index >= 0);
		DebugAssert(index < this->count);
		return this->data[index];
	}

	int getCount() const { return this->count; }

	void clear()
	{
		::operator delete(this->data);
		this->data = nullptr;
		this->count = 0;
	}
};

#endif
