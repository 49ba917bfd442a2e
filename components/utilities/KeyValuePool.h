#ifndef KEY_VALUE_POOL_H
#define KEY_VALUE_POOL_H

#include <type_traits>
#include <utility>
#include <vector>

#include "../debug/Debug.h"

// Handle table: values of one type stored densely, named by small integer keys that stay valid until freed.
// Freeing moves the last value into the freed place, so values stay packed for per-frame passes; a pointer
// or reference into the pool is valid only until the next alloc or free. Freed keys are reused last freed
// first. Callers use -1 for "no key"; the pool never hands it out.
template<typename KeyT, typename ValueT>
class KeyValuePool
{
	static_assert(std::is_integral_v<KeyT> && std::is_signed_v<KeyT>);
private:
	std::vector<KeyT> keys; // The key of each dense position.
	std::vector<ValueT> values; // Live values, no holes; position i belongs to keys[i].
	std::vector<int> valueIndices; // Per key ever handed out: its dense position, or -1 while free.
	std::vector<KeyT> freedKeys; // Stack of reusable keys.

	int getKeyCapacity() const
	{
		return static_cast<int>(this->valueIndices.size());
	}
public:
	KeyT alloc()
	{
		const int position = static_cast<int>(this->values.size());
		KeyT key;
		if (this->freedKeys.empty())
		{
			key = static_cast<KeyT>(this->valueIndices.size());
			this->valueIndices.emplace_back(position);
		}
		else
		{
			key = this->freedKeys.back();
			this->freedKeys.pop_back();
			DebugAssert(this->valueIndices[key] == -1);
			this->valueIndices[key] = position;
		}

		this->keys.emplace_back(key);
		this->values.emplace_back();
		return key;
	}

	void free(KeyT key)
	{
		if ((key < 0) || (key >= this->getKeyCapacity()) || (this->valueIndices[key] < 0))
		{
			DebugLogErrorFormat("Invalid key %d to free.", static_cast<int>(key));
			return;
		}

		const int position = this->valueIndices[key];
		const int lastPosition = static_cast<int>(this->values.size()) - 1;
		if (position != lastPosition)
		{
			const KeyT lastKey = this->keys[lastPosition];
			this->valueIndices[lastKey] = position;
			DebugAssertIndex(position, static_cast<int>(this->values.size()));
			std::swap(this->keys[position], this->keys[lastPosition]);

			ValueT temp = std::move(this->values[position]);
			this->values[position] = std::move(this->values[lastPosition]);
			this->values[lastPosition] = std::move(temp);
		}

		this->keys.pop_back();
		this->values.pop_back();
		this->valueIndices[key] = -1;
		this->freedKeys.emplace_back(key);
	}

	ValueT &get(KeyT key)
	{
		DebugAssertIndex(static_cast<int>(key), this->getKeyCapacity());
		const int position = this->valueIndices[key];
		DebugAssertIndex(position, static_cast<int>(this->values.size()));
		return this->values[position];
	}

	const ValueT &get(KeyT key) const
	{
		DebugAssertIndex(static_cast<int>(key), this->getKeyCapacity());
		const int position = this->valueIndices[key];
		DebugAssertIndex(position, static_cast<int>(this->values.size()));
		return this->values[position];
	}

	ValueT *tryGet(KeyT key)
	{
		if ((key < 0) || (key >= this->getKeyCapacity()) || (this->valueIndices[key] < 0))
		{
			return nullptr;
		}

		const int position = this->valueIndices[key];
		DebugAssertIndex(position, static_cast<int>(this->values.size()));
		return &this->values[position];
	}

	const ValueT *tryGet(KeyT key) const
	{
		return const_cast<KeyValuePool*>(this)->tryGet(key);
	}

	// The number of live keys.
	int getCount() const
	{
		return static_cast<int>(this->values.size());
	}

	// The key of the value at a dense position, so that a pass in dense order knows what it visits.
	KeyT getKey(int position) const
	{
		DebugAssertIndex(position, static_cast<int>(this->keys.size()));
		return this->keys[position];
	}

	// Forgets every key; the next one handed out is 0. Capacity is kept.
	void clear()
	{
		this->keys.clear();
		this->values.clear();
		this->valueIndices.clear();
		this->freedKeys.clear();
	}

	// The live values in dense order, which changes when keys are freed.
	typename std::vector<ValueT>::iterator begin() { return this->values.begin(); }
	typename std::vector<ValueT>::iterator end() { return this->values.end(); }
	typename std::vector<ValueT>::const_iterator begin() const { return this->values.begin(); }
	typename std::vector<ValueT>::const_iterator end() const { return this->values.end(); }
};

#endif
