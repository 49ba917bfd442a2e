#ifndef UI_CALLBACK_TABLES_H
#define UI_CALLBACK_TABLES_H

#include <string_view>

#include "ContextNamespaceCallbackEntry.h"

#include "utilities/Span.h"

// The screens' named callbacks, through which layout files bind buttons and input listeners. Every name is
// one of the screens' own functions.
namespace UiCallbackTables
{
	// Every screen, in registry order.
	Span<const ContextNamespaceCallbackEntry> getContextNamespaceCallbacks();

	// The first screen of that namespace name, then the first callback of that name among its buttons
	// (or input actions); null when either isn't found. Names compare exactly.
	UiButtonCallback findButtonCallback(std::string_view namespaceName, std::string_view functionName);
	UiInputActionCallback findInputActionCallback(std::string_view namespaceName, std::string_view functionName);
}

#endif
