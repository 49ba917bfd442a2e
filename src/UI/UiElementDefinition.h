#ifndef UI_ELEMENT_DEFINITION_H
#define UI_ELEMENT_DEFINITION_H

#include <optional>
#include <string>

#include "UiPivotType.h"
#include "UiRenderSpace.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"

// What a layout section gives every element kind but input listeners. Without a size the element is
// sized by its content.
struct UiElementDefinition
{
	std::string name;
	Int2 position;
	std::optional<Int2> size;
	UiPivotType pivot;
	Rect clipRect;
	int drawOrder;
	UiRenderSpace renderSpace;

	UiElementDefinition()
		: pivot(UiPivotType::TopLeft), drawOrder(0), renderSpace(UiRenderSpace::Classic) { }
};

#endif
