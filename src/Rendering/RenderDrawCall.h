#ifndef RENDER_DRAW_CALL_H
#define RENDER_DRAW_CALL_H

// One draw: nine 32-bit fields. Handles are -1 for none.
struct RenderDrawCall
{
	int transformBufferID; // Uniform buffer of model matrices.
	int transformIndex; // This draw's model matrix in that buffer.
	int positionBufferID;
	int normalBufferID; // Vertex attribute buffer, 3 components.
	int texCoordBufferID; // Vertex attribute buffer, 2 components.
	int indexBufferID;
	int materialID;
	int materialInstanceID;
	int multipassType; // 0 ordinary, 1 stars, 2 ghosts and fog, 3 horizon-mirror second pass.

	RenderDrawCall()
	{
		this->transformBufferID = -1;
		this->transformIndex = -1;
		this->positionBufferID = -1;
		this->normalBufferID = -1;
		this->texCoordBufferID = -1;
		this->indexBufferID = -1;
		this->materialID = -1;
		this->materialInstanceID = -1;
		this->multipassType = 0;
	}
};

static_assert(sizeof(RenderDrawCall) == 9 * 4);

#endif
