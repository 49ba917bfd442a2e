#ifndef RASTERIZER_LIGHT_BINNING_H
#define RASTERIZER_LIGHT_BINNING_H

struct RasterizerFrame;

namespace RasterizerLightBinning
{
	// Fills the light tiles workerIndex, workerIndex + workerCount, ... (row-major order) of the frame's
	// light grid with the visible lights whose bounding cube isn't wholly outside the tile's sub-frustum, in
	// light order and at most LightBin::MAX_LIGHTS each. Every tile is filled by exactly one worker.
	void fillLightBins(RasterizerFrame &frame, int workerIndex, int workerCount);
}

#endif
