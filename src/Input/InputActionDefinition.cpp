#include "InputActionDefinition.h"

InputActionDefinition::InputActionDefinition()
	: type(InputActionType::None), stateType(InputStateType::Performed), isKeyOrButton(false), value(-1), keyModifiers(0) { }

InputActionDefinition InputActionDefinition::makeKey(const std::string &name, InputStateType stateType, SDL_Keycode keycode,
	uint16_t keyModifiers)
{
	InputActionDefinition definition;
	definition.name = name;
	definition.type = InputActionType::Key;
	definition.stateType = stateType;
	definition.isKeyOrButton = true;
	definition.value = static_cast<int>(keycode);
	definition.keyModifiers = keyModifiers;
	return definition;
}

InputActionDefinition InputActionDefinition::makeMouseButton(const std::string &name, InputStateType stateType, MouseButtonType buttonType)
{
	InputActionDefinition definition;
	definition.name = name;
	definition.type = InputActionType::MouseButton;
	definition.stateType = stateType;
	definition.isKeyOrButton = true;
	definition.value = static_cast<int>(buttonType);
	definition.keyModifiers = 0;
	return definition;
}
