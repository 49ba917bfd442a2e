#ifndef WINDOW_DISPLAY_HOST_H
#define WINDOW_DISPLAY_HOST_H

#include <cstdint>
#include <functional>
#include <vector>

#include "SDL.h"

// The SDL calls through which the window learns the display's modes and applies window modes. The
// system host calls SDL; tests hand in their own, because a virtual display offers one mode at most.
struct WindowDisplayHost
{
	std::function<SDL_Window*(const char *title, int x, int y, int width, int height, uint32_t flags)> createWindow;
	std::function<int(int displayIndex, SDL_DisplayMode *mode)> getDesktopDisplayMode; // SDL result, 0 on success.
	std::function<std::vector<SDL_DisplayMode>(int displayIndex)> getDisplayModes; // In SDL's order.
	std::function<int(SDL_Window *window, const SDL_DisplayMode *mode)> setWindowDisplayMode;
	std::function<int(SDL_Window *window, uint32_t flags)> setWindowFullscreen;

	static WindowDisplayHost makeSystem();
};

#endif
