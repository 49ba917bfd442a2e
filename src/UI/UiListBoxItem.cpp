#include "UiListBoxItem.h"

void UiListBoxItem::init(const std::string &text, const std::optional<Color> &colorOverride, const std::function<void(MouseButtonType)> &callback)
{
	this->texts.resize(1);
	this->texts[0] = text;
	this->colorOverride = colorOverride;
	this->callback = callback;
}
