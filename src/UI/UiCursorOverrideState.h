#ifndef UI_CURSOR_OVERRIDE_STATE_H
#define UI_CURSOR_OVERRIDE_STATE_H

#include "UiPivotType.h"

// A screen's own mouse cursor in place of the default arrow.
struct UiCursorOverrideState
{
	int textureID; // A UI texture.
	UiPivotType pivotType; // The point of the image that sits at the mouse position.

	UiCursorOverrideState(int textureID, UiPivotType pivotType)
		: textureID(textureID), pivotType(pivotType) { }
};

#endif
