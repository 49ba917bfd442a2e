#include "WindowPoint.h"

#include "Rendering/Window.h"

namespace TestKit
{
	Int2 getWindowPoint(const Window &window, const Int2 &classicPoint)
	{
		const Int2 dims = window.getPixelDimensions();
		Int2 first(-1, -1), last(-1, -1);
		for (int x = 0; x < dims.x; x++)
		{
			if (window.nativeToOriginal(Int2(x, dims.y / 2)).x == classicPoint.x)
			{
				first.x = (first.x < 0) ? x : first.x;
				last.x = x;
			}
		}

		for (int y = 0; y < dims.y; y++)
		{
			if (window.nativeToOriginal(Int2(dims.x / 2, y)).y == classicPoint.y)
			{
				first.y = (first.y < 0) ? y : first.y;
				last.y = y;
			}
		}

		return Int2((first.x + last.x) / 2, (first.y + last.y) / 2);
	}
} // namespace TestKit
