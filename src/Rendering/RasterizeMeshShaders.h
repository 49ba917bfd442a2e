#ifndef RASTERIZE_MESH_SHADERS_H
#define RASTERIZE_MESH_SHADERS_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "RasterizeMesh.h"

// The fragment shader kinds of the bin rasterizer, as policies of its loop. Each shader looks up its textures
// once per call, says whether their sizes let it read safely, and turns a block of four pixels that passed
// coverage and depth into palette indices, dropping the pixels it discards.
namespace RasterizeMesh
{
RASTERIZE_MESH_INLINE_BEGIN

	constexpr int BLOCK_SIZE = RasterizerConstants::TYPICAL_LOOP_UNROLL;

	// Texel values with a meaning of their own.
	constexpr uint8_t TRANSPARENT_TEXEL = 0;
	constexpr uint8_t MIRROR_TEXEL = 30;
	constexpr int LIGHT_LEVEL_TEXEL_COUNT = 13; // Texels 1 to 13 re-shade through light-table rows 0 to 12.
	constexpr uint8_t LIGHT_LEVEL_COLOR_TEXEL_0 = 14;
	constexpr uint8_t LIGHT_LEVEL_COLOR_TEXEL_1 = 15;
	constexpr uint8_t LIGHT_LEVEL_COLOR_INDEX_0 = 158; // What texels 14 and 15 draw.
	constexpr uint8_t LIGHT_LEVEL_COLOR_INDEX_1 = 159;
	constexpr uint32_t BRIGHT_COLOR_BITS = 0x00C0C0C0; // A channel of 64 or more.
	constexpr int ANIMATION_FRAME_ROWS = 100;
	constexpr int PALETTE_LOOKUP_TEXELS = 256;

	inline bool is8Bit(const SoftwareObjectTexture &texture)
	{
		return (texture.texels8Bit != nullptr) && (texture.texelCount > 0);
	}

	inline const SoftwareObjectTexture &getTexture(const RasterizerFrame &frame, int id)
	{
		return frame.objectTextures->get(id);
	}

	// What sampling reads of a texture, copied into the shader: every palette index the loop writes may alias the
	// texture's own fields as far as the compiler knows, which made it load them again for each block.
	struct TexelView
	{
		const uint8_t *texels8Bit;
		int width, height;
		double widthReal, heightReal;

		explicit TexelView(const SoftwareObjectTexture &texture)
		    : texels8Bit(texture.texels8Bit), width(texture.width), height(texture.height), widthReal(texture.widthReal),
		      heightReal(texture.heightReal)
		{
		}
	};

	// sampleWrapped of each lane's coordinates, from a texture or a TexelView.
	template <typename Texture>
	inline void sampleWrappedBlock(const Texture &texture, const BlockDoubles &u, const BlockDoubles &v, uint8_t *outTexels)
	{
		int texelXs[BLOCK_SIZE], texelYs[BLOCK_SIZE];
		getWrappedTexelCoords(u, texture.width, texture.widthReal, texelXs);
		getWrappedTexelCoords(v, texture.height, texture.heightReal, texelYs);
		for (int k = 0; k < BLOCK_SIZE; k++)
		{
			outTexels[k] = texture.texels8Bit[texelXs[k] + (texelYs[k] * texture.width)];
		}
	}

	// The texels of a block's four pixels at their texture coordinates.
	template <typename Texture>
	inline void sampleBlockTexCoords(const Texture &texture, const RasterizerTriangle &t, const BlockValues &block, uint8_t *outTexels)
	{
		BlockDoubles u, v;
		getBlockTexCoords(t, block, &u, &v);
		sampleWrappedBlock(texture, u, v, outTexels);
	}

	struct WithoutBlockPretest
	{
		static constexpr bool BLOCK_PRETEST = false;
	};

	// shadeBlock() for a block whose values are its pixels' own; a shader shades from a block's values in
	// shadeBlockValues().
	template<typename Shader>
	struct ShadesPixels
	{
		template<typename Lighting>
		bool shadeBlock(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			bool *passes, uint8_t *outPaletteIndices) const
		{
			BlockValues block;
			loadPixelValues(pixels, block);
			return static_cast<const Shader*>(this)->shadeBlockValues(frame, lighting, t, pixels, block, passes, outPaletteIndices);
		}
	};

	// Kind 0: the texture's texel, every passing pixel drawn.
	class OpaqueShader : public WithoutBlockPretest, public ShadesPixels<OpaqueShader>
	{
	private:
		const SoftwareObjectTexture *texture;
		TexelView texels;
		const uint8_t *lightTableTexels;

	public:
		OpaqueShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		    : texture(&getTexture(frame, drawCall.textureIDs[0])), texels(*this->texture),
		      lightTableTexels(frame.lightTableTexture->texels8Bit)
		{
		}

		bool isUsable() const
		{
			return is8Bit(*this->texture);
		}

		template <typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
		                      const BlockValues &block, bool *, uint8_t *outPaletteIndices) const
		{
			// Every lane's texel and light-table entry are inside their tables, so all four are looked up without
			// a test; the loop writes only the passing ones.
			uint8_t blockTexels[BLOCK_SIZE];
			sampleBlockTexCoords(this->texels, t, block, blockTexels);
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				outPaletteIndices[k] = lightTexel(this->lightTableTexels, lighting, t, pixels[k], blockTexels[k]);
			}

			return true;
		}
	};

	// Kind 1: a layer texture over the base; its texel 0 lets the base show. Both span the surface once per
	// unit of texture coordinate whatever their sizes.
	class LayeredShader : public WithoutBlockPretest, public ShadesPixels<LayeredShader>
	{
	private:
		const SoftwareObjectTexture *base, *layer;
	public:
		LayeredShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		{
			this->base = &getTexture(frame, drawCall.textureIDs[0]);
			this->layer = &getTexture(frame, drawCall.textureIDs[1]);
		}

		bool isUsable() const
		{
			return is8Bit(*this->base) && is8Bit(*this->layer);
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			BlockDoubles u, v;
			getBlockTexCoords(t, block, &u, &v);
			uint8_t layerTexels[BLOCK_SIZE], baseTexels[BLOCK_SIZE];
			sampleWrappedBlock(*this->layer, u, v, layerTexels);
			sampleWrappedBlock(*this->base, u, v, baseTexels);
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				if (passes[k])
				{
					const uint8_t texel = (layerTexels[k] != TRANSPARENT_TEXEL) ? layerTexels[k] : baseTexels[k];
					outPaletteIndices[k] = lightTexel(frame.lightTableTexture->texels8Bit, lighting, t, pixels[k], texel);
				}
			}

			return true;
		}
	};

	// A sheet of animation frames of 100 rows stacked from the top, pinned to the screen: its width spans the
	// frame buffer once and the frame shown repeats over the upper and the lower half. Frame choice and start
	// are formed once per call.
	class AnimationSheet
	{
	private:
		const SoftwareObjectTexture *sheet;
		double frameCountReal;
		double frameStart; // Fraction of the sheet's height.
	public:
		AnimationSheet(const RasterizerFrame &frame, const SoftwareObjectTexture &sheet)
		{
			this->sheet = &sheet;

			// A sheet shorter than one frame is shown whole, so the frame count is never 0.
			const int frameCount = std::max(1, sheet.height / ANIMATION_FRAME_ROWS);
			const int frameIndex = getHeldIndex(frame.screenSpaceAnimPercent * static_cast<double>(frameCount), frameCount);
			this->frameCountReal = static_cast<double>(frameCount);
			this->frameStart = static_cast<double>(frameIndex) / this->frameCountReal;
		}

		uint8_t sample(const RasterizerFrame &frame, const Pixel &pixel) const
		{
			const double pixelPercentX = frame.frameBufferWidthRealRecip * (static_cast<double>(pixel.x) + 0.5);
			const double pixelPercentY = frame.frameBufferHeightRealRecip * (static_cast<double>(pixel.y) + 0.5);
			double rowPercent = 2.0 * pixelPercentY;
			if (rowPercent >= 1.0)
			{
				rowPercent -= 1.0;
			}

			const SoftwareObjectTexture &texture = *this->sheet;
			const int texelY = getHeldIndex((this->frameStart + (rowPercent / this->frameCountReal)) * texture.heightReal, texture.height);
			const int texelX = getHeldIndex(pixelPercentX * texture.widthReal, texture.width);
			return texture.texels8Bit[texelX + (texelY * texture.width)];
		}
	};

	// Kind 2: the texel from the pixel's place on the screen in the current animation frame.
	class AnimatedShader : public WithoutBlockPretest, public ShadesPixels<AnimatedShader>
	{
	private:
		const SoftwareObjectTexture *texture;
		AnimationSheet sheet;
	public:
		static constexpr bool READS_TEX_COORDS = false;

		AnimatedShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
			: texture(&getTexture(frame, drawCall.textureIDs[0])), sheet(frame, *this->texture) { }

		bool isUsable() const
		{
			return is8Bit(*this->texture);
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues&, bool *passes, uint8_t *outPaletteIndices) const
		{
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				if (passes[k])
				{
					const uint8_t texel = this->sheet.sample(frame, pixels[k]);
					outPaletteIndices[k] = lightTexel(frame.lightTableTexture->texels8Bit, lighting, t, pixels[k], texel);
				}
			}

			return true;
		}
	};

	// Kind 3: a layer mapped by the texture coordinates over kind 2's screen-pinned animation.
	class AnimatedLayeredShader : public WithoutBlockPretest, public ShadesPixels<AnimatedLayeredShader>
	{
	private:
		const SoftwareObjectTexture *texture, *layer;
		AnimationSheet sheet;
	public:
		AnimatedLayeredShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
			: texture(&getTexture(frame, drawCall.textureIDs[0])), layer(&getTexture(frame, drawCall.textureIDs[1])),
			sheet(frame, *this->texture) { }

		bool isUsable() const
		{
			return is8Bit(*this->texture) && is8Bit(*this->layer);
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			uint8_t layerTexels[BLOCK_SIZE];
			sampleBlockTexCoords(*this->layer, t, block, layerTexels);
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				if (passes[k])
				{
					const uint8_t layerTexel = layerTexels[k];
					const uint8_t texel = (layerTexel != TRANSPARENT_TEXEL) ? layerTexel : this->sheet.sample(frame, pixels[k]);
					outPaletteIndices[k] = lightTexel(frame.lightTableTexture->texels8Bit, lighting, t, pixels[k], texel);
				}
			}

			return true;
		}
	};

	// Texel sources of the alpha-tested kinds: fetchBlock() gives the raw texels of a block's four pixels that
	// the transparency test looks at, map() what is lit in a texel's place.

	// Kind 4: the texture at the texture coordinates.
	class WrappedTexels
	{
	private:
		const SoftwareObjectTexture *texture;
		TexelView texels;

	public:
		WrappedTexels(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		    : texture(&getTexture(frame, drawCall.textureIDs[0])), texels(*this->texture)
		{
		}

		bool isUsable() const
		{
			return is8Bit(*this->texture);
		}

		void fetchBlock(const RasterizerTriangle &t, const BlockValues &block, uint8_t *outTexels) const
		{
			sampleBlockTexCoords(this->texels, t, block, outTexels);
		}

		uint8_t map(uint8_t texel) const
		{
			return texel;
		}
	};

	// Kind 5: u mapped onto the draw call's anim percent..1 and held there before it wraps; the lower bound wins
	// when both apply.
	class UMinTexels
	{
	private:
		const SoftwareObjectTexture *texture;
		double minU, rangeU;
	public:
		UMinTexels(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		{
			this->texture = &getTexture(frame, drawCall.textureIDs[0]);
			this->minU = drawCall.texCoordAnimPercent;
			this->rangeU = 1.0 - this->minU;
		}

		bool isUsable() const
		{
			return is8Bit(*this->texture);
		}

		void fetchBlock(const RasterizerTriangle &t, const BlockValues &block, uint8_t *outTexels) const
		{
			BlockDoubles u, v;
			getBlockTexCoords(t, block, &u, &v);
			const BlockDoubles mappedU = this->minU + (this->rangeU * u);
			BlockDoubles heldU;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				heldU[k] = (mappedU[k] > 1.0) ? 1.0 : mappedU[k];
				if (this->minU > mappedU[k])
				{
					heldU[k] = this->minU;
				}
			}

			sampleWrappedBlock(*this->texture, heldU, v, outTexels);
		}

		uint8_t map(uint8_t texel) const
		{
			return texel;
		}
	};

	// Kind 6: v mapped onto the anim percent..1 with one rounding and held there, lower bound first, before it
	// wraps.
	class VMinTexels
	{
	private:
		const SoftwareObjectTexture *texture;
		double minV, rangeV;
	public:
		VMinTexels(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		{
			this->texture = &getTexture(frame, drawCall.textureIDs[0]);
			this->minV = drawCall.texCoordAnimPercent;
			this->rangeV = 1.0 - this->minV;
		}

		bool isUsable() const
		{
			return is8Bit(*this->texture);
		}

		void fetchBlock(const RasterizerTriangle &t, const BlockValues &block, uint8_t *outTexels) const
		{
			BlockDoubles u, v;
			getBlockTexCoords(t, block, &u, &v);
			BlockDoubles heldV;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				heldV[k] = std::fma(v[k], this->rangeV, this->minV);
				if (heldV[k] < this->minV)
				{
					heldV[k] = this->minV;
				}
				else if (heldV[k] > 1.0)
				{
					heldV[k] = 1.0;
				}
			}

			sampleWrappedBlock(*this->texture, u, heldV, outTexels);
		}

		uint8_t map(uint8_t texel) const
		{
			return texel;
		}
	};

	// Kind 7: a kept texel replaced through a table of 256 palette indices in the second texture.
	class LookupTexels
	{
	private:
		const SoftwareObjectTexture *texture, *lookup;
	public:
		LookupTexels(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		{
			this->texture = &getTexture(frame, drawCall.textureIDs[0]);
			this->lookup = &getTexture(frame, drawCall.textureIDs[1]);
		}

		// The table is indexed by any 8-bit value, so it needs all 256 entries.
		bool isUsable() const
		{
			return is8Bit(*this->texture) && is8Bit(*this->lookup) && (this->lookup->texelCount >= PALETTE_LOOKUP_TEXELS);
		}

		void fetchBlock(const RasterizerTriangle &t, const BlockValues &block, uint8_t *outTexels) const
		{
			sampleBlockTexCoords(*this->texture, t, block, outTexels);
		}

		uint8_t map(uint8_t texel) const
		{
			return this->lookup->texels8Bit[texel];
		}
	};

	// Raw texels of all four pixels of a block; false when every one is transparent.
	template<typename Texels>
	inline bool fetchBlockTexels(const Texels &texels, const RasterizerTriangle &t, const BlockValues &block, uint8_t *outTexels)
	{
		texels.fetchBlock(t, block, outTexels);
		bool anyOpaque = false;
		for (int k = 0; k < BLOCK_SIZE; k++)
		{
			anyOpaque = anyOpaque || (outTexels[k] != TRANSPARENT_TEXEL);
		}

		return anyOpaque;
	}

	// Kinds 4 to 7: a raw texel of 0 is discarded and writes nothing.
	template<typename Texels>
	class AlphaTestedShader : public WithoutBlockPretest, public ShadesPixels<AlphaTestedShader<Texels>>
	{
	private:
		Texels texels;
		const uint8_t *lightTableTexels;

	public:
		AlphaTestedShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		    : texels(frame, drawCall), lightTableTexels(frame.lightTableTexture->texels8Bit)
		{
		}

		bool isUsable() const
		{
			return this->texels.isUsable();
		}

		template <typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
		                      const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			uint8_t blockTexels[BLOCK_SIZE];
			if (!fetchBlockTexels(this->texels, t, block, blockTexels))
			{
				return false;
			}

			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				passes[k] = passes[k] && (blockTexels[k] != TRANSPARENT_TEXEL);
				if (passes[k])
				{
					const uint8_t texel = this->texels.map(blockTexels[k]);
					outPaletteIndices[k] = lightTexel(this->lightTableTexels, lighting, t, pixels[k], texel);
				}
			}

			return true;
		}
	};

	// Kind 8: texels 1 to 13 re-shade the palette index already stored at the pixel through light-table rows 0
	// to 12 (ghosts); 14 and 15 draw palette indices 158 and 159 at the draw call's light.
	class LightLevelOpacityShader : public WithoutBlockPretest, public ShadesPixels<LightLevelOpacityShader>
	{
	private:
		WrappedTexels texels;
		const SoftwareObjectTexture *lightTable;
	public:
		LightLevelOpacityShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
			: texels(frame, drawCall), lightTable(frame.lightTableTexture) { }

		// The light-level texels name rows up to 12.
		bool isUsable() const
		{
			return this->texels.isUsable() && (this->lightTable != nullptr) && (this->lightTable->height >= LIGHT_LEVEL_TEXEL_COUNT);
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			uint8_t blockTexels[BLOCK_SIZE];
			if (!fetchBlockTexels(this->texels, t, block, blockTexels))
			{
				return false;
			}

			const uint8_t *lightTableTexels = this->lightTable->texels8Bit;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				const uint8_t texel = blockTexels[k];
				passes[k] = passes[k] && (texel != TRANSPARENT_TEXEL);
				if (!passes[k])
				{
					continue;
				}

				const Pixel &pixel = pixels[k];
				if (texel <= LIGHT_LEVEL_TEXEL_COUNT)
				{
					const uint8_t previousPaletteIndex = frame.paletteIndexBuffer[pixel.pixelIndex];
					outPaletteIndices[k] = lightTableTexels[((texel - 1) * this->lightTable->width) + previousPaletteIndex];
				}
				else if (texel == LIGHT_LEVEL_COLOR_TEXEL_0)
				{
					outPaletteIndices[k] = lightTexel(lightTableTexels, lighting, t, pixel, LIGHT_LEVEL_COLOR_INDEX_0);
				}
				else if (texel == LIGHT_LEVEL_COLOR_TEXEL_1)
				{
					outPaletteIndices[k] = lightTexel(lightTableTexels, lighting, t, pixel, LIGHT_LEVEL_COLOR_INDEX_1);
				}
				else
				{
					outPaletteIndices[k] = lightTexel(lightTableTexels, lighting, t, pixel, texel);
				}
			}

			return true;
		}
	};

	// Kind 9: alpha-tested, drawn only over pixels whose stored colour is dark (stars in the sky). A block
	// whose four stored colours are all bright is left before its depth test.
	class BrightnessLimitShader : public ShadesPixels<BrightnessLimitShader>
	{
	private:
		AlphaTestedShader<WrappedTexels> alphaTested;
	public:
		static constexpr bool BLOCK_PRETEST = true;

		BrightnessLimitShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
			: alphaTested(frame, drawCall) { }

		bool isUsable() const
		{
			return this->alphaTested.isUsable();
		}

		bool pretestBlock(const RasterizerFrame &frame, const Pixel *pixels, bool *passes) const
		{
			const uint32_t *paletteColors = frame.paletteTexture->texels32Bit;
			bool anyDark = false;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				const uint32_t previousColor = paletteColors[frame.paletteIndexBuffer[pixels[k].pixelIndex]];
				const bool isDark = (previousColor & BRIGHT_COLOR_BITS) == 0;
				passes[k] = passes[k] && isDark;
				anyDark = anyDark || isDark;
			}

			return anyDark;
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			return this->alphaTested.shadeBlockValues(frame, lighting, t, pixels, block, passes, outPaletteIndices);
		}
	};

	// Kind 10: alpha-tested, also leaving the mirror texels undrawn for the second pass to fill.
	class MirrorFirstPassShader : public WithoutBlockPretest, public ShadesPixels<MirrorFirstPassShader>
	{
	private:
		WrappedTexels texels;
	public:
		MirrorFirstPassShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
			: texels(frame, drawCall) { }

		bool isUsable() const
		{
			return this->texels.isUsable();
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting &lighting, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			uint8_t blockTexels[BLOCK_SIZE];
			this->texels.fetchBlock(t, block, blockTexels);
			bool anyDrawn = false;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				anyDrawn = anyDrawn || ((blockTexels[k] != TRANSPARENT_TEXEL) && (blockTexels[k] != MIRROR_TEXEL));
			}

			if (!anyDrawn)
			{
				return false;
			}

			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				passes[k] = passes[k] && (blockTexels[k] != TRANSPARENT_TEXEL) && (blockTexels[k] != MIRROR_TEXEL);
				if (passes[k])
				{
					outPaletteIndices[k] = lightTexel(frame.lightTableTexture->texels8Bit, lighting, t, pixels[k], blockTexels[k]);
				}
			}

			return true;
		}
	};

	// Kind 11: the mirror texels take, unlit, the palette index in the same column on the row mirrored about
	// the horizon, or the sky's first texel where that row is outside the frame buffer. The mirrored pixel may
	// lie in another tile, so these draw calls get batches of their own that one worker draws. The frame
	// submission leaves them out when the sky can't serve, so the fatal check only meets frames set up
	// elsewhere.
	class MirrorSecondPassShader : public WithoutBlockPretest, public ShadesPixels<MirrorSecondPassShader>
	{
	private:
		const SoftwareObjectTexture *sky; // Before the texture, which is looked up after the sky is checked.
		WrappedTexels texels;
		uint8_t skyTexel;

		static const SoftwareObjectTexture &getCheckedSky(const RasterizerFrame &frame)
		{
			const SoftwareObjectTexture *sky = frame.skyBgTexture;
			if ((sky == nullptr) || (sky->texelCount <= 0))
			{
				DebugCrash("Assertion failed: g_skyBgTexture->texelCount > 0");
			}

			return *sky;
		}
	public:
		MirrorSecondPassShader(const RasterizerFrame &frame, const DrawCallCache &drawCall)
			: sky(&getCheckedSky(frame)), texels(frame, drawCall)
		{
			this->skyTexel = RasterizerFrame::isSkyTextureUsable(this->sky) ? this->sky->texels8Bit[0] : 0;
		}

		bool isUsable() const
		{
			return this->texels.isUsable() && RasterizerFrame::isSkyTextureUsable(this->sky);
		}

		template<typename Lighting>
		bool shadeBlockValues(const RasterizerFrame &frame, const Lighting&, const RasterizerTriangle &t, const Pixel *pixels,
			const BlockValues &block, bool *passes, uint8_t *outPaletteIndices) const
		{
			uint8_t blockTexels[BLOCK_SIZE];
			this->texels.fetchBlock(t, block, blockTexels);
			bool anyMirror = false;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				anyMirror = anyMirror || (blockTexels[k] == MIRROR_TEXEL);
			}

			if (!anyMirror)
			{
				return false;
			}

			const double horizonY = frame.horizonScreenSpaceY;
			for (int k = 0; k < BLOCK_SIZE; k++)
			{
				passes[k] = passes[k] && (blockTexels[k] == MIRROR_TEXEL);
				if (!passes[k])
				{
					continue;
				}

				// Truncation toward zero: a mirrored row between -1 and 0 is row 0. Not-a-number is outside.
				const Pixel &pixel = pixels[k];
				const double mirrorYReal = horizonY + (horizonY - pixel.pixelCenterY);
				const int mirrorX = static_cast<int>(pixel.pixelCenterX);
				const bool isInside = (mirrorYReal > -1.0) && (mirrorYReal < frame.frameBufferHeightReal) && (mirrorX >= 0) &&
					(mirrorX < frame.frameBufferWidth);
				if (isInside)
				{
					const int mirrorY = static_cast<int>(mirrorYReal);
					outPaletteIndices[k] = frame.paletteIndexBuffer[mirrorX + (mirrorY * frame.frameBufferWidth)];
				}
				else
				{
					outPaletteIndices[k] = this->skyTexel;
				}
			}

			return true;
		}
	};

RASTERIZE_MESH_INLINE_END
}

#endif
