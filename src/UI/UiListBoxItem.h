#ifndef UI_LIST_BOX_ITEM_H
#define UI_LIST_BOX_ITEM_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Input/MouseButtonType.h"
#include "Math/Color.h"

// One row of a list box: a text per column, an optional colour of its own and what choosing it does.
struct UiListBoxItem
{
	std::vector<std::string> texts;
	std::optional<Color> colorOverride;
	std::function<void(MouseButtonType)> callback;

	// One text (the list becomes exactly one long).
	void init(const std::string &text, const std::optional<Color> &colorOverride, const std::function<void(MouseButtonType)> &callback);
};

#endif
