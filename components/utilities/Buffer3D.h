#ifndef BUFFER_3D_H
#define BUFFER_3D_H

#include <cstdint>
#include <utility>

#include "../debug/Debug.h"

// Owning 3D array; x varies fastest, then y, then z.
template<typename T>
class Buffer3D
{
private:
	T *data;
	int width, height, depth;
public:
	Buffer3D()
	{
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
		this->depth = 0;
	}

	Buffer3D(int width, int height, int depth)
	{
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
		this->depth = 0;
		this->init(width, height, depth);
	}

	Buffer3D(const Buffer3D<T>&) = delete;

	Buffer3D(Buffer3D<T> &&other) noexcept
	{
		this->data = other.data;
		this->width = other.width;
		this->height = other.height;
		this->depth = other.depth;
		other.data = nullptr;
		other.width = 0;
		other.height = 0;
		other.depth = 0;
	}

	~Buffer3D()
	{
		this->clear();
	}

	Buffer3D<T> &operator=(const Buffer3D<T>&) = delete;

	Buffer3D<T> &operator=(Buffer3D<T> &&other) noexcept
	{
		if (this != &other)
		{
			this->clear();
			this->data = other.data;
			this->width = other.width;
			this->height = other.height;
			this->depth = other.depth;
			other.data = nullptr;
			other.width = 0;
			other.height = 0;
			other.depth = 0;
		}

		return *this;
	}

	void init(int width, int height, int depth)
	{
		DebugAssert(width >= 0);
		DebugAssert(height >= 0);
		DebugAssert(depth >= 0);
		Debug::assertCondition(__FILE__, __LINE__, (static_cast<int64_t>(width) * height * depth) <= INT32_MAX,
			"(width * height * depth) <= INT32_MAX");
		this->clear();
		this->data = new T[width * height * depth];
		this->width = width;
		this->height = height;
		this->depth = depth;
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
		return this->data + (this->width * this->height * this->depth);
	}

	const T *end() const
	{
		return this->data + (this->width * this->height * this->depth);
	}

	T *get()
	{
		return this->data;
	}

	const T *get() const
	{
		return this->data;
	}

	int getIndex(int x, int y, int z) const
	{
		DebugAssert(x >= 0);
		DebugAssert(y >= 0);
		DebugAssert(z >= 0);
		DebugAssert(x < this->width);
		DebugAssert(y < this->height);
		DebugAssert(z < this->depth);
		return x + (this->width * (y + (this->height * z)));
	}

	T &get(int x, int y, int z)
	{
		DebugAssert(this->isValid());
		return this->data[this->getIndex(x, y, z)];
	}

	const T &get(int x, int y, int z) const
	{
		DebugAssert(this->isValid());
		return this->data[this->getIndex(x, y, z)];
	}

	int getWidth() const
	{
		return this->width;
	}

	int getHeight() const
	{
		return this->height;
	}

	int getDepth() const
	{
		return this->depth;
	}

	void set(int x, int y, int z, const T &value)
	{
		this->get(x, y, z) = value;
	}

	void set(int x, int y, int z, T &&value)
	{
		this->get(x, y, z) = std::move(value);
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
		this->depth = 0;
	}
};

#endif
