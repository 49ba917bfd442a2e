#include <cmath>
#include <string>

#include "GuiUtils.h"
#include "Rendering/Window.h"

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

Rect GuiUtils::makeLetterboxRect(const Int2 &windowDims, double letterboxAspectRatio)
{
	const int width = windowDims.x;
	const int height = windowDims.y;
	const double windowAspectRatio = static_cast<double>(width) / static_cast<double>(height);
	if (std::abs(windowAspectRatio - letterboxAspectRatio) < 0.00001)
	{
		return Rect(0, 0, width, height);
	}

	if (windowAspectRatio > letterboxAspectRatio)
	{
		const int letterboxWidth = static_cast<int>(std::ceil(letterboxAspectRatio * static_cast<double>(height)));
		return Rect((width - letterboxWidth) / 2, 0, letterboxWidth, height);
	}

	const int letterboxHeight = static_cast<int>(std::ceil(static_cast<double>(width) / letterboxAspectRatio));
	return Rect(0, (height - letterboxHeight) / 2, width, letterboxHeight);
}

Rect GuiUtils::makeWindowSpaceRect(int x, int y, int width, int height, UiPivotType pivot, UiRenderSpace renderSpace, int windowWidth,
	int windowHeight, const Rect &letterbox)
{
	if ((renderSpace != UiRenderSpace::Native) && (renderSpace != UiRenderSpace::Classic))
	{
		DebugCrashFormat("Not implemented: %d", static_cast<int>(renderSpace));
	}

	const Int2 offset = GuiUtils::makePivotOffset(pivot, width, height);
	const int pivotX = x + offset.x;
	const int pivotY = y + offset.y;
	if (renderSpace == UiRenderSpace::Native)
	{
		// Window pixels already; the fraction-of-window round trip gives back the same integers.
		static_cast<void>(windowWidth);
		static_cast<void>(windowHeight);
		return Rect(pivotX, pivotY, width, height);
	}

	constexpr double classicWidth = Window::ORIGINAL_WIDTH;
	constexpr double classicHeight = Window::ORIGINAL_HEIGHT;
	auto roundToInt = [](double value) { return static_cast<int>(std::round(value)); };
	const int left = roundToInt(static_cast<double>(pivotX) / classicWidth * classicWidth);
	const int top = roundToInt(static_cast<double>(pivotY) / classicHeight * classicHeight);
	const int right = left + roundToInt(static_cast<double>(width) / classicWidth * classicWidth);
	const int bottom = top + roundToInt(static_cast<double>(height) / classicHeight * classicHeight);

	// Each edge on its own, so shared edges of neighbours land on the same pixel.
	const double letterboxWidth = static_cast<double>(letterbox.width);
	const double letterboxHeight = static_cast<double>(letterbox.height);
	const int scaledLeft = roundToInt(static_cast<double>(left) / classicWidth * letterboxWidth);
	const int scaledTop = roundToInt(static_cast<double>(top) / classicHeight * letterboxHeight);
	const int scaledRight = roundToInt(static_cast<double>(right) / classicWidth * letterboxWidth);
	const int scaledBottom = roundToInt(static_cast<double>(bottom) / classicHeight * letterboxHeight);
	return Rect(letterbox.x + scaledLeft, letterbox.y + scaledTop, scaledRight - scaledLeft, scaledBottom - scaledTop);
}
