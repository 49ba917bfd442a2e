#ifndef UI_RENDER_SPACE_H
#define UI_RENDER_SPACE_H

// Native: window pixels. Classic: a fixed 320x200 space scaled into the window's letterbox.
enum class UiRenderSpace
{
	Native = 0,
	Classic = 1
};

#endif
