#include "WindowDisplayHost.h"

WindowDisplayHost WindowDisplayHost::makeSystem()
{
	WindowDisplayHost host;
	host.createWindow = [](const char *title, int x, int y, int width, int height, uint32_t flags)
	{
		return SDL_CreateWindow(title, x, y, width, height, flags);
	};

	host.getDesktopDisplayMode = [](int displayIndex, SDL_DisplayMode *mode)
	{
		return SDL_GetDesktopDisplayMode(displayIndex, mode);
	};

	host.getDisplayModes = [](int displayIndex)
	{
		std::vector<SDL_DisplayMode> modes;
		const int count = SDL_GetNumDisplayModes(displayIndex);
		for (int i = 0; i < count; i++)
		{
			SDL_DisplayMode mode;
			if (SDL_GetDisplayMode(displayIndex, i, &mode) == 0)
			{
				modes.push_back(mode);
			}
		}

		return modes;
	};

	host.setWindowDisplayMode = [](SDL_Window *window, const SDL_DisplayMode *mode)
	{
		return SDL_SetWindowDisplayMode(window, mode);
	};

	host.setWindowFullscreen = [](SDL_Window *window, uint32_t flags)
	{
		return SDL_SetWindowFullscreen(window, flags);
	};

	return host;
}
