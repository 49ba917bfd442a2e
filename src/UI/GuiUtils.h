#ifndef GUI_UTILS_H
#define GUI_UTILS_H

#include "UiPivotType.h"
#include "Math/Vector2i.h"

namespace GuiUtils
{
	// What to add to a position so that the pivot of a width x height rectangle sits on it: 0, -w/2
	// (truncated) or -w by column, 0, -h/2 or -h by row. A pivot outside the enumeration is fatal.
	Int2 makePivotOffset(UiPivotType pivot, int width, int height);
}

#endif
