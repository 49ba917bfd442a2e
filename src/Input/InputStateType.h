#ifndef INPUT_STATE_TYPE_H
#define INPUT_STATE_TYPE_H

// When a binding fires: on press, every frame while down, or on release.
enum class InputStateType
{
	Performed = 0,
	Held = 1,
	Released = 2
};

#endif
