#include "PumpedInputState.h"

namespace TestKit
{
	void PumpedInputState::pump()
	{
		for (const SDL_Event &event : this->unpumped)
		{
			switch (event.type)
			{
			case SDL_KEYDOWN:
				this->keysDown.insert(event.key.keysym.scancode);
				this->modState = event.key.keysym.mod;
				break;
			case SDL_KEYUP:
				this->keysDown.erase(event.key.keysym.scancode);
				this->modState = event.key.keysym.mod;
				break;
			case SDL_MOUSEBUTTONDOWN:
				this->mouseButtons |= SDL_BUTTON(event.button.button);
				this->mousePosition = Int2(event.button.x, event.button.y);
				break;
			case SDL_MOUSEBUTTONUP:
				this->mouseButtons &= ~SDL_BUTTON(event.button.button);
				this->mousePosition = Int2(event.button.x, event.button.y);
				break;
			case SDL_MOUSEMOTION:
				this->mousePosition = Int2(event.motion.x, event.motion.y);
				this->relativeMotion += Int2(event.motion.xrel, event.motion.yrel);
				break;
			default:
				break;
			}
		}

		this->unpumped.clear();
	}

	bool PumpedInputState::push(const SDL_Event &event)
	{
		SDL_Event copy = event;
		if (SDL_PushEvent(&copy) != 1)
		{
			return false;
		}

		this->unpumped.push_back(event);
		return true;
	}

	InputStateSource PumpedInputState::makeSource()
	{
		InputStateSource source;
		source.isKeyDown = [this](SDL_Scancode scancode) { return this->keysDown.count(scancode) > 0; };
		source.getModState = [this]() { return this->modState; };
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
			this->relativeMotion = Int2::Zero;
			return this->mouseButtons;
		};

		source.setRelativeMouseMode = [](bool) {};
		source.warpMouseInWindow = [this](SDL_Window *, int x, int y) { this->mousePosition = Int2(x, y); };
		source.pollEvent = [this](SDL_Event *event)
		{
			if (this->beforePoll)
			{
				this->beforePoll();
			}

			this->pump();
			const int pending = SDL_PollEvent(event);
			if ((pending != 0) && this->afterPoll)
			{
				this->afterPoll(*event);
			}

			return pending;
		};

		return source;
	}
} // namespace TestKit
