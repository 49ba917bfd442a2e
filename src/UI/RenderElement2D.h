#ifndef RENDER_ELEMENT_2D_H
#define RENDER_ELEMENT_2D_H

#include "Math/Rect.h"

// One UI texture stretched over a window-pixel rectangle, clipped only when the clip has both a
// non-zero width and height.
struct RenderElement2D
{
	int id; // UI texture ID.
	Rect rect;
	Rect clipRect;

	RenderElement2D()
	{
		this->id = -1;
	}

	RenderElement2D(int id, const Rect &rect, const Rect &clipRect)
	{
		this->id = id;
		this->rect = rect;
		this->clipRect = clipRect;
	}
};

#endif
