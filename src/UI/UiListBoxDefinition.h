#ifndef UI_LIST_BOX_DEFINITION_H
#define UI_LIST_BOX_DEFINITION_H

#include <optional>
#include <string>

#include "UiElementDefinition.h"
#include "Input/MouseButtonType.h"
#include "Math/Color.h"

#include "utilities/EnumFlags.h"

// A list box of a layout; layouts give no column offsets, so it has one column at 0.
struct UiListBoxDefinition : UiElementDefinition
{
	int textureWidth, textureHeight;
	int itemPixelSpacing;
	std::string fontName;
	Color textColor;
	bool isHighlightEnabled;
	std::optional<Color> highlightedTextColor;
	EnumFlags<MouseButtonType> mouseButtonFlags;
	double scrollDeltaScale;

	UiListBoxDefinition()
		: textureWidth(0), textureHeight(0), itemPixelSpacing(0), textColor(0, 0, 0, 255), isHighlightEnabled(true),
		mouseButtonFlags(MouseButtonType::Left), scrollDeltaScale(1.0) { }
};

#endif
