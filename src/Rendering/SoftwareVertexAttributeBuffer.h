#ifndef SOFTWARE_VERTEX_ATTRIBUTE_BUFFER_H
#define SOFTWARE_VERTEX_ATTRIBUTE_BUFFER_H

#include "utilities/Buffer.h"

// Normals or texture coordinates of the software renderer, vertex after vertex, as doubles.
struct SoftwareVertexAttributeBuffer
{
	Buffer<double> attributes;

	void init(int valueCount)
	{
		this->attributes.init(valueCount);
	}
};

#endif
