#ifndef UI_LIST_BOX_INIT_INFO_H
#define UI_LIST_BOX_INIT_INFO_H

#include <optional>
#include <string>
#include <vector>

#include "Input/MouseButtonType.h"
#include "Math/Color.h"

#include "utilities/EnumFlags.h"

struct UiListBoxInitInfo
{
	int textureWidth, textureHeight;
	std::vector<int> columnPixelOffsets;
	int itemPixelSpacing;
	std::string fontName;
	Color textColor;
	bool isHighlightEnabled;
	std::optional<Color> highlightedTextColor;
	EnumFlags<MouseButtonType> mouseButtonFlags;
	double scrollDeltaScale;

	UiListBoxInitInfo()
		: textureWidth(0), textureHeight(0), columnPixelOffsets { 0 }, itemPixelSpacing(0), textColor(0, 0, 0, 255), isHighlightEnabled(true),
		mouseButtonFlags(MouseButtonType::Left), scrollDeltaScale(1.0) { }
};

#endif
