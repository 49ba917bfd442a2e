#ifndef WINDOW_H
#define WINDOW_H

#include <vector>

#include "RenderBackendType.h"
#include "RenderDisplayMode.h"
#include "WindowDisplayHost.h"
#include "Math/Vector2i.h"

class Surface;

// The program's one SDL window. It answers the size questions of the renderer, the camera and the
// UI: drawable pixels, the part showing the 3D scene, the classic interface's letterbox and the
// mapping of window pixels to the classic 320 x 200 screen.
class Window
{
public:
	static constexpr int ORIGINAL_WIDTH = 320;
	static constexpr int ORIGINAL_HEIGHT = 200;
	static constexpr double CLASSIC_SCENE_VIEW_HEIGHT_PERCENT = 0.735; // The rest is the classic interface's bar.

	SDL_Window *window;
	int additionalFlags; // Added to every mode change: the Vulkan flag with the Vulkan backend.
	std::vector<RenderDisplayMode> displayModes; // Full-screen modes of the window's display.
	int letterboxMode;
	bool fullGameWindow; // The 3D scene fills the whole window height (modern interface).
private:
	WindowDisplayHost host;
	bool isVideoInited;
public:
	Window();
	explicit Window(const WindowDisplayHost &host);
	Window(const Window&) = delete;
	~Window();

	Window &operator=(const Window&) = delete;

	// Window modes: 0 windowed, 1 borderless full screen, 2 exclusive full screen.
	bool init(int width, int height, int windowMode, int letterboxMode, bool fullGameWindow, RenderBackendType backendType);

	// Drawable size, which differs from the window's size in points on high-DPI screens. Without the Vulkan
	// flag it is the output size of the window's SDL renderer: (0, 0) with an error before one exists.
	Int2 getPixelDimensions() const;

	Int2 getSceneViewDimensions() const;
	double getLetterboxAspectRatio() const;

	// A window pixel in the classic 320 x 200 screen; points in the letterbox bars map outside it.
	Int2 nativeToOriginal(const Int2 &point) const;

	void setMode(int windowMode);

	// Makes pure black transparent and shows the surface as the window icon.
	void setIcon(const Surface &surface);

	// The size rules above for a given drawable size.
	static Int2 makeSceneViewDimensions(const Int2 &pixelDims, bool fullGameWindow);
	static double makeLetterboxAspectRatio(int letterboxMode, const Int2 &pixelDims);
	static Int2 nativeToOriginal(const Int2 &point, const Int2 &pixelDims, double letterboxAspectRatio);
};

#endif
