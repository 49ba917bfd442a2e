#include "SDL_keyboard.h"

#include "SdlEvents.h"

namespace TestKit
{
	SDL_Event makeKeyEvent(SDL_Keycode keycode, bool down, uint16_t modifiers, bool repeat)
	{
		SDL_Event event = {};
		event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
		event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
		event.key.repeat = repeat ? 1 : 0;
		event.key.keysym.sym = keycode;
		event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
		event.key.keysym.mod = modifiers;
		return event;
	}

	SDL_Event makeMouseButtonEvent(uint8_t button, bool down, const Int2 &position)
	{
		SDL_Event event = {};
		event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		event.button.button = button;
		event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
		event.button.clicks = 1;
		event.button.x = position.x;
		event.button.y = position.y;
		return event;
	}
}
