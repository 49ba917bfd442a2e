#include "SDL_events.h"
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

	source.setRelativeMouseMode = [](bool active)
	{
		SDL_SetRelativeMouseMode(active ? SDL_TRUE : SDL_FALSE);
	};

	source.warpMouseInWindow = [](SDL_Window *window, int x, int y)
	{
		SDL_WarpMouseInWindow(window, x, y);
	};

	source.pollEvent = [](SDL_Event *event)
	{
		return SDL_PollEvent(event);
	};

	return source;
}
