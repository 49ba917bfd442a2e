#ifndef BOUNDED_ARRAY_H
#define BOUNDED_ARRAY_H

#include "../debug/Debug.h"

// The elements of an owning fixed-size array with the accessors every such owner shares; each access is
// bounds-checked in every build. The owner (Buffer, ZeroedBuffer) allocates and frees the elements and keeps
// data and count in step with them.
template <typename T> class BoundedArray
{
protected:
	T *data;
	int count;

	BoundedArray()
	{
		this->data = nullptr;
		this->count = 0;
	}

	// Only an owner copies or moves its elements.
	BoundedArray(const BoundedArray<T> &) = delete;
	BoundedArray<T> &operator=(const BoundedArray<T> &) = delete;
	~BoundedArray() = default;

public:
	bool isValid() const { return this->data != nullptr; }

	T *begin() { return this->data; }

	const T *begin() const { return this->data; }

	T *end() { return this->data + this->count; }

	const T *end() const { return this->data + this->count; }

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

	T &operator[](int index) { return this->get(index); }

	const T &operator[](int index) const { return this->get(index); }

	int getCount() const { return this->count; }

	void set(int index, const T &value) { this->get(index) = value; }
};

#endif
