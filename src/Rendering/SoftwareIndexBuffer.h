#ifndef SOFTWARE_INDEX_BUFFER_H
#define SOFTWARE_INDEX_BUFFER_H

#include <cstdint>

#include "utilities/Buffer.h"

// Three vertex indices per triangle.
struct SoftwareIndexBuffer
{
	Buffer<int32_t> indices;
	int32_t triangleCount;

	SoftwareIndexBuffer()
	{
		this->triangleCount = 0;
	}

	void init(int indexCount)
	{
		this->indices.init(indexCount);
		this->triangleCount = indexCount / 3;
	}
};

#endif
