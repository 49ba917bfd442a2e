#ifndef COMBINED_BOX_SOURCE_H
#define COMBINED_BOX_SOURCE_H

#include "Math/Vector2i.h"
#include "Voxels/VoxelBoxCombineResult.h"

#include "utilities/Span.h"

// What collision reads of box combining: the live combined boxes of each active chunk, as that frame's
// box-combine update left them.
class CombinedBoxSource
{
public:
	virtual ~CombinedBoxSource() = default;

	// The boxes of the chunk at the position, valid until the source changes. A position without a
	// box-combine chunk ends the program.
	virtual Span<const VoxelBoxCombineResult> getCombinedBoxes(const Int2 &chunkPosition) const = 0;
};

#endif
