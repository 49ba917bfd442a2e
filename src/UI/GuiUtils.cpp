#include <string>

#include "GuiUtils.h"

#include "debug/Debug.h"

Int2 GuiUtils::makePivotOffset(UiPivotType pivot, int width, int height)
{
	const int value = static_cast<int>(pivot);
	if ((value < 0) || (value > 8))
	{
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(value));
	}

	const int column = value % 3;
	const int row = value / 3;
	const int offsetX = (column == 0) ? 0 : ((column == 1) ? (width / -2) : -width);
	const int offsetY = (row == 0) ? 0 : ((row == 1) ? (height / -2) : -height);
	return Int2(offsetX, offsetY);
}
