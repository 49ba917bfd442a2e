#ifndef CHUNK_H
#define CHUNK_H

#include "Math/Vector2i.h"

// Base of every chunk kind: a 64 x 64 column of voxels whose height is the level's.
// The position only changes through init and clear, so the managers can keep an index by position.
class Chunk
{
private:
	Int2 position;
	int height;
	bool initialized; // Set by init, reset by clear; a spawned chunk isn't indexed until then.
public:
	static constexpr int WIDTH = 64;
	static constexpr int DEPTH = 64;

	Chunk();

	const Int2 &getPosition() const;
	int getHeight() const;
	bool isInitialized() const;

	void init(const Int2 &position, int height);

	// Back to the pooled state: position (0, 0), height 0.
	void clear();

	// Whether a chunk-local voxel lies inside a chunk of this height.
	bool isValidVoxel(int x, int y, int z) const;
};

#endif
