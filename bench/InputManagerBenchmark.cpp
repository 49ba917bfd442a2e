#include <cstdlib>
#include <string>

#include "benchmark/benchmark.h"

#include "kit/GameRig.h"

namespace
{
	constexpr int LISTENER_COUNT = 1000;
	constexpr int EVENT_COUNT = 50;

	// A frame's worth of input: 20 motion events, 10 key presses (bound and unbound, 20 events), 4 clicks
	// halves, 4 wheel turns and a resize reported twice.
	void pushFrameEvents()
	{
		SDL_Event motion = { };
		motion.type = SDL_MOUSEMOTION;
		for (int i = 0; i < 20; i++)
		{
			TestKit::pushEvent(motion);
		}

		const SDL_Keycode keys[] = { SDLK_e, SDLK_n, SDLK_ESCAPE, SDLK_RETURN, SDLK_TAB, SDLK_F2, SDLK_x, SDLK_y, SDLK_m, SDLK_1 };
		for (const SDL_Keycode key : keys)
		{
			TestKit::pushKeyPress(key);
		}

		for (int i = 0; i < 2; i++)
		{
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, Int2(100, 100));
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, Int2(100, 100));
		}

		for (const int y : { 1, -1, 2, -2 })
		{
			TestKit::pushMouseWheelEvent(y);
		}

		TestKit::pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 640, 400);
		TestKit::pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 400);
	}

	bool initRig(TestKit::GameRig &rig, benchmark::State &state)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		if (!rig.init())
		{
			state.SkipWithError("Couldn't start the game's window and renderer.");
			return false;
		}

		return true;
	}

	// One input update of a game world with 1000 listeners: 600 input-action listeners over 60 names, and
	// 100 each of button, held-button, wheel and motion listeners, spread over the "Global" context, the
	// top-most screen and two screens beneath it, with the game world's map on and W held.
	void BM_InputManagerUpdate(benchmark::State &state)
	{
		TestKit::GameRig rig;
		if (!initRig(rig, state))
		{
			return;
		}

		Game &game = *rig.game;
		const char *contextNames[] = { UiManager::GlobalContextName, "GameWorld", "PauseMenu", "Automap" };
		for (int i = 0; i < 4; i++)
		{
			game.uiManager.createContext(UiContextInitInfo(contextNames[i], (i == 0) ? 100 : (10 - i)));
		}

		const char *boundNames[] = { "Activate", "Automap", "Back", "Skip", "PauseMenu", "Accept", "CharacterSheet", "PlayerPosition",
			"WorldMap", "MoveForward" };
		int heard = 0;
		InputManager &input = game.inputManager;
		for (int i = 0; i < LISTENER_COUNT; i++)
		{
			const std::string contextName = contextNames[(i / 25) % 4];
			if (i < 600)
			{
				const std::string actionName = ((i % 6) == 0) ? boundNames[(i / 6) % 10] : ("Unbound" + std::to_string(i % 50));
				input.addInputActionListener(actionName, [&heard](const InputActionCallbackValues&) { heard++; }, contextName);
			}
			else if (i < 700)
			{
				input.addMouseButtonChangedListener([&heard](Game&, MouseButtonType, const Int2&, bool) { heard++; }, contextName);
			}
			else if (i < 800)
			{
				input.addMouseButtonHeldListener([&heard](Game&, MouseButtonType, const Int2&, double) { heard++; }, contextName);
			}
			else if (i < 900)
			{
				input.addMouseScrollChangedListener([&heard](Game&, MouseWheelScrollType, const Int2&) { heard++; }, contextName);
			}
			else
			{
				input.addMouseMotionListener([&heard](Game&, int, int) { heard++; }, contextName);
			}
		}

		input.setInputActionMapActive("GameWorld", true);
		rig.input.keysDown = { SDL_SCANCODE_W };

		const std::function<void()> onFinishedProcessingEvent = []() { };
		for (auto _ : state)
		{
			pushFrameEvents();
			input.update(game, 1.0 / 60.0, game.uiManager, onFinishedProcessingEvent);
		}

		benchmark::DoNotOptimize(heard);
		state.SetItemsProcessed(state.iterations() * EVENT_COUNT);
	}

	// The baseline: the same events pushed and polled, with nothing done with them.
	void BM_PollEventsOnly(benchmark::State &state)
	{
		TestKit::GameRig rig;
		if (!initRig(rig, state))
		{
			return;
		}

		for (auto _ : state)
		{
			pushFrameEvents();
			SDL_Event event;
			int count = 0;
			while (SDL_PollEvent(&event) != 0)
			{
				count++;
			}

			benchmark::DoNotOptimize(count);
		}

		state.SetItemsProcessed(state.iterations() * EVENT_COUNT);
	}
}

BENCHMARK(BM_InputManagerUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollEventsOnly)->Unit(benchmark::kMicrosecond);
