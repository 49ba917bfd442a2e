#ifndef INPUT_ACTION_DEFINITION_H
#define INPUT_ACTION_DEFINITION_H

#include <cstdint>
#include <string>

#include "SDL_keycode.h"

#include "InputActionType.h"
#include "InputStateType.h"
#include "MouseButtonType.h"

// One binding of an input action name to a key, a mouse button or a wheel direction.
struct InputActionDefinition
{
	std::string name; // Listeners match on it exactly.
	InputActionType type;
	InputStateType stateType;
	bool isKeyOrButton; // Key and mouse-button matching require it; wheel matching requires it clear.
	int value; // SDL key code, MouseButtonType or MouseWheelScrollType by type.
	uint16_t keyModifiers; // SDL modifier mask a key binding requires, compared with the state's low 12 bits.

	InputActionDefinition();

	static InputActionDefinition makeKey(const std::string &name, InputStateType stateType, SDL_Keycode keycode, uint16_t keyModifiers = 0);
	static InputActionDefinition makeMouseButton(const std::string &name, InputStateType stateType, MouseButtonType buttonType);
};

#endif
