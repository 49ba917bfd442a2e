#ifndef UI_SCREEN_REGISTRATION_H
#define UI_SCREEN_REGISTRATION_H

class Game;

// A screen's context name and its begin (create), end (destroy) and update functions.
struct UiScreenRegistration
{
	using BeginFunc = void(*)(Game&);
	using EndFunc = void(*)();
	using UpdateFunc = void(*)(double);

	const char *contextName;
	BeginFunc beginFunc;
	EndFunc endFunc;
	UpdateFunc updateFunc;
};

#endif
