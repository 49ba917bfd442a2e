#ifndef UI_PIVOT_TYPE_H
#define UI_PIVOT_TYPE_H

// The point of an element that sits at its position. Value % 3 is the column (left, centre, right),
// value / 3 the row (top, middle, bottom).
enum class UiPivotType
{
	TopLeft = 0,
	Top = 1,
	TopRight = 2,
	MiddleLeft = 3,
	Middle = 4,
	MiddleRight = 5,
	BottomLeft = 6,
	Bottom = 7,
	BottomRight = 8
};

#endif
