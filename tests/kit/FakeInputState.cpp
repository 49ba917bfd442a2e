#include "SDL_events.h"

#include "FakeInputState.h"
#include "GameRig.h"

namespace TestKit
{
	void FakeInputState::pushMotionTo(const Int2 &position)
	{
		SDL_Event event = { };
		event.type = SDL_MOUSEMOTION;
		event.motion.x = position.x;
		event.motion.y = position.y;
		event.motion.xrel = position.x - this->lastPushedPosition.x;
		event.motion.yrel = position.y - this->lastPushedPosition.y;
		pushEvent(event);
		this->lastPushedPosition = position;
	}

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
			if (this->followsMotionEvents)
			{
				this->relativeMotion = Int2::Zero;
			}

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

		source.pollEvent = [this](SDL_Event *event)
		{
			const int pending = SDL_PollEvent(event);
			if ((pending != 0) && this->followsMotionEvents && (event->type == SDL_MOUSEMOTION))
			{
				this->mousePosition = Int2(event->motion.x, event->motion.y);
				this->relativeMotion += Int2(event->motion.xrel, event->motion.yrel);
			}

			return pending;
		};

		return source;
	}
}
