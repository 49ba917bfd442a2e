#ifndef INPUT_ACTION_TYPE_H
#define INPUT_ACTION_TYPE_H

// What a binding listens to.
enum class InputActionType
{
	None = -1, // A definition no builder filled.
	MouseButton = 0,
	MouseWheel = 1,
	Key = 2
};

#endif
