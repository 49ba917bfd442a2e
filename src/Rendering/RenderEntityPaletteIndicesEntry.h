#ifndef RENDER_ENTITY_PALETTE_INDICES_ENTRY_H
#define RENDER_ENTITY_PALETTE_INDICES_ENTRY_H

#include <vector>

#include "Entities/EntityInstance.h"

// A citizen's clothing palette and the materials that draw its keyframes with it; freed explicitly.
struct RenderEntityPaletteIndicesEntry
{
	EntityPaletteIndicesInstanceID paletteIndicesInstID = -1;
	int textureID = -1;           // 256 x 1 palette indices; -1 when its creation failed.
	std::vector<int> materialIDs; // One per keyframe texture, same indexing.
};

#endif
