#ifndef INPUT_STATE_SOURCE_H
#define INPUT_STATE_SOURCE_H

#include <cstdint>
#include <functional>

#include "SDL_events.h"
#include "SDL_scancode.h"

struct SDL_Window;

// Where the input manager reads the keyboard and mouse as they are now (as opposed to their events), where it
// puts the mouse and where it polls the events. The system source asks SDL; tests hand in their own, because
// pushed events don't change SDL's state.
struct InputStateSource
{
	std::function<bool(SDL_Scancode scancode)> isKeyDown;
	std::function<uint16_t()> getModState;
	std::function<uint32_t(int *x, int *y)> getMouseState; // Button mask; position in window points.
	std::function<uint32_t(int *dx, int *dy)> getRelativeMouseState; // Motion since the last call, in window points.
	std::function<void(bool active)> setRelativeMouseMode; // Hidden and held in the window, reporting motion only.
	std::function<void(SDL_Window *window, int x, int y)> warpMouseInWindow; // Window points.
	std::function<int(SDL_Event *event)> pollEvent; // 0 when none is pending; the state reads follow the polled ones.

	static InputStateSource makeSystem();
};

#endif
