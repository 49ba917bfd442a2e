#ifndef RASTERIZE_MESH_PIXEL_LIGHTING_H
#define RASTERIZE_MESH_PIXEL_LIGHTING_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "DitheringMode.h"
#include "LightBin.h"
#include "RasterizeMesh.h"
#include "RasterizerConstants.h"
#include "RasterizerFrame.h"
#include "SoftwareObjectTexture.h"
#include "VisibleLight.h"
#include "Math/Matrix4.h"
#include "Math/Vector3f.h"
#include "Math/Vector4f.h"

#include "utilities/Buffer2D.h"

// Per-pixel lighting of the bin rasterizer: every pixel is lit by the frame's ambient percent and the lights
// of its tile of the light grid, at the point of the scene that it shows, and its light-table row may be
// dithered one row darker on a pattern fixed to the screen.
namespace RasterizeMesh
{
RASTERIZE_MESH_INLINE_BEGIN

	// Classic dithering: the texture's pattern, a checkerboard, at every light percent. Dither textures have
	// sides that are powers of two (RasterizerFrame::isDitherTextureUsable), so remainders are bit masks.
	class ClassicDithering
	{
	private:
		const uint8_t *texels;
		int width, columnBits, rowBits;
	public:
		explicit ClassicDithering(const SoftwareObjectTexture *texture)
			: texels(texture->texels8Bit), width(texture->width), columnBits(texture->width - 1), rowBits(texture->height - 1) { }

		int getMaskIndex(double, double) const
		{
			return 0;
		}

		bool isDarker(int, int x, int y) const
		{
			return this->texels[((y & this->rowBits) * this->width) + (x & this->columnBits)] != 0;
		}
	};

	// Modern dithering: below full light, one of four square masks as wide as the texture, stacked top to
	// bottom, chosen by the scaled light's fraction in quarters, so that a surface shows four shades between
	// two light levels.
	class ModernDithering
	{
	private:
		static constexpr int MASK_COUNT = 4;

		const uint8_t *texels;
		int width, sideBits;
	public:
		explicit ModernDithering(const SoftwareObjectTexture *texture)
			: texels(texture->texels8Bit), width(texture->width), sideBits(texture->width - 1) { }

		// Not a number and full light have no mask; the fraction of an infinite scaled light is not a number
		// and picks mask 0.
		int getMaskIndex(double percent, double scaledPercent) const
		{
			if (!(percent < 1.0))
			{
				return -1;
			}

			const double fraction = scaledPercent - std::floor(scaledPercent);
			return getHeldIndex(fraction * static_cast<double>(MASK_COUNT), MASK_COUNT);
		}

		bool isDarker(int maskIndex, int x, int y) const
		{
			if (maskIndex < 0)
			{
				return false;
			}

			const int width = this->width;
			return this->texels[(x & this->sideBits) + (width * ((y & this->sideBits) + (width * maskIndex)))] != 0;
		}
	};

	// The light-table rows of one light percent: its level trunc(percent * rows) held to 0..rows - 1 (not a
	// number is level 0) counted from the dark end, the row one darker but never past the last, and the
	// dithering mask that picks between them at each pixel.
	class LightRows
	{
	private:
		int row, darkerRow, maskIndex;
	public:
		template<typename Dithering>
		LightRows(double percent, int rowCount, double rowCountReal, const Dithering &dithering)
		{
			const double scaledPercent = percent * rowCountReal;
			this->row = (rowCount - 1) - getHeldIndex(scaledPercent, rowCount);
			this->darkerRow = std::min(this->row + 1, rowCount - 1);
			this->maskIndex = dithering.getMaskIndex(percent, scaledPercent);
		}

		template<typename Dithering>
		int getRow(const Dithering &dithering, int x, int y) const
		{
			return dithering.isDarker(this->maskIndex, x, y) ? this->darkerRow : this->row;
		}
	};

	// A pixel's point in the lights' space, rebuilt from its device coordinates interpolated in screen space,
	// its depth and its w through the camera's inverse projection and inverse view. No step divides by a w:
	// the view point's w, 1 up to rounding, multiplies the view's translation as it is.
	class PixelWorldPoints
	{
	public:
		// A matrix's elements column by column, each twice, for two pixels at a time.
		struct ElementPairs
		{
			alignas(16) double values[16][2];

			explicit ElementPairs(const Matrix4d &matrix)
			{
				const Double4 *columns[] = { &matrix.x, &matrix.y, &matrix.z, &matrix.w };
				for (int c = 0; c < 4; c++)
				{
					const double elements[] = { columns[c]->x, columns[c]->y, columns[c]->z, columns[c]->w };
					for (int r = 0; r < 4; r++)
					{
						this->values[(c * 4) + r][0] = elements[r];
						this->values[(c * 4) + r][1] = elements[r];
					}
				}
			}
		};
	private:
		Matrix4d invProjection, invView;
		ElementPairs invProjectionPairs, invViewPairs;
	public:
		PixelWorldPoints(const Matrix4d &invProjection, const Matrix4d &invView)
			: invProjection(invProjection), invView(invView), invProjectionPairs(invProjection), invViewPairs(invView) { }

		const Matrix4d &getInvProjection() const
		{
			return this->invProjection;
		}

		const Matrix4d &getInvView() const
		{
			return this->invView;
		}

		const ElementPairs &getInvProjectionPairs() const
		{
			return this->invProjectionPairs;
		}

		const ElementPairs &getInvViewPairs() const
		{
			return this->invViewPairs;
		}

		Double3 get(const RasterizerTriangle &t, const Pixel &pixel) const
		{
			const double ndcX = (pixel.weight0 * t.ndc0.x) + (pixel.weight1 * t.ndc1.x) + (pixel.weight2 * t.ndc2.x);
			const double ndcY = (pixel.weight0 * t.ndc0.y) + (pixel.weight1 * t.ndc1.y) + (pixel.weight2 * t.ndc2.y);
			const Double4 clip(ndcX * pixel.w, ndcY * pixel.w, pixel.depth * pixel.w, pixel.w);
			const Double4 view = this->invProjection * clip;
			const Double4 world = this->invView * view;
			return world.getXYZ();
		}
	};

RASTERIZE_MESH_INLINE_END

	// The ambient percent plus each light's share at the point, in the bin's light order: 1 within the start
	// radius, 0 from the end radius on, falling linearly with the distance between them. The sum stops at 1
	// and the remaining lights are not read; a bin without lights gives the ambient percent as it is.
	double getLightPercent(double ambientPercent, const LightBin &bin, const VisibleLight *lights, const Double3 &point);

	// The light percents of a block's pixels in a tile with lights, as getLightPercent gives them, from the
	// block's values or from its pixels' own.
	void getBlockLightPercents(const PixelWorldPoints &worldPoints, double ambientPercent, const LightBin &bin, const VisibleLight *lights,
		const RasterizerTriangle &t, const BlockValues &block, double *outPercents);
	void getBlockLightPercents(const PixelWorldPoints &worldPoints, double ambientPercent, const LightBin &bin, const VisibleLight *lights,
		const RasterizerTriangle &t, const Pixel *pixels, double *outPercents);

RASTERIZE_MESH_INLINE_BEGIN

	// Lighting of each pixel from the frame's light grid. Everything the pixels share is read once per call,
	// and a tile without lights costs its pixels no more than a dither lookup.
	template<typename Dithering>
	class PixelLighting
	{
	private:
		static constexpr int BLOCK_PIXELS = RasterizerConstants::TYPICAL_LOOP_UNROLL;

		const Buffer2D<LightBin> *lightBins;
		const VisibleLight *lights;
		PixelWorldPoints worldPoints;
		Dithering dithering;
		double ambientPercent;
		int lightTableWidth, lightTableRowCount;
		double lightTableRowCountReal;
		int lightBinWidthShift, lightBinHeightShift; // Tile sizes are powers of two and pixel coordinates never negative.
		LightRows ambientRows;

		// Light-table row offsets of a block's pixels from the lights of its tile, at the block's values (the
		// pixels' own without them). Out of line (with one instance per dithering policy in
		// RasterizeMeshPixelLighting.cpp), so that the shaders asking for them stay small enough to be inlined
		// into the walk.
		void setLitRowOffsets(const LightBin &bin, const RasterizerTriangle &t, const Pixel *pixels, const BlockValues *block,
			int *outRowOffsets) const;
	public:
		static constexpr bool READS_PIXEL_POINT = true;

		// The lighting of one block of pixels, which always lie in one tile: blocks start at multiples of four
		// columns, and tiles are 16, 32 or 64 pixels wide. In a tile with lights the rows are worked out when
		// the shader first asks, so that a block the shader discards costs no light.
		class Block
		{
		private:
			const PixelLighting &lighting;
			const LightBin &bin;
			const Pixel *pixels;
			const BlockValues *values; // Null for the pixels' own.
			mutable int rowOffsets[BLOCK_PIXELS];
			mutable bool hasRowOffsets;
		public:
			Block(const PixelLighting &lighting, const LightBin &bin, const Pixel *pixels, const BlockValues *values)
				: lighting(lighting), bin(bin), pixels(pixels), values(values)
			{
				this->hasRowOffsets = bin.lightIndexCount < 1;
				if (this->hasRowOffsets)
				{
					for (int k = 0; k < BLOCK_PIXELS; k++)
					{
						const int row = lighting.ambientRows.getRow(lighting.dithering, pixels[k].x, pixels[k].y);
						this->rowOffsets[k] = row * lighting.lightTableWidth;
					}
				}
			}

			int getLightTableOffset(const RasterizerTriangle &t, const Pixel &pixel) const
			{
				if (!this->hasRowOffsets)
				{
					this->lighting.setLitRowOffsets(this->bin, t, this->pixels, this->values, this->rowOffsets);
					this->hasRowOffsets = true;
				}

				return this->rowOffsets[pixel.x & (BLOCK_PIXELS - 1)]; // Blocks start at multiples of four columns.
			}
		};

		PixelLighting(const RasterizerFrame &frame, const DrawCallCache&)
			: lightBins(&frame.lightBins), lights(frame.visibleLights), worldPoints(frame.invProjMatrix, frame.invViewMatrix),
			dithering(frame.ditherTexture), ambientPercent(frame.ambientPercent), lightTableWidth(frame.lightTableTexture->width),
			lightTableRowCount(frame.lightTableTexture->height), lightTableRowCountReal(static_cast<double>(frame.lightTableTexture->height)),
			lightBinWidthShift(std::countr_zero(static_cast<unsigned int>(RasterizerFrame::getLightBinWidth(frame.frameBufferWidth)))),
			lightBinHeightShift(std::countr_zero(static_cast<unsigned int>(RasterizerFrame::getLightBinHeight(frame.frameBufferHeight)))),
			ambientRows(frame.ambientPercent, this->lightTableRowCount, this->lightTableRowCountReal, this->dithering) { }

		// The block's pixels in column order, lit at their own values or at the block's.
		Block beginBlock(const Pixel *pixels) const
		{
			return Block(*this, this->getBin(pixels), pixels, nullptr);
		}

		Block beginBlock(const Pixel *pixels, const BlockValues &block) const
		{
			return Block(*this, this->getBin(pixels), pixels, &block);
		}

		const LightBin &getBin(const Pixel *pixels) const
		{
			return this->lightBins->get(pixels[0].x >> this->lightBinWidthShift, pixels[0].y >> this->lightBinHeightShift);
		}
	};

RASTERIZE_MESH_INLINE_END

	// The per-pixel-lit members of one shader kind: the dithering mode is chosen once per call, then the depth
	// variant. A mode whose texture can't serve it (the director has said so in the log) dithers as None;
	// a mode outside 0 to 2 draws nothing.
	template<typename Shader>
	RasterizerCounters rasterizeDitheringModes(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		int mode = frame.ditheringMode;
		if (!RasterizerFrame::isDitherTextureUsable(mode, frame.ditherTexture))
		{
			mode = static_cast<int>(DitheringMode::None);
		}

		switch (mode)
		{
		case static_cast<int>(DitheringMode::None):
			return rasterizeDepthToggles<PixelLighting<NoDithering>, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		case static_cast<int>(DitheringMode::Classic):
			return rasterizeDepthToggles<PixelLighting<ClassicDithering>, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		case static_cast<int>(DitheringMode::Modern):
			return rasterizeDepthToggles<PixelLighting<ModernDithering>, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		default:
			return {};
		}
	}
}

#endif
