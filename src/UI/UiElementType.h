#ifndef UI_ELEMENT_TYPE_H
#define UI_ELEMENT_TYPE_H

// The kind record an element has.
enum class UiElementType
{
	Image = 0,
	TextBox = 1,
	ListBox = 2,
	Button = 3
};

#endif
