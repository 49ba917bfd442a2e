#ifndef RENDER_ENTITY_LIGHT_ENTRY_H
#define RENDER_ENTITY_LIGHT_ENTRY_H

#include "RenderLight.h"

// The light of one entity; its radii are fixed when the entity is first met, the rest is rewritten each frame.
struct RenderEntityLightEntry
{
	RenderLight light;
	bool enabled = false;
};

#endif
