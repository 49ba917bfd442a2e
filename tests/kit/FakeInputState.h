#ifndef FAKE_INPUT_STATE_H
#define FAKE_INPUT_STATE_H

#include <cstdint>
#include <set>
#include <vector>

#include "Input/InputStateSource.h"
#include "Math/Vector2i.h"

namespace TestKit
{
	// Keyboard and mouse as a test sets them, for the input manager's state reads; pushed SDL events don't
	// change SDL's own state.
	struct FakeInputState
	{
		std::set<SDL_Scancode> keysDown;
		uint16_t modState = 0;
		uint32_t mouseButtons = 0; // SDL_BUTTON_LMASK and the like.
		Int2 mousePosition; // Window points.
		Int2 relativeMotion; // Window points; reported by every read unless motion events are followed.
		bool relativeMouseMode = false; // As last set.
		std::vector<Int2> warps; // Every warp's point, in window points; a warp also moves mousePosition.

		// As SDL keeps its state: a polled motion event moves mousePosition to its point and adds its motion to
		// relativeMotion, which a read then hands out and clears. The mouse is therefore where the last polled
		// event left it until the next update polls again.
		bool followsMotionEvents = false;

		// Pushes the motion event that takes the mouse from the point of the last one pushed to this one, in
		// window points.
		void pushMotionTo(const Int2 &position);

		// Reads this object, which must outlive the source.
		InputStateSource makeSource();

	private:
		Int2 lastPushedPosition;
	};
}

#endif
