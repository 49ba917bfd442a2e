#ifndef RENDER_MESH_BUFFERS_H
#define RENDER_MESH_BUFFERS_H

#include "utilities/Span.h"

class Renderer;

// The four buffers of a small mesh a scene render manager owns; -1 while not allocated.
struct RenderMeshBuffers
{
	int positionBufferID = -1;
	int normalBufferID = -1;
	int texCoordBufferID = -1;
	int indexBufferID = -1;

	// Creates and fills the buffers (3 position, 3 normal and 2 tex coord components per vertex). On a failure
	// logs that buffer's message (position, normal, tex coord, index), frees the others and returns false.
	bool create(Span<const double> positions, Span<const double> normals, Span<const double> texCoords, Span<const int> indices,
	            const char *const failureMessages[4], Renderer &renderer);

	void free(Renderer &renderer);
};

#endif
