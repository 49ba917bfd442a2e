#ifndef SOFTWARE_VERTEX_POSITION_BUFFER_H
#define SOFTWARE_VERTEX_POSITION_BUFFER_H

#include "utilities/Buffer.h"

// Vertex positions of the software renderer, vertex after vertex, every component a double.
struct SoftwareVertexPositionBuffer
{
	Buffer<double> positions;

	void init(int valueCount)
	{
		this->positions.init(valueCount);
	}
};

#endif
