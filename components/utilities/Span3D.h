#ifndef SPAN_3D_H
#define SPAN_3D_H

#include <type_traits>

#include "Buffer3D.h"
#include "../debug/Debug.h"

// Non-owning view of a whole 3D array; x varies fastest, then y, then z.
template<typename T>
class Span3D
{
private:
	T *data;
	int width, height, depth;
	int viewWidth, viewHeight, viewDepth;
public:
	Span3D()
	{
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
		this->depth = 0;
		this->viewWidth = 0;
		this->viewHeight = 0;
		this->viewDepth = 0;
	}

	Span3D(T *data, int width, int height, int depth)
	{
		DebugAssert(width >= 0);
		DebugAssert(height >= 0);
		DebugAssert(depth >= 0);
		this->data = data;
		this->width = width;
		this->height = height;
		this->depth = depth;
		this->viewWidth = width;
		this->viewHeight = height;
		this->viewDepth = depth;
	}

	Span3D(Buffer3D<std::remove_const_t<T>> &buffer)
		: Span3D(buffer.get(), buffer.getWidth(), buffer.getHeight(), buffer.getDepth()) { }

	template<typename U = T, typename = std::enable_if_t<std::is_const_v<U>>>
	Span3D(const Buffer3D<std::remove_const_t<T>> &buffer)
		: Span3D(buffer.get(), buffer.getWidth(), buffer.getHeight(), buffer.getDepth()) { }

	bool isValid() const
	{
		return this->data != nullptr;
	}

	T &get(int x, int y, int z) const
	{
		DebugAssert(this->isValid());
		DebugAssert(x >= 0);
		DebugAssert(y >= 0);
		DebugAssert(z >= 0);
		DebugAssert(x < this->viewWidth);
		DebugAssert(y < this->viewHeight);
		DebugAssert(z < this->viewDepth);
		return this->data[x + (this->width * (y + (this->height * z)))];
	}

	void set(int x, int y, int z, const T &value) const
	{
		this->get(x, y, z) = value;
	}

	T *get() const
	{
		return this->data;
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
};

#endif
