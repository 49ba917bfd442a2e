#ifndef MOUSE_WHEEL_SCROLL_TYPE_H
#define MOUSE_WHEEL_SCROLL_TYPE_H

enum class MouseWheelScrollType
{
	Up,
	Down
};

#endif
