#include "FakeInputState.h"

namespace TestKit
{
	InputStateSource FakeInputState::makeSource()
	{
		InputStateSource source;
		source.isKeyDown = [this](SDL_Scancode scancode)
		{
			return this->keysDown.count(scancode) > 0;
		};

		source.getModState = [this]()
		{
			return this->modState;
		};

		source.getMouseState = [this](int *x, int *y)
		{
			if (x != nullptr)
			{
				*x = this->mousePosition.x;
			}

			if (y != nullptr)
			{
				*y = this->mousePosition.y;
			}

			return this->mouseButtons;
		};

		source.getRelativeMouseState = [this](int *dx, int *dy)
		{
			*dx = this->relativeMotion.x;
			*dy = this->relativeMotion.y;
			return this->mouseButtons;
		};

		source.setRelativeMouseMode = [this](bool active)
		{
			this->relativeMouseMode = active;
		};

		source.warpMouseInWindow = [this](SDL_Window*, int x, int y)
		{
			this->warps.emplace_back(x, y);
			this->mousePosition = Int2(x, y);
		};

		return source;
	}
}
