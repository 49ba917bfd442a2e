#ifndef UI_TEXT_BOX_DEFINITION_H
#define UI_TEXT_BOX_DEFINITION_H

#include <optional>
#include <string>

#include "TextAlignment.h"
#include "TextRenderShadowInfo.h"
#include "UiElementDefinition.h"
#include "Math/Color.h"

struct UiTextBoxDefinition : UiElementDefinition
{
	std::string worstCaseText; // Sizes the texture for the longest text the box will show.
	std::string text;
	std::string fontName;
	Color textColor;
	TextAlignment alignment;
	std::optional<TextRenderShadowInfo> shadow;
	int lineSpacing;

	UiTextBoxDefinition()
		: textColor(0, 0, 0, 255), alignment(TextAlignment::TopLeft), lineSpacing(0) { }
};

#endif
