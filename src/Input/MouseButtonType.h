#ifndef MOUSE_BUTTON_TYPE_H
#define MOUSE_BUTTON_TYPE_H

// Bit values, so that a set of them (EnumFlags) names the buttons something answers to.
enum class MouseButtonType
{
	Left = 1,
	Right = 2
};

#endif
