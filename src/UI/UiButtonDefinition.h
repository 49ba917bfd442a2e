#ifndef UI_BUTTON_DEFINITION_H
#define UI_BUTTON_DEFINITION_H

#include <string>

#include "UiButtonCallbackEntry.h"
#include "UiElementDefinition.h"
#include "Input/MouseButtonType.h"

#include "utilities/EnumFlags.h"

struct UiButtonDefinition : UiElementDefinition
{
	EnumFlags<MouseButtonType> mouseButtonFlags;
	UiButtonCallback callback; // Null when the layout bound none.
	std::string contentElementName; // The element the button covers.

	UiButtonDefinition()
		: mouseButtonFlags(MouseButtonType::Left), callback(nullptr) { }
};

#endif
