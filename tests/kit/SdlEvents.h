#ifndef TESTKIT_SDL_EVENTS_H
#define TESTKIT_SDL_EVENTS_H

#include <cstdint>

#include "SDL_events.h"

#include "Math/Vector2i.h"

namespace TestKit
{
	// Input events filled in as SDL fills them, for the tests and drivers that put them in SDL's queue.
	SDL_Event makeKeyEvent(SDL_Keycode keycode, bool down, uint16_t modifiers, bool repeat);
	SDL_Event makeMouseButtonEvent(uint8_t button, bool down, const Int2 &position); // Window points.
}

#endif
