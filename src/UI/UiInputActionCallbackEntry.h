#ifndef UI_INPUT_ACTION_CALLBACK_ENTRY_H
#define UI_INPUT_ACTION_CALLBACK_ENTRY_H

#include "Input/InputActionCallbackValues.h"

using UiInputActionCallback = void(*)(const InputActionCallbackValues&);

// A screen's input-action callback under its own function name, for layouts to bind by name.
struct UiInputActionCallbackEntry
{
	const char *name;
	UiInputActionCallback callback;
};

#endif
