#ifndef INPUT_ACTION_MAP_H
#define INPUT_ACTION_MAP_H

#include <string>
#include <vector>

#include "InputActionDefinition.h"

// A named group of bindings that a screen switches on while it shows; only active maps take part in
// dispatch.
struct InputActionMap
{
	std::string name;
	std::vector<InputActionDefinition> definitions; // In the order built.
	bool allowedDuringTextEntry; // Its key bindings stay live while SDL text input is active.
	bool active;

	InputActionMap();
};

// The built-in map of that name with its fixed bindings; only "Common" starts active (and allowed during
// text entry). An unknown name gives an inactive map without bindings after an error line.
InputActionMap MakeInputActionMapFromDefault(const char *mapName);

#endif
