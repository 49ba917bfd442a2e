#ifndef UI_BUTTON_H
#define UI_BUTTON_H

#include <functional>
#include <string>

#include "Input/MouseButtonType.h"

#include "utilities/EnumFlags.h"

// An invisible click region; usually laid over an image or a text box whose size it can take.
struct UiButton
{
	EnumFlags<MouseButtonType> mouseButtonFlags;
	std::function<void(MouseButtonType)> callback;
	std::string contentElementName;

	UiButton()
		: mouseButtonFlags(MouseButtonType::Left), callback([](MouseButtonType) { }) { }
};

#endif
