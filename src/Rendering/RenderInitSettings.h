#ifndef RENDER_INIT_SETTINGS_H
#define RENDER_INIT_SETTINGS_H

#include <string>

#include "DitheringMode.h"

class Window;

struct RenderInitSettings
{
	const Window *window; // Not owned.
	std::string dataFolderPath; // The base path followed by "data/".
	int internalWidth, internalHeight; // Size of the 3D scene frame buffer.
	int renderThreadsMode;
	DitheringMode ditheringMode;

	RenderInitSettings()
	{
		this->window = nullptr;
		this->internalWidth = 0;
		this->internalHeight = 0;
		this->renderThreadsMode = 0;
		this->ditheringMode = DitheringMode::None;
	}

	void init(const Window *window, const std::string &dataFolderPath, int internalWidth, int internalHeight,
		int renderThreadsMode, DitheringMode ditheringMode)
	{
		this->window = window;
		this->dataFolderPath = dataFolderPath;
		this->internalWidth = internalWidth;
		this->internalHeight = internalHeight;
		this->renderThreadsMode = renderThreadsMode;
		this->ditheringMode = ditheringMode;
	}
};

#endif
