#ifndef UI_ELEMENT_INIT_INFO_H
#define UI_ELEMENT_INIT_INFO_H

#include <string>
#include <utility>

#include "UiPivotType.h"
#include "UiRenderSpace.h"
#include "UiTransformSizeType.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"

// What every element is made from. The size counts only with size type Manual, except for list boxes
// and buttons, which always take it.
struct UiElementInitInfo
{
	std::string name;
	Int2 position;
	UiTransformSizeType sizeType;
	Int2 size;
	UiPivotType pivot;
	Rect clipRect;
	int drawOrder;
	UiRenderSpace renderSpace;

	UiElementInitInfo()
		: sizeType(UiTransformSizeType::Content), pivot(UiPivotType::TopLeft), drawOrder(0), renderSpace(UiRenderSpace::Classic) { }

	// An element sized by its content in classic space, the way most screens place theirs.
	UiElementInitInfo(std::string name, const Int2 &position, UiPivotType pivot, int drawOrder)
		: UiElementInitInfo()
	{
		this->name = std::move(name);
		this->position = position;
		this->pivot = pivot;
		this->drawOrder = drawOrder;
	}
};

#endif
