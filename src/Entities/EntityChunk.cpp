#include "EntityChunk.h"

void EntityChunk::clear()
{
	Chunk::clear();
	this->entityIDs.clear();
}
