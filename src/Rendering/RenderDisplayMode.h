#ifndef RENDER_DISPLAY_MODE_H
#define RENDER_DISPLAY_MODE_H

struct RenderDisplayMode
{
	int width, height, refreshRate;

	RenderDisplayMode(int width, int height, int refreshRate)
	{
		this->width = width;
		this->height = height;
		this->refreshRate = refreshRate;
	}
};

#endif
