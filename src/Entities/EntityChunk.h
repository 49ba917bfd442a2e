#ifndef ENTITY_CHUNK_H
#define ENTITY_CHUNK_H

#include <vector>

#include "EntityInstance.h"

#include "World/Chunk.h"

// The entities standing in one chunk.
class EntityChunk final : public Chunk
{
public:
	std::vector<EntityInstanceID> entityIDs;

	void clear();
};

#endif
