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
		Int2 relativeMotion; // Window points; reported by every read.
		bool relativeMouseMode = false; // As last set.
		std::vector<Int2> warps; // Every warp's point, in window points; a warp also moves mousePosition.

		// Reads this object, which must outlive the source.
		InputStateSource makeSource();
	};
}

#endif
