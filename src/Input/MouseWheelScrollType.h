#ifndef MOUSE_WHEEL_SCROLL_TYPE_H
#define MOUSE_WHEEL_SCROLL_TYPE_H

// The values are what a wheel binding stores as its direction.
enum class MouseWheelScrollType
{
	Down = 0,
	Up = 1
};

#endif
