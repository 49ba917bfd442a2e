#include "RenderMeshInstance.h"
#include "Renderer.h"

RenderMeshInstance::RenderMeshInstance()
{
	this->positionBufferID = -1;
	this->normalBufferID = -1;
	this->texCoordBufferID = -1;
	this->indexBufferID = -1;
}

void RenderMeshInstance::freeBuffers(Renderer &renderer)
{
	if (this->positionBufferID >= 0)
	{
		renderer.freeVertexPositionBuffer(this->positionBufferID);
		this->positionBufferID = -1;
	}

	if (this->normalBufferID >= 0)
	{
		renderer.freeVertexAttributeBuffer(this->normalBufferID);
		this->normalBufferID = -1;
	}

	if (this->texCoordBufferID >= 0)
	{
		renderer.freeVertexAttributeBuffer(this->texCoordBufferID);
		this->texCoordBufferID = -1;
	}

	if (this->indexBufferID >= 0)
	{
		renderer.freeIndexBuffer(this->indexBufferID);
		this->indexBufferID = -1;
	}
}
