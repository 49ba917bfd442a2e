#ifndef INPUT_LISTENER_TYPE_H
#define INPUT_LISTENER_TYPE_H

// The kinds of listener the input manager keeps, one pool each.
enum class InputListenerType
{
	InputAction = 0,
	MouseButtonChanged = 1,
	MouseButtonHeld = 2,
	MouseScrollChanged = 3,
	MouseMotion = 4,
	ApplicationExit = 5,
	WindowResized = 6,
	RenderTargetsReset = 7,
	TextInput = 8
};

#endif
