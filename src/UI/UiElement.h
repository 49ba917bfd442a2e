#ifndef UI_ELEMENT_H
#define UI_ELEMENT_H

#include <string_view>

#include "UiElementType.h"
#include "UiRenderSpace.h"
#include "Math/Rect.h"

// One on-screen piece of a context, with its transform and the record of its kind. Names are cut to
// their arrays, so look-ups compare the cut names.
struct UiElement
{
	static constexpr int MAX_NAME_LENGTH = 95;
	static constexpr int MAX_CONTEXT_NAME_LENGTH = 63;

	char name[MAX_NAME_LENGTH + 1];
	char contextName[MAX_CONTEXT_NAME_LENGTH + 1]; // The owning context is found by this name, not by ID.
	Rect clipRect; // All zero: no clipping.
	int drawOrder; // Negative: never drawn.
	UiRenderSpace renderSpace;
	int transformID;
	bool active;
	UiElementType type;
	int kindID; // The record in the pool of its type.

	UiElement();

	void setName(std::string_view text);
	void setContextName(std::string_view text);
};

#endif
