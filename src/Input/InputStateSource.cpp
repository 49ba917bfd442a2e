#include "SDL_keyboard.h"
#include "SDL_mouse.h"

#include "InputStateSource.h"

InputStateSource InputStateSource::makeSystem()
{
	InputStateSource source;
	source.isKeyDown = [](SDL_Scancode scancode)
	{
		return SDL_GetKeyboardState(nullptr)[scancode] != 0;
	};

	source.getModState = []()
	{
		return static_cast<uint16_t>(SDL_GetModState());
	};

	source.getMouseState = [](int *x, int *y)
	{
		return SDL_GetMouseState(x, y);
	};

	source.getRelativeMouseState = [](int *dx, int *dy)
	{
		return SDL_GetRelativeMouseState(dx, dy);
	};

	return source;
}
