#ifndef TEXT_RENDER_TAB_COLOR_OVERRIDE_ENTRY_H
#define TEXT_RENDER_TAB_COLOR_OVERRIDE_ENTRY_H

#include "Math/Color.h"

// A colour change inside a line: from the byte at charIndex on, the text has this colour.
struct TextRenderTabColorOverrideEntry
{
	int charIndex;
	Color color;

	TextRenderTabColorOverrideEntry(int charIndex, const Color &color)
		: charIndex(charIndex), color(color) { }
};

#endif
