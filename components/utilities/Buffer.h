#ifndef BUFFER_H
#define BUFFER_H

#include <initializer_list>
#include <utility>

#include "../debug/Debug.h"
#include "BoundedArray.h"

// Owning array whose size is fixed when it is created. Every access is bounds-checked in every build.
template <typename T> class Buffer : public BoundedArray<T>
{
public:
	Buffer() = default;

	explicit Buffer(int count) { this->init(count); }

	Buffer(std::initializer_list<T> list)
	{
		this->init(static_cast<int>(list.size()));

		int index = 0;
		for (const T &item : list)
		{
			this->data[index] = item;
			index++;
		}
	}

	Buffer(const Buffer<T>&) = delete;

	Buffer(Buffer<T> &&other) noexcept
	{
		this->data = other.data;
		this->count = other.count;
		other.data = nullptr;
		other.count = 0;
	}

	~Buffer()
	{
		this->clear();
	}

	Buffer<T> &operator=(const Buffer<T>&) = delete;

	Buffer<T> &operator=(Buffer<T> &&other) noexcept
	{
		if (this != &other)
		{
			this->clear();
			this->data = other.data;
			this->count = other.count;
			other.data = nullptr;
			other.count = 0;
		}

		return *this;
	}

	void init(int count)
	{
		DebugAssert(count >= 0);
		this->clear();
		this->data = new T[count];
		this->count = count;
	}

	// The element accessors by index; get() below would hide them.
	using BoundedArray<T>::get;

	T *get()
	{
		return this->data;
	}

	const T *get() const
	{
		return this->data;
	}

	using BoundedArray<T>::set;

	void set(int index, T &&value)
	{
		this->get(index) = std::move(value);
	}

	void fill(const T &value)
	{
		for (int i = 0; i < this->count; i++)
		{
			this->data[i] = value;
		}
	}

	void clear()
	{
		// delete[] destroys elements last to first.
		delete[] this->data;
		this->data = nullptr;
		this->count = 0;
	}
};

#endif
