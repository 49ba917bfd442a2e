#include "Chunk.h"

#include "debug/Debug.h"

Chunk::Chunk()
{
	this->height = 0;
	this->initialized = false;
}

const Int2 &Chunk::getPosition() const
{
	return this->position;
}

int Chunk::getHeight() const
{
	return this->height;
}

bool Chunk::isInitialized() const
{
	return this->initialized;
}

void Chunk::init(const Int2 &position, int height)
{
	DebugAssert(height >= 0);
	this->position = position;
	this->height = height;
	this->initialized = true;
}

void Chunk::clear()
{
	this->position = Int2::Zero;
	this->height = 0;
	this->initialized = false;
}

bool Chunk::isValidVoxel(int x, int y, int z) const
{
	return (x >= 0) && (x < Chunk::WIDTH) && (y >= 0) && (y < this->height) && (z >= 0) && (z < Chunk::DEPTH);
}
