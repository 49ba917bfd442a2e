#ifndef RENDER_LIGHTING_TYPE_H
#define RENDER_LIGHTING_TYPE_H

enum class RenderLightingType
{
	PerMesh = 0, // The whole draw is lit by its material instance's mesh light percent.
	PerPixel = 1 // Each pixel is lit from the frame's visible lights and the light table.
};

#endif
