#ifndef UI_BUTTON_INIT_INFO_H
#define UI_BUTTON_INIT_INFO_H

#include <functional>
#include <string>

#include "Input/MouseButtonType.h"

#include "utilities/EnumFlags.h"

struct UiButtonInitInfo
{
	EnumFlags<MouseButtonType> mouseButtonFlags;
	std::function<void(MouseButtonType)> callback;
	std::string contentElementName; // The element whose size a Content-sized button takes.

	UiButtonInitInfo()
		: mouseButtonFlags(MouseButtonType::Left), callback([](MouseButtonType) { }) { }
};

#endif
