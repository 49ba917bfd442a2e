#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "SDL_vulkan.h"

#include "Window.h"
#include "UI/Surface.h"

#include "debug/Debug.h"

namespace
{
	constexpr char WindowTitle[] = "Greyvault";

	// Truncates toward zero, holding values beyond int's range (a huge point in a tiny window) at its ends.
	int truncateToInt(double value)
	{
		constexpr double minValue = static_cast<double>(std::numeric_limits<int>::min());
		constexpr double maxValue = static_cast<double>(std::numeric_limits<int>::max());
		return static_cast<int>(std::clamp(std::trunc(value), minValue, maxValue));
	}

	[[noreturn]] void crashUnhandledReturn(const char *file, int line, int value)
	{
		Debug::failMessageAssertion(file, line, "Unhandled return: " + std::to_string(value));
	}

	uint32_t makeWindowModeFlags(int windowMode)
	{
		switch (windowMode)
		{
		case 0:
			return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
		case 1:
			return SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI;
		case 2:
			return SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI;
		default:
			crashUnhandledReturn(__FILE__, __LINE__, windowMode);
		}
	}
}

Window::Window()
	: Window(WindowDisplayHost::makeSystem()) { }

Window::Window(const WindowDisplayHost &host)
	: host(host)
{
	this->window = nullptr;
	this->additionalFlags = 0;
	this->letterboxMode = 0;
	this->fullGameWindow = false;
	this->isVideoInited = false;
}

Window::~Window()
{
	if (this->window != nullptr)
	{
		SDL_DestroyWindow(this->window);
		this->window = nullptr;
	}

	if (this->isVideoInited)
	{
		SDL_Quit();
		this->isVideoInited = false;
	}

	this->displayModes.clear();
}

bool Window::init(int width, int height, int windowMode, int letterboxMode, bool fullGameWindow, RenderBackendType backendType)
{
	DebugLog("Initializing.");
	const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
	if (result != 0)
	{
		DebugLogErrorFormat("Couldn't init SDL video subsystem (result: %d, %s).", result, SDL_GetError());
		return false;
	}

	this->isVideoInited = true;
	this->additionalFlags = (backendType == RenderBackendType::Vulkan) ? SDL_WINDOW_VULKAN : 0;

	const uint32_t modeFlags = makeWindowModeFlags(windowMode);
	int x = SDL_WINDOWPOS_UNDEFINED;
	int y = SDL_WINDOWPOS_UNDEFINED;
	int windowWidth = width;
	int windowHeight = height;
	if (windowMode == 0)
	{
		x = SDL_WINDOWPOS_CENTERED;
		y = SDL_WINDOWPOS_CENTERED;
	}
	else if (windowMode == 2)
	{
		constexpr int displayIndex = 0;
		SDL_DisplayMode desktopMode;
		if (this->host.getDesktopDisplayMode(displayIndex, &desktopMode) == 0)
		{
			windowWidth = desktopMode.w;
			windowHeight = desktopMode.h;
		}
		else
		{
			DebugLogWarningFormat("Couldn't get desktop %d display mode, using given window dimensions \"%dx%d\" (%s).",
				displayIndex, width, height, SDL_GetError());
		}
	}

	const uint32_t flags = modeFlags | static_cast<uint32_t>(this->additionalFlags);
	this->window = this->host.createWindow(WindowTitle, x, y, windowWidth, windowHeight, flags);
	if (this->window == nullptr)
	{
		DebugLogErrorFormat("Couldn't create SDL_Window (dimensions: %dx%d, window mode: %d, %s).",
			windowWidth, windowHeight, windowMode, SDL_GetError());
		return false;
	}

	this->displayModes.clear();
	const int windowDisplayIndex = SDL_GetWindowDisplayIndex(this->window);
	for (const SDL_DisplayMode &mode : this->host.getDisplayModes(std::max(windowDisplayIndex, 0)))
	{
		if (mode.format == SDL_PIXELFORMAT_RGB888)
		{
			this->displayModes.emplace_back(mode.w, mode.h, mode.refresh_rate);
		}
	}

	this->letterboxMode = letterboxMode;
	this->fullGameWindow = fullGameWindow;
	return true;
}

Int2 Window::getPixelDimensions() const
{
	int width = 0;
	int height = 0;
	if ((this->additionalFlags & SDL_WINDOW_VULKAN) != 0)
	{
		SDL_Vulkan_GetDrawableSize(this->window, &width, &height);
		return Int2(width, height);
	}

	SDL_Renderer *renderer = (this->window != nullptr) ? SDL_GetRenderer(this->window) : nullptr;
	if (renderer == nullptr)
	{
		DebugLogError("Couldn't get SDL_Renderer for window pixel dimensions.");
		return Int2(0, 0);
	}

	SDL_GetRendererOutputSize(renderer, &width, &height);
	return Int2(width, height);
}

Int2 Window::makeSceneViewDimensions(const Int2 &pixelDims, bool fullGameWindow)
{
	const int height = fullGameWindow ? pixelDims.y :
		static_cast<int>(std::ceil(static_cast<double>(pixelDims.y) * CLASSIC_SCENE_VIEW_HEIGHT_PERCENT));
	return Int2(pixelDims.x, height);
}

Int2 Window::getSceneViewDimensions() const
{
	return Window::makeSceneViewDimensions(this->getPixelDimensions(), this->fullGameWindow);
}

double Window::makeLetterboxAspectRatio(int letterboxMode, const Int2 &pixelDims)
{
	switch (letterboxMode)
	{
	case 0:
		return 16.0 / 10.0;
	case 1:
		return 4.0 / 3.0;
	case 2:
		return static_cast<double>(pixelDims.x) / static_cast<double>(pixelDims.y);
	default:
		crashUnhandledReturn(__FILE__, __LINE__, letterboxMode);
	}
}

double Window::getLetterboxAspectRatio() const
{
	// Only the window's own aspect needs the drawable size.
	const Int2 pixelDims = (this->letterboxMode == 2) ? this->getPixelDimensions() : Int2(1, 1);
	return Window::makeLetterboxAspectRatio(this->letterboxMode, pixelDims);
}

Int2 Window::nativeToOriginal(const Int2 &point, const Int2 &pixelDims, double letterboxAspectRatio)
{
	if ((pixelDims.x <= 0) || (pixelDims.y <= 0) || !std::isfinite(letterboxAspectRatio) || (letterboxAspectRatio <= 0.0))
	{
		// No drawable area (no renderer yet): nothing is inside the classic screen.
		return Int2(-1, -1);
	}

	const double windowAspectRatio = static_cast<double>(pixelDims.x) / static_cast<double>(pixelDims.y);
	int letterboxWidth = pixelDims.x;
	int letterboxHeight = pixelDims.y;
	int leftBar = 0;
	int topBar = 0;
	if (std::abs(windowAspectRatio - letterboxAspectRatio) < 1e-5)
	{
		// The letterbox is the whole window.
	}
	else if (letterboxAspectRatio < windowAspectRatio)
	{
		letterboxWidth = static_cast<int>(std::ceil(letterboxAspectRatio * static_cast<double>(pixelDims.y)));
		leftBar = (pixelDims.x - letterboxWidth) / 2;
	}
	else
	{
		letterboxHeight = static_cast<int>(std::ceil(static_cast<double>(pixelDims.x) / letterboxAspectRatio));
		topBar = (pixelDims.y - letterboxHeight) / 2;
	}

	const double x = static_cast<double>(point.x - leftBar) / static_cast<double>(letterboxWidth) * static_cast<double>(ORIGINAL_WIDTH);
	const double y = static_cast<double>(point.y - topBar) / static_cast<double>(letterboxHeight) * static_cast<double>(ORIGINAL_HEIGHT);
	return Int2(truncateToInt(x), truncateToInt(y));
}

Int2 Window::nativeToOriginal(const Int2 &point) const
{
	const Int2 pixelDims = this->getPixelDimensions();
	return Window::nativeToOriginal(point, pixelDims, Window::makeLetterboxAspectRatio(this->letterboxMode, pixelDims));
}

void Window::setMode(int windowMode)
{
	const uint32_t modeFlags = makeWindowModeFlags(windowMode);
	if (windowMode == 2)
	{
		SDL_DisplayMode desktopMode;
		if (this->host.getDesktopDisplayMode(0, &desktopMode) != 0)
		{
			DebugLogErrorFormat("Couldn't get desktop display mode for exclusive fullscreen (%s).", SDL_GetError());
			return;
		}

		if (this->host.setWindowDisplayMode(this->window, &desktopMode) != 0)
		{
			DebugLogErrorFormat("Couldn't set window display mode to %dx%d %dHz for exclusive fullscreen (%s).",
				desktopMode.w, desktopMode.h, desktopMode.refresh_rate, SDL_GetError());
			return;
		}
	}

	const uint32_t flags = modeFlags | static_cast<uint32_t>(this->additionalFlags);
	if (this->host.setWindowFullscreen(this->window, flags) != 0)
	{
		DebugLogErrorFormat("Couldn't set window fullscreen flags to 0x%X (%s).", flags, SDL_GetError());
	}
}

void Window::setIcon(const Surface &surface)
{
	SDL_Surface *sdlSurface = surface.getSurface();
	if ((sdlSurface == nullptr) || (this->window == nullptr))
	{
		return;
	}

	SDL_SetColorKey(sdlSurface, SDL_TRUE, SDL_MapRGB(sdlSurface->format, 0, 0, 0));
	SDL_SetWindowIcon(this->window, sdlSurface);
}
