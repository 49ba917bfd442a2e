#ifndef RENDER_FRAME_SETTINGS_H
#define RENDER_FRAME_SETTINGS_H

#include "DitheringMode.h"
#include "Math/Color.h"

// Per-frame values for frame submission. Texture and buffer IDs are -1 for none.
struct RenderFrameSettings
{
	Color clearColor;
	double ambientPercent; // 0..1
	int visibleLightsBufferID;
	int visibleLightCount; // Valid elements of that buffer.
	double screenSpaceAnimPercent; // [0, 0.99999], phase of screen-space texture animation.
	int paletteTextureID;
	int lightTableTextureID;
	int ditherTextureID;
	int skyBgTextureID;
	int renderThreadsMode;
	DitheringMode ditheringMode;

	RenderFrameSettings()
	{
		this->ambientPercent = 0.0;
		this->visibleLightsBufferID = -1;
		this->visibleLightCount = 0;
		this->screenSpaceAnimPercent = 0.0;
		this->paletteTextureID = -1;
		this->lightTableTextureID = -1;
		this->ditherTextureID = -1;
		this->skyBgTextureID = -1;
		this->renderThreadsMode = 0;
		this->ditheringMode = DitheringMode::None;
	}

	void init(const Color &clearColor, double ambientPercent, int visibleLightsBufferID, int visibleLightCount,
		double screenSpaceAnimPercent, int paletteTextureID, int lightTableTextureID, int ditherTextureID, int skyBgTextureID,
		int renderThreadsMode, DitheringMode ditheringMode)
	{
		this->clearColor = clearColor;
		this->ambientPercent = ambientPercent;
		this->visibleLightsBufferID = visibleLightsBufferID;
		this->visibleLightCount = visibleLightCount;
		this->screenSpaceAnimPercent = screenSpaceAnimPercent;
		this->paletteTextureID = paletteTextureID;
		this->lightTableTextureID = lightTableTextureID;
		this->ditherTextureID = ditherTextureID;
		this->skyBgTextureID = skyBgTextureID;
		this->renderThreadsMode = renderThreadsMode;
		this->ditheringMode = ditheringMode;
	}
};

#endif
