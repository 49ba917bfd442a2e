#ifndef UI_LIST_BOX_H
#define UI_LIST_BOX_H

#include <optional>
#include <vector>

#include "UiListBoxItem.h"
#include "Input/MouseButtonType.h"
#include "Math/Color.h"

#include "utilities/EnumFlags.h"

// Rows of items drawn into a texture the list box owns, scrolled by pixels, one row highlighted.
struct UiListBox
{
	int textureID;
	int textureWidth, textureHeight;
	std::vector<int> columnPixelOffsets;
	int itemPixelSpacing;
	int fontDefIndex;
	Color textColor;
	bool isHighlightEnabled;
	std::optional<Color> highlightedTextColor;
	double scrollDeltaScale;
	std::vector<UiListBoxItem> items;
	EnumFlags<MouseButtonType> mouseButtonFlags;
	double scrollPixelOffset;
	int highlightedIndex;
	bool dirty;

	UiListBox()
		: textureID(-1), textureWidth(0), textureHeight(0), itemPixelSpacing(0), fontDefIndex(-1), isHighlightEnabled(true),
		scrollDeltaScale(1.0), mouseButtonFlags(MouseButtonType::Left), scrollPixelOffset(0.0), highlightedIndex(0), dirty(false) { }

	// The font's character height plus the item spacing (the font comes from the font library).
	int getRowPitch() const;

	// Top of a row relative to the box's top, after scrolling; rows above the box are negative.
	double getItemCurrentLocalY(int index) const;

	double getScrollDeltaPixels() const;
};

#endif
