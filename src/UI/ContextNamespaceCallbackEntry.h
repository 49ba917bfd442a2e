#ifndef CONTEXT_NAMESPACE_CALLBACK_ENTRY_H
#define CONTEXT_NAMESPACE_CALLBACK_ENTRY_H

#include "UiButtonCallbackEntry.h"
#include "UiInputActionCallbackEntry.h"

// One screen's callback tables under its namespace name ("AutomapUI").
struct ContextNamespaceCallbackEntry
{
	const char *namespaceName;
	const UiButtonCallbackEntry *buttonCallbacks;
	int buttonCallbackCount;
	const UiInputActionCallbackEntry *inputActionCallbacks;
	int inputActionCallbackCount;
};

#endif
