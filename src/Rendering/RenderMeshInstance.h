#ifndef RENDER_MESH_INSTANCE_H
#define RENDER_MESH_INSTANCE_H

class Renderer;

// The four buffers of one voxel shape's mesh in one chunk; -1 where absent.
struct RenderMeshInstance
{
	int positionBufferID;
	int normalBufferID;
	int texCoordBufferID;
	int indexBufferID;

	RenderMeshInstance();

	// Frees the buffers that exist and leaves every handle -1.
	void freeBuffers(Renderer &renderer);
};

#endif
