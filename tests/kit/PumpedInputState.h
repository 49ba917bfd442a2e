#ifndef TESTKIT_PUMPED_INPUT_STATE_H
#define TESTKIT_PUMPED_INPUT_STATE_H

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "SDL_events.h"
#include "SDL_scancode.h"

#include "Input/InputStateSource.h"
#include "Math/Vector2i.h"

namespace TestKit
{
	// The keyboard and mouse state of pushed events, kept as SDL keeps it for the events of its video drivers (pushed
	// events leave SDL's own state alone): SDL takes in every event that came since the last poll at the next one, so an
	// event changes the state at the first poll after it was pushed, before it is handled, and a read before that poll
	// still gives the state of the events taken in earlier.
	class PumpedInputState
	{
	private:
		std::vector<SDL_Event> unpumped; // Pushed, not yet taken in.
		std::set<SDL_Scancode> keysDown;
		uint16_t modState = 0;
		uint32_t mouseButtons = 0;
		Int2 mousePosition;
		Int2 relativeMotion; // Since the last relative read.

		// Takes in every event pushed since the last poll.
		void pump();

	public:
		// Called before every poll, once the events polled before it are handled, and after a poll that gave an event.
		std::function<void()> beforePoll;
		std::function<void(const SDL_Event &event)> afterPoll;

		// Pushes the event into SDL's queue; false when SDL refuses it.
		bool push(const SDL_Event &event);

		// Reads and changes this object, which must outlive the source. The mouse is warped without an event.
		InputStateSource makeSource();
	};
} // namespace TestKit

#endif
