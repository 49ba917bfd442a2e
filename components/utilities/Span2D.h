#ifndef SPAN_2D_H
#define SPAN_2D_H

#include <cstdint>
#include <type_traits>

#include "Buffer2D.h"
#include "../debug/Debug.h"

// Non-owning view of a rectangle inside a 2D array of `width` x `height` elements.
template<typename T>
class Span2D
{
private:
	T *data;
	int width, height;
	int viewX, viewY, viewWidth, viewHeight;
	bool isContiguous; // Each view row is a whole array row.
	bool isPartialView; // The view is smaller than the array.
public:
	Span2D()
	{
		this->data = nullptr;
		this->width = 0;
		this->height = 0;
		this->viewX = 0;
		this->viewY = 0;
		this->viewWidth = 0;
		this->viewHeight = 0;
		this->isContiguous = true;
		this->isPartialView = false;
	}

	Span2D(T *data, int width, int height, int viewX, int viewY, int viewWidth, int viewHeight)
	{
		this->init(data, width, height, viewX, viewY, viewWidth, viewHeight);
	}

	Span2D(T *data, int width, int height)
		: Span2D(data, width, height, 0, 0, width, height) { }

	Span2D(Buffer2D<std::remove_const_t<T>> &buffer)
		: Span2D(buffer.get(), buffer.getWidth(), buffer.getHeight()) { }

	template<typename U = T, typename = std::enable_if_t<std::is_const_v<U>>>
	Span2D(const Buffer2D<std::remove_const_t<T>> &buffer)
		: Span2D(buffer.get(), buffer.getWidth(), buffer.getHeight()) { }

	void init(T *data, int width, int height, int viewX, int viewY, int viewWidth, int viewHeight)
	{
		DebugAssert(width >= 0);
		DebugAssert(height >= 0);
		DebugAssert(viewX >= 0);
		DebugAssert(viewY >= 0);
		DebugAssert(viewWidth >= 0);
		DebugAssert(viewHeight >= 0);
		Debug::assertCondition(__FILE__, __LINE__, (static_cast<int64_t>(viewX) + viewWidth) <= width, "(viewX + viewWidth) <= width");
		Debug::assertCondition(__FILE__, __LINE__, (static_cast<int64_t>(viewY) + viewHeight) <= height, "(viewY + viewHeight) <= height");
		this->data = data;
		this->width = width;
		this->height = height;
		this->viewX = viewX;
		this->viewY = viewY;
		this->viewWidth = viewWidth;
		this->viewHeight = viewHeight;
		this->isContiguous = viewWidth == width;
		this->isPartialView = (viewWidth < width) || (viewHeight < height);
	}

	bool isValid() const
	{
		return this->data != nullptr;
	}

	int getIndex(int x, int y) const
	{
		DebugAssert(x >= 0);
		DebugAssert(y >= 0);
		DebugAssert(x < this->viewWidth);
		DebugAssert(y < this->viewHeight);
		if (!this->isPartialView)
		{
			return x + (y * this->width);
		}
		else if (this->isContiguous)
		{
			return x + ((this->viewY + y) * this->width);
		}
		else
		{
			return (this->viewX + x) + ((this->viewY + y) * this->width);
		}
	}

	T &get(int x, int y) const
	{
		DebugAssert(this->isValid());
		return this->data[this->getIndex(x, y)];
	}

	void set(int x, int y, const T &value) const
	{
		this->get(x, y) = value;
	}

	// Whole-row views only: the elements form one run from row viewY.
	T *begin() const
	{
		DebugAssert(this->isContiguous);
		return (this->data != nullptr) ? (this->data + (this->viewY * this->width)) : nullptr;
	}

	T *end() const
	{
		DebugAssert(this->isContiguous);
		return (this->data != nullptr) ? (this->begin() + (this->width * this->viewHeight)) : nullptr;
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

	int getViewX() const
	{
		return this->viewX;
	}

	int getViewY() const
	{
		return this->viewY;
	}

	int getViewWidth() const
	{
		return this->viewWidth;
	}

	int getViewHeight() const
	{
		return this->viewHeight;
	}

	bool isViewContiguous() const
	{
		return this->isContiguous;
	}

	bool isViewPartial() const
	{
		return this->isPartialView;
	}
};

#endif
