#ifndef UI_CONTEXT_DEFINITION_H
#define UI_CONTEXT_DEFINITION_H

#include <string>
#include <vector>

#include "UiButtonDefinition.h"
#include "UiImageDefinition.h"
#include "UiInputListenerDefinition.h"
#include "UiListBoxDefinition.h"
#include "UiTextBoxDefinition.h"

// One layout file: a context's name and its elements and listeners, each kind in file order.
struct UiContextDefinition
{
	std::string name;
	std::vector<UiImageDefinition> images;
	std::vector<UiTextBoxDefinition> textBoxes;
	std::vector<UiListBoxDefinition> listBoxes;
	std::vector<UiButtonDefinition> buttons;
	std::vector<UiInputListenerDefinition> inputListeners;
};

#endif
