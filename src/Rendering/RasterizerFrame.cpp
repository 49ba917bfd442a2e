#include <algorithm>
#include <bit>
#include <limits>

#include "RasterizerConstants.h"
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
	this->depthBoundsPerRow = 0;
	this->hasDepthBounds = false;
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

	constexpr int BLOCK_SIZE = RasterizerConstants::TYPICAL_LOOP_UNROLL;
	const bool canBound = (depthBuffer != nullptr) && (width > 0) && (height > 0) && ((width % BLOCK_SIZE) == 0);
	const int boundCount = canBound ? ((width / BLOCK_SIZE) * height) : 0;
	if (this->depthBounds.getCount() != boundCount)
	{
		this->depthBounds.init(boundCount);
	}

	this->depthBoundsPerRow = canBound ? (width / BLOCK_SIZE) : 0;
	this->hasDepthBounds = false;
}

void RasterizerFrame::resetCounters()
{
	this->totalPresentedTriangleCount.store(0);
	this->totalCoverageTests.store(0);
	this->totalDepthTests.store(0);
	this->totalColorWrites.store(0);
	this->totalDepthTestsRun.store(0);
}

void RasterizerFrame::addCounters(const RasterizerCounters &counters)
{
	this->totalCoverageTests += counters.coverageTests;
	this->totalDepthTests += counters.depthTests;
	this->totalDepthTestsRun += counters.depthTestsRun;
	this->totalColorWrites += counters.colorWrites;
}

void RasterizerFrame::clearDepthRect(int startX, int startY, int width, int height)
{
	constexpr double EMPTY = std::numeric_limits<double>::infinity();
	constexpr int BLOCK_SIZE = RasterizerConstants::TYPICAL_LOOP_UNROLL;
	const int endX = std::min(startX + width, this->frameBufferWidth);
	const int endY = std::min(startY + height, this->frameBufferHeight);
	if ((startX >= endX) || (startY >= endY))
	{
		return;
	}

	const bool hasBounds = this->depthBounds.getCount() > 0;
	for (int y = startY; y < endY; y++)
	{
		double *depths = this->depthBuffer + (static_cast<size_t>(y) * this->frameBufferWidth);
		std::fill(depths + startX, depths + endX, EMPTY);
		if (hasBounds)
		{
			// Bounds exist only for a width of whole blocks, so every block here is whole.
			double *bounds = this->depthBounds.begin() + (static_cast<size_t>(y) * this->depthBoundsPerRow);
			std::fill(bounds + (startX / BLOCK_SIZE), bounds + (endX / BLOCK_SIZE), EMPTY);
		}
	}
}

void RasterizerFrame::rebuildDepthBounds()
{
	if (this->depthBounds.getCount() == 0)
	{
		return;
	}

	constexpr int BLOCK_SIZE = RasterizerConstants::TYPICAL_LOOP_UNROLL;
	for (int y = 0; y < this->frameBufferHeight; y++)
	{
		for (int x = 0; x < this->frameBufferWidth; x += BLOCK_SIZE)
		{
			this->updateDepthBound(x, y);
		}
	}

	this->hasDepthBounds = true;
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

int RasterizerFrame::getLightBinWidth(int frameBufferWidth)
{
	return RasterizerFrame::getLightBinSize(frameBufferWidth, 32);
}

int RasterizerFrame::getLightBinHeight(int frameBufferHeight)
{
	return RasterizerFrame::getLightBinSize(frameBufferHeight, 18);
}

bool RasterizerFrame::isDitherTextureUsable(int ditheringMode, const SoftwareObjectTexture *texture)
{
	const bool isClassic = ditheringMode == static_cast<int>(DitheringMode::Classic);
	const bool isModern = ditheringMode == static_cast<int>(DitheringMode::Modern);
	if (!isClassic && !isModern)
	{
		return true;
	}

	if ((texture == nullptr) || (texture->texels8Bit == nullptr) || (texture->texelCount <= 0) ||
		!std::has_single_bit(static_cast<unsigned int>(texture->width)))
	{
		return false;
	}

	if (isClassic)
	{
		return std::has_single_bit(static_cast<unsigned int>(texture->height));
	}

	constexpr int64_t MODERN_MASK_COUNT = 4;
	const int64_t maskTexelCount = static_cast<int64_t>(texture->width) * texture->width;
	return texture->texelCount >= (MODERN_MASK_COUNT * maskTexelCount);
}

bool RasterizerFrame::isSkyTextureUsable(const SoftwareObjectTexture *texture)
{
	return (texture != nullptr) && (texture->texels8Bit != nullptr) && (texture->texelCount > 0);
}

void RasterizerFrame::setLightBins()
{
	this->lightBinWidth = RasterizerFrame::getLightBinWidth(this->frameBufferWidth);
	this->lightBinHeight = RasterizerFrame::getLightBinHeight(this->frameBufferHeight);
	const int gridWidth = (this->frameBufferWidth / this->lightBinWidth) + 1;
	const int gridHeight = (this->frameBufferHeight / this->lightBinHeight) + 1;
	if ((this->lightBins.getWidth() != gridWidth) || (this->lightBins.getHeight() != gridHeight))
	{
		this->lightBins.init(gridWidth, gridHeight);
	}
}
