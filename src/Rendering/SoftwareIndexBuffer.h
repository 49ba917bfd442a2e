#ifndef SOFTWARE_INDEX_BUFFER_H
#define SOFTWARE_INDEX_BUFFER_H

#include <algorithm>
#include <cstdint>

#include "utilities/Buffer.h"

// Three vertex indices per triangle.
struct SoftwareIndexBuffer
{
	Buffer<int32_t> indices;
	int32_t triangleCount;

	// The smallest and largest index of the triangles, so that a draw call of an unchanged mesh is checked
	// without a pass over its indices; whoever hands out the indices for writing forgets them.
	bool hasIndexRange;
	int32_t minIndex, maxIndex; // 0 and -1 without triangles.

	SoftwareIndexBuffer()
	{
		this->triangleCount = 0;
		this->forgetIndexRange();
	}

	void init(int indexCount)
	{
		this->indices.init(indexCount);
		this->triangleCount = indexCount / 3;
		this->forgetIndexRange();
	}

	void forgetIndexRange()
	{
		this->hasIndexRange = false;
		this->minIndex = 0;
		this->maxIndex = -1;
	}

	// Finds the index range if it isn't known, over the triangles' indices that the buffer holds.
	void updateIndexRange()
	{
		if (this->hasIndexRange)
		{
			return;
		}

		const int indexCount = std::min(this->triangleCount * 3, this->indices.getCount());
		const int32_t *values = this->indices.begin();
		int32_t minIndex = 0;
		int32_t maxIndex = -1;
		if (indexCount > 0)
		{
			minIndex = values[0];
			maxIndex = values[0];
			for (int i = 1; i < indexCount; i++)
			{
				minIndex = std::min(minIndex, values[i]);
				maxIndex = std::max(maxIndex, values[i]);
			}
		}

		this->minIndex = minIndex;
		this->maxIndex = maxIndex;
		this->hasIndexRange = true;
	}
};

#endif
