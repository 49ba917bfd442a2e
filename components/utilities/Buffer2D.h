#ifndef BUFFER_2D_H
#define BUFFER_2D_H

#include <cstdint>
#include <utility>

#include "../debug/Debug.h"

// Owning 2D array in rows of `width` elements, row 0 first.
template<typename T>
class Buffer2D
{
private:
	T *data;
	int width, height;
public:
	Buffer2D()
	{
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
	}

	Buffer2D(int width, int height)
	{
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
		this->init(width, height);
	}

	Buffer2D(const Buffer2D<T>&) = delete;

	Buffer2D(Buffer2D<T> &&other) noexcept
	{
		this->data = other.data;
		this->width = other.width;
		this->height = other.height;
		other.data = nullptr;
		other.width = 0;
		other.height = 0;
	}

	~Buffer2D()
	{
		this->clear();
	}

	Buffer2D<T> &operator=(const Buffer2D<T>&) = delete;

	Buffer2D<T> &operator=(Buffer2D<T> &&other) noexcept
	{
		if (this != &other)
		{
			this->clear();
			this->data = other.data;
			this->width = other.width;
			this->height = other.height;
			other.data = nullptr;
			other.width = 0;
			other.height = 0;
		}

		return *this;
	}

	void init(int width, int height)
	{
		DebugAssert(width >= 0);
		DebugAssert(height >= 0);
		Debug::assertCondition(__FILE__, __LINE__, (static_cast<int64_t>(width) * height) <= INT32_MAX, "(width * height) <= INT32_MAX");
		this->clear();
		this->data = new T[width * height];
		this->width = width;
		this->height = height;
	}

	bool isValid() const
	{
		return this->data != nullptr;
	}

	T *begin()
	{
		return this->data;
	}

	const T *begin() const
	{
		return this->data;
	}

	T *end()
	{
		return this->data + (this->width * this->height);
	}

	const T *end() const
	{
		return this->data + (this->width * this->height);
	}

	T *get()
	{
		return this->data;
	}

	const T *get() const
	{
		return this->data;
	}

	int getIndex(int x, int y) const
	{
		DebugAssert(x >= 0);
		DebugAssert(y >= 0);
		DebugAssert(x < this->width);
		DebugAssert(y < this->height);
		return x + (y * this->width);
	}

	T &get(int x, int y)
	{
		DebugAssert(this->isValid());
		return this->data[this->getIndex(x, y)];
	}

	const T &get(int x, int y) const
	{
		DebugAssert(this->isValid());
		return this->data[this->getIndex(x, y)];
	}

	int getWidth() const
	{
		return this->width;
	}

	int getHeight() const
	{
		return this->height;
	}

	void set(int x, int y, const T &value)
	{
		this->get(x, y) = value;
	}

	void set(int x, int y, T &&value)
	{
		this->get(x, y) = std::move(value);
	}

	void fill(const T &value)
	{
		for (T &element : *this)
		{
			element = value;
		}
	}

	void clear()
	{
		delete[] this->data;
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
	}
};

#endif
