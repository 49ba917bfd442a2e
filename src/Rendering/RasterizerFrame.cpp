#include <algorithm>

#include "RasterizerFrame.h"

RasterizerFrame::RasterizerFrame()
	: viewProjMatrix(Matrix4d::identity()), invViewMatrix(Matrix4d::identity()), invProjMatrix(Matrix4d::identity())
{
	this->frameBufferWidth = 0;
	this->frameBufferHeight = 0;
	this->frameBufferWidthReal = 0.0;
	this->frameBufferHeightReal = 0.0;
	this->frameBufferWidthRealRecip = 0.0;
	this->frameBufferHeightRealRecip = 0.0;
	this->paletteIndexBuffer = nullptr;
	this->depthBuffer = nullptr;
	this->colorBuffer = nullptr;
	this->objectTextures = nullptr;
	this->paletteTexture = nullptr;
	this->lightTableTexture = nullptr;
	this->ditherTexture = nullptr;
	this->skyBgTexture = nullptr;
	this->ditheringMode = static_cast<int>(DitheringMode::None);
	this->ambientPercent = 0.0;
	this->screenSpaceAnimPercent = 0.0;
	this->horizonScreenSpaceY = 0.0;
	this->visibleLightCount = 0;
	this->lightBinWidth = 0;
	this->lightBinHeight = 0;
	this->totalDrawCallCount = 0;
	this->resetCounters();
}

void RasterizerFrame::setFrameBuffer(int width, int height, uint8_t *paletteIndexBuffer, double *depthBuffer, uint32_t *colorBuffer)
{
	this->frameBufferWidth = width;
	this->frameBufferHeight = height;
	this->frameBufferWidthReal = static_cast<double>(width);
	this->frameBufferHeightReal = static_cast<double>(height);
	this->frameBufferWidthRealRecip = 1.0 / this->frameBufferWidthReal;
	this->frameBufferHeightRealRecip = 1.0 / this->frameBufferHeightReal;
	this->paletteIndexBuffer = paletteIndexBuffer;
	this->depthBuffer = depthBuffer;
	this->colorBuffer = colorBuffer;
}

void RasterizerFrame::resetCounters()
{
	this->totalPresentedTriangleCount.store(0);
	this->totalCoverageTests.store(0);
	this->totalDepthTests.store(0);
	this->totalColorWrites.store(0);
}

int RasterizerFrame::getLightBinSize(int frameBufferSize, int tilesAcross)
{
	const int wanted = frameBufferSize / tilesAcross;
	int size = 1;
	while (size < wanted)
	{
		size *= 2;
	}

	return std::clamp(size, 16, 64);
}

void RasterizerFrame::setLightBins()
{
	this->lightBinWidth = RasterizerFrame::getLightBinSize(this->frameBufferWidth, 32);
	this->lightBinHeight = RasterizerFrame::getLightBinSize(this->frameBufferHeight, 18);
	const int gridWidth = (this->frameBufferWidth / this->lightBinWidth) + 1;
	const int gridHeight = (this->frameBufferHeight / this->lightBinHeight) + 1;
	if ((this->lightBins.getWidth() != gridWidth) || (this->lightBins.getHeight() != gridHeight))
	{
		this->lightBins.init(gridWidth, gridHeight);
	}
}
