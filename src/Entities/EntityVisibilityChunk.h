#ifndef ENTITY_VISIBILITY_CHUNK_H
#define ENTITY_VISIBILITY_CHUNK_H

#include <vector>

#include "VisibleEntityEntry.h"

#include "Math/BoundingBox3D.h"
#include "World/Chunk.h"

class EntityChunk;
class EntityChunkManager;
struct RenderCamera;

// The entities of one chunk inside the camera's frustum, farthest first.
class EntityVisibilityChunk final : public Chunk
{
public:
	BoundingBox3D bbox;                           // Around every entity of the chunk; meaningless while it has none.
	std::vector<BoundingBox3D> entityWorldBBoxes; // In the entity chunk's order.
	std::vector<VisibleEntityEntry> visibleEntities;

	// Rebuilds the boxes from the entity chunk and keeps the entities the camera may see.
	void update(const EntityChunk &entityChunk, const RenderCamera &camera, const EntityChunkManager &entityChunkManager);

	void clear();
};

#endif
