#ifndef GAME_RIG_H
#define GAME_RIG_H

#include <cstdint>
#include <memory>

#include "SDL_events.h"

#include "FakeInputState.h"
#include "RecordingRenderBackend.h"
#include "Game/Game.h"
#include "Math/Vector2i.h"
#include "Math/Vector3f.h"

namespace TestKit
{
	// A Game that draws through the recording backend, with the shipped default options and a small window
	// on the test video driver, started through the start-up pieces up to the input manager. The 16:10
	// letterbox makes a 640 x 400 window the classic screen at twice its size. The input manager reads the
	// rig's fake keyboard and mouse, and no SDL event is pending after init.
	class GameRig
	{
	public:
		RecordingRenderBackend *backend = nullptr; // Owned by the game's renderer.
		FakeInputState input;
		std::unique_ptr<Game> game;

		GameRig();
		GameRig(const GameRig&) = delete;
		~GameRig();

		GameRig &operator=(const GameRig&) = delete;

		bool init(int windowWidth = 640, int windowHeight = 400);

		// The UI manager's screens and the "Global" context with a new cursor texture of that size.
		void initGlobalContext(int cursorWidth = 16, int cursorHeight = 16);

		// One input stage as the frame loop runs it: the update with the context switch after every event,
		// then the switch once more.
		void updateInput(double frameSeconds = 1.0 / 60.0);
	};

	void pushEvent(SDL_Event event);
	void pushKeyEvent(SDL_Keycode keycode, bool down, uint16_t modifiers = 0, bool repeat = false);
	void pushKeyPress(SDL_Keycode keycode, uint16_t modifiers = 0); // Down, then up.
	void pushMouseButtonEvent(uint8_t button, bool down, const Int2 &position); // Window points.
	void pushMouseWheelEvent(int y);
	void pushWindowEvent(SDL_WindowEventID windowEvent, int data1, int data2);

	// Turns the player's eye onto a world point and clicks the middle of the scene, where the view's ray points: the left
	// button activates, the right one inspects.
	void clickWorldPoint(Game &game, const Double3 &target, uint8_t button = SDL_BUTTON_LEFT);
}

#endif
