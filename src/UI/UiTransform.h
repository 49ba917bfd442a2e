#ifndef UI_TRANSFORM_H
#define UI_TRANSFORM_H

#include "UiPivotType.h"
#include "UiTransformSizeType.h"
#include "Math/Vector2i.h"

// Where an element is, in the units of its render space: the pivot sits at the position.
struct UiTransform
{
	Int2 position;
	Int2 size;
	UiTransformSizeType sizeType;
	UiPivotType pivot;
	int parentTransformID; // Always -1: transforms have no parents.

	UiTransform()
		: sizeType(UiTransformSizeType::Content), pivot(UiPivotType::TopLeft), parentTransformID(-1) { }
};

#endif
