#ifndef TEXT_RENDER_SHADOW_INFO_H
#define TEXT_RENDER_SHADOW_INFO_H

#include "Math/Color.h"

// A drop shadow: the text drawn once more, displaced by the offset, beneath the text.
struct TextRenderShadowInfo
{
	int offsetX, offsetY;
	Color color;

	TextRenderShadowInfo()
		: offsetX(0), offsetY(0) { }

	TextRenderShadowInfo(int offsetX, int offsetY, const Color &color)
		: offsetX(offsetX), offsetY(offsetY), color(color) { }
};

#endif
