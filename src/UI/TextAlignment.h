#ifndef TEXT_ALIGNMENT_H
#define TEXT_ALIGNMENT_H

// Laid out as UiPivotType: value % 3 the column, value / 3 the row.
enum class TextAlignment
{
	TopLeft = 0,
	TopCenter = 1,
	TopRight = 2,
	MiddleLeft = 3,
	MiddleCenter = 4,
	MiddleRight = 5,
	BottomLeft = 6,
	BottomCenter = 7,
	BottomRight = 8
};

#endif
