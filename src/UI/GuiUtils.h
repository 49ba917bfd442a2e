#ifndef GUI_UTILS_H
#define GUI_UTILS_H

#include "UiPivotType.h"
#include "UiRenderSpace.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"

namespace GuiUtils
{
	// What to add to a position so that the pivot of a width x height rectangle sits on it: 0, -w/2
	// (truncated) or -w by column, 0, -h/2 or -h by row. A pivot outside the enumeration is fatal.
	Int2 makePivotOffset(UiPivotType pivot, int width, int height);

	// The part of the window the classic 320x200 screen is scaled into: the whole window when its aspect
	// ratio is the letterbox's, else centred with bars left and right or above and below.
	Rect makeLetterboxRect(const Int2 &windowDims, double letterboxAspectRatio);

	// A rectangle of a render space in window pixels. Classic rectangles are scaled edge by edge into the
	// letterbox, so that neighbours meet without gaps or overlaps.
	Rect makeWindowSpaceRect(int x, int y, int width, int height, UiPivotType pivot, UiRenderSpace renderSpace, int windowWidth,
		int windowHeight, const Rect &letterbox);
}

#endif
