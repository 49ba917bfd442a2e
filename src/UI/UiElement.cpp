#include <algorithm>
#include <cstring>

#include "UiElement.h"

namespace
{
	template<size_t N>
	void copyCut(char (&dst)[N], std::string_view text)
	{
		const size_t length = std::min(text.size(), N - 1);
		std::memcpy(dst, text.data(), length);
		dst[length] = '\0';
	}
}

UiElement::UiElement()
{
	this->name[0] = '\0';
	this->contextName[0] = '\0';
	this->drawOrder = 0;
	this->renderSpace = UiRenderSpace::Classic;
	this->transformID = -1;
	this->active = false;
	this->type = UiElementType::Image;
	this->kindID = -1;
}

void UiElement::setName(std::string_view text)
{
	copyCut(this->name, text);
}

void UiElement::setContextName(std::string_view text)
{
	copyCut(this->contextName, text);
}
