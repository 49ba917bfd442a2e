#ifndef UI_CONTEXT_INIT_INFO_H
#define UI_CONTEXT_INIT_INFO_H

#include <string>

struct UiContextInitInfo
{
	std::string name;
	int drawOrder;

	UiContextInitInfo()
		: drawOrder(0) { }

	UiContextInitInfo(const std::string &name, int drawOrder)
		: name(name), drawOrder(drawOrder) { }
};

#endif
