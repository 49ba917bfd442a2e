#ifndef SPAN_H
#define SPAN_H

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Buffer.h"
#include "../debug/Debug.h"

// Non-owning view of a run of elements. The viewed array must outlive it.
template<typename T>
class Span
{
private:
	T *data;
	int count;
public:
	Span()
	{
		this->data = nullptr;
		this->count = 0;
	}

	Span(T *data, int count)
	{
		DebugAssert(count >= 0);
		this->data = data;
		this->count = count;
	}

	Span(Buffer<std::remove_const_t<T>> &buffer)
		: Span(buffer.get(), buffer.getCount()) { }

	template<typename U = T, typename = std::enable_if_t<std::is_const_v<U>>>
	Span(const Buffer<std::remove_const_t<T>> &buffer)
		: Span(buffer.get(), buffer.getCount()) { }

	// A mutable span converts to a read-only one.
	template<typename U = T, typename = std::enable_if_t<std::is_const_v<U>>>
	Span(const Span<std::remove_const_t<T>> &other)
		: Span(other.begin(), other.getCount()) { }

	bool isValid() const
	{
		return this->data != nullptr;
	}

	// True when [start, start + count) lies inside the view; computed without int overflow.
	bool isValidRange(int start, int count) const
	{
		return this->isValid() && (start >= 0) && (count >= 0) &&
			((static_cast<int64_t>(start) + static_cast<int64_t>(count)) <= static_cast<int64_t>(this->count));
	}

	T *begin() const
	{
		return this->data;
	}

	T *end() const
	{
		return (this->data != nullptr) ? (this->data + this->count) : nullptr;
	}

	T *get() const
	{
		return this->data;
	}

	T &get(int index) const
	{
		DebugAssert(this->isValid());
		DebugAssert(index >= 0);
		DebugAssert(index < this->count);
		return this->data[index];
	}

	T &operator[](int index) const
	{
		return this->get(index);
	}

	int getCount() const
	{
		return this->count;
	}

	void set(int index, const T &value) const
	{
		this->get(index) = value;
	}
};

// A read-only view of a vector's elements, valid until the vector changes size.
template<typename T>
Span<const T> makeSpan(const std::vector<T> &values)
{
	return Span<const T>(values.data(), static_cast<int>(values.size()));
}

#endif
