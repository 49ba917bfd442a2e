#include <cstdint>

#include "RenderMeshBuffers.h"
#include "Renderer.h"

#include "debug/Debug.h"

bool RenderMeshBuffers::create(Span<const double> positions, Span<const double> normals, Span<const double> texCoords,
                               Span<const int> indices, const char *const failureMessages[4], Renderer &renderer)
{
	const int bytesPerFloat = renderer.getBytesPerFloat();
	const int vertexCount = positions.getCount() / 3;
	this->positionBufferID = renderer.createVertexPositionBuffer(vertexCount, 3, bytesPerFloat);
	if (this->positionBufferID >= 0)
	{
		this->normalBufferID = renderer.createVertexAttributeBuffer(vertexCount, 3, bytesPerFloat);
		if (this->normalBufferID >= 0)
		{
			this->texCoordBufferID = renderer.createVertexAttributeBuffer(vertexCount, 2, bytesPerFloat);
			if (this->texCoordBufferID >= 0)
			{
				this->indexBufferID = renderer.createIndexBuffer(indices.getCount(), static_cast<int>(sizeof(int32_t)));
			}
		}
	}

	const int failedIndex = (this->positionBufferID < 0)   ? 0
	                        : (this->normalBufferID < 0)   ? 1
	                        : (this->texCoordBufferID < 0) ? 2
	                        : (this->indexBufferID < 0)    ? 3
	                                                       : -1;
	if (failedIndex >= 0)
	{
		DebugLogError(failureMessages[failedIndex]);
		this->free(renderer);
		return false;
	}

	renderer.populateVertexPositionBuffer(this->positionBufferID, positions);
	renderer.populateVertexAttributeBuffer(this->normalBufferID, normals);
	renderer.populateVertexAttributeBuffer(this->texCoordBufferID, texCoords);
	renderer.populateIndexBuffer(this->indexBufferID, indices);
	return true;
}

void RenderMeshBuffers::free(Renderer &renderer)
{
	if (this->positionBufferID >= 0)
	{
		renderer.freeVertexPositionBuffer(this->positionBufferID);
	}

	if (this->normalBufferID >= 0)
	{
		renderer.freeVertexAttributeBuffer(this->normalBufferID);
	}

	if (this->texCoordBufferID >= 0)
	{
		renderer.freeVertexAttributeBuffer(this->texCoordBufferID);
	}

	if (this->indexBufferID >= 0)
	{
		renderer.freeIndexBuffer(this->indexBufferID);
	}

	*this = RenderMeshBuffers();
}
