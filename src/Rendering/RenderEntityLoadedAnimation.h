#ifndef RENDER_ENTITY_LOADED_ANIMATION_H
#define RENDER_ENTITY_LOADED_ANIMATION_H

#include "ScopedObjectTextureRef.h"

#include "utilities/Buffer.h"

// One entity definition's keyframes made into object textures, indexed by linearized keyframe index.
struct RenderEntityLoadedAnimation
{
	int defID = -1;
	Buffer<ScopedObjectTextureRef> textureRefs;
};

#endif
