#ifndef RENDER_TRANSFORM_HEAP_H
#define RENDER_TRANSFORM_HEAP_H

#include "Math/Matrix4.h"

#include "utilities/FixedPool.h"
#include "utilities/ZeroedBuffer.h"

// A fixed pool of model matrices backed by one uniform buffer: slot i is element i of the buffer. The
// owner creates the buffer, writes matrices and uploads the whole array through the renderer; the heap
// never talks to the renderer itself.
class RenderTransformHeap
{
public:
	static constexpr int Count = 8192;

	int uniformBufferID; // -1 until the owner creates it.
	ZeroedBuffer<Matrix4d> matrices; // All zero at construction; only the pages of written slots take memory.
	FixedPool<Count> pool;

	RenderTransformHeap();

	// -1 after two error lines when every slot is in use; -1 is never a slot.
	int alloc();

	// An index at or beyond Count is fatal; a negative one (a failed alloc), one never handed out and one
	// already freed are refused with an error line. The matrix keeps its old contents.
	void free(int index);
};

#endif
