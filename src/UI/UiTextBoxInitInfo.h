#ifndef UI_TEXT_BOX_INIT_INFO_H
#define UI_TEXT_BOX_INIT_INFO_H

#include <optional>
#include <string>

#include "TextAlignment.h"
#include "TextRenderShadowInfo.h"
#include "Math/Color.h"

struct UiTextBoxInitInfo
{
	std::string worstCaseText; // Sizes the texture for the longest text the box will show.
	std::string text;
	std::string fontName;
	Color textColor;
	int paletteID;
	TextAlignment alignment;
	std::optional<TextRenderShadowInfo> shadow;
	int lineSpacing;

	UiTextBoxInitInfo()
		: textColor(255, 255, 255, 255), paletteID(-1), alignment(TextAlignment::TopLeft), lineSpacing(0) { }
};

#endif
