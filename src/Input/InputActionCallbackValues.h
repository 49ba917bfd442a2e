#ifndef INPUT_ACTION_CALLBACK_VALUES_H
#define INPUT_ACTION_CALLBACK_VALUES_H

class Game;

// What an input-action listener is told: the binding's press happened now, it is held this frame, or
// its release happened now.
struct InputActionCallbackValues
{
	Game *game;
	bool performed;
	bool held;
	bool released;

	InputActionCallbackValues(Game *game, bool performed, bool held, bool released)
		: game(game), performed(performed), held(held), released(released) { }
};

#endif
