#ifndef RENDER_MATERIAL_H
#define RENDER_MATERIAL_H

#include "RenderMaterialKey.h"

// A cache entry of the scene managers: the key a material was made from and its ID.
struct RenderMaterial
{
	RenderMaterialKey key;
	int id; // Render material ID, -1 for none.

	RenderMaterial()
	{
		this->id = -1;
	}

	void init(const RenderMaterialKey &key, int id)
	{
		this->key = key;
		this->id = id;
	}
};

#endif
