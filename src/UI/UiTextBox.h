#ifndef UI_TEXT_BOX_H
#define UI_TEXT_BOX_H

#include <optional>
#include <string>

#include "TextAlignment.h"
#include "TextRenderShadowInfo.h"
#include "Math/Color.h"

// Multi-line text drawn into a texture the text box owns, redrawn when dirty.
struct UiTextBox
{
	std::string text;
	bool dirty;
	int textureID;
	int textureWidth, textureHeight;
	int fontDefIndex;
	Color textColor;
	int paletteID; // Colour table for the codes in the text, or -1.
	TextAlignment alignment;
	std::optional<TextRenderShadowInfo> shadow;
	int lineSpacing;

	UiTextBox()
		: dirty(false), textureID(-1), textureWidth(0), textureHeight(0), fontDefIndex(-1), paletteID(-1), alignment(TextAlignment::TopLeft),
		lineSpacing(0) { }
};

#endif
