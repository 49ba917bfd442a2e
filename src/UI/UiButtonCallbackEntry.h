#ifndef UI_BUTTON_CALLBACK_ENTRY_H
#define UI_BUTTON_CALLBACK_ENTRY_H

#include "Input/MouseButtonType.h"

using UiButtonCallback = void(*)(MouseButtonType);

// A screen's button callback under its own function name, for layouts to bind by name.
struct UiButtonCallbackEntry
{
	const char *name;
	UiButtonCallback callback;
};

#endif
