#ifndef TESTKIT_WINDOW_POINT_H
#define TESTKIT_WINDOW_POINT_H

#include "Math/Vector2i.h"

class Window;

namespace TestKit
{
	// The window point in the middle of the window pixels that show the point of the classic screen, which a
	// click there surely hits.
	Int2 getWindowPoint(const Window &window, const Int2 &classicPoint);
} // namespace TestKit

#endif
