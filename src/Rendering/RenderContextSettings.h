#ifndef RENDER_CONTEXT_SETTINGS_H
#define RENDER_CONTEXT_SETTINGS_H

class Window;

struct RenderContextSettings
{
	const Window *window; // Not owned.
	bool enableValidationLayers; // Read by the Vulkan backend only.

	RenderContextSettings()
	{
		this->window = nullptr;
		this->enableValidationLayers = false;
	}

	void init(const Window *window, bool enableValidationLayers)
	{
		this->window = window;
		this->enableValidationLayers = enableValidationLayers;
	}
};

#endif
