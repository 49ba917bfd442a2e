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
