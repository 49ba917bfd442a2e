#ifndef UI_INPUT_LISTENER_DEFINITION_H
#define UI_INPUT_LISTENER_DEFINITION_H

#include <string>

#include "UiInputActionCallbackEntry.h"

// An input-action listener of a layout; not an element.
struct UiInputListenerDefinition
{
	std::string name;
	std::string inputActionName;
	UiInputActionCallback callback; // Null when the layout bound none.

	UiInputListenerDefinition()
		: callback(nullptr) { }
};

#endif
