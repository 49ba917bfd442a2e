#ifndef RASTERIZE_MESH_H
#define RASTERIZE_MESH_H

#include <cmath>
#include <cstdint>

#include "DrawCallCache.h"
#include "RasterizerBin.h"
#include "RasterizerConstants.h"
#include "RasterizerFrame.h"
#include "RasterizerInputCache.h"
#include "RasterizerInstances.h"
#include "RasterizerTriangle.h"

#include "debug/Debug.h"

// The bin rasterizer: one template whose stages are policies, so that each combination of coverage,
// interpolation, depth, lighting (with its dithering) and fragment shader is its own loop with no per-pixel
// test of the draw call's settings. Instantiations live in RasterizeMesh*.cpp files.
//
// Every formula is evaluated in the order it is written, in doubles and without fused multiply-adds, so that
// buffers are identical on every machine.
namespace RasterizeMesh
{
	// The quantities of one pixel that later stages read.
	struct Pixel
	{
		int x, y;
		int pixelIndex;
		double pixelCenterX, pixelCenterY;
		double weight0, weight1, weight2;
		double depth;
	};

	// A texel column or row from a texture coordinate that wraps. A fraction that rounds up to 1.0 is held at
	// the last texel and a coordinate that is not a number reads texel 0, so every read stays inside.
	inline int getWrappedTexelCoord(double texCoord, int size, double sizeReal)
	{
		const double scaled = (texCoord - std::floor(texCoord)) * sizeReal;
		if (!(scaled >= 0.0))
		{
			return 0;
		}

		return (scaled < sizeReal) ? static_cast<int>(scaled) : (size - 1);
	}

	// trunc(value) held to 0..(count - 1); any double, not a number included, gives a valid index.
	inline int getHeldIndex(double value, int count)
	{
		if (!(value > 0.0))
		{
			return 0;
		}

		const double last = static_cast<double>(count - 1);
		return (value >= last) ? (count - 1) : static_cast<int>(value);
	}

	// Coverage by the three edge functions of the stored triangle; a centre exactly on an edge is inside and
	// a value that is not a number is outside.
	struct EdgeCoverage
	{
		static double getEdge(double perpX, double perpY, double vertexX, double vertexY, double px, double py)
		{
			return (perpX * (px - vertexX)) + (perpY * (py - vertexY));
		}

		static bool isCovered(const RasterizerTriangle &t, double px, double py)
		{
			const double edge0 = getEdge(t.screenSpace01Perp.x, t.screenSpace01Perp.y, t.screenSpace0.x, t.screenSpace0.y, px, py);
			const double edge1 = getEdge(t.screenSpace12Perp.x, t.screenSpace12Perp.y, t.screenSpace1.x, t.screenSpace1.y, px, py);
			const double edge2 = getEdge(t.screenSpace20Perp.x, t.screenSpace20Perp.y, t.screenSpace2.x, t.screenSpace2.y, px, py);
			return (edge0 >= 0.0) && (edge1 >= 0.0) && (edge2 >= 0.0);
		}
	};

	// Finds a row's covered pixels without testing each one. Every rounding step of an edge value (the
	// subtraction, the products, the sum) is monotonic, and so is the pixel centre in x when both frame
	// factors are positive; so along a row each edge value is monotonic as computed, its covered pixels are a
	// prefix or a suffix, and the three together an interval whose ends a few tests locate exactly. That holds
	// only while nothing overflows or becomes not a number, so a triangle or frame outside generous bounds
	// keeps the per-pixel tests.
	class CoverageSpans
	{
	private:
		static constexpr double MAX_COORD = 1.0e100; // Products stay far below the largest double.
		static constexpr double MAX_FRAME_FACTOR = 1.0e9;

		struct Edge
		{
			double perpX, perpY, vertexX, vertexY;
		};

		Edge edges[3];
		double widthReal, widthRealRecip;
		int frameStartX; // Frame-buffer column of local column 0.
		bool usable;

		static bool isBounded(double value, double limit)
		{
			return std::fabs(value) <= limit;
		}

		double getPixelCenterX(int localX) const
		{
			return this->widthReal * (this->widthRealRecip * (static_cast<double>(this->frameStartX + localX) + 0.5));
		}

		bool isEdgeCovered(const Edge &edge, double rowTerm, int localX) const
		{
			const double px = this->getPixelCenterX(localX);
			return ((edge.perpX * (px - edge.vertexX)) + rowTerm) >= 0.0;
		}
	public:
		CoverageSpans(const RasterizerFrame &frame, const RasterizerTriangle &t, int frameStartX)
		{
			this->edges[0] = Edge { t.screenSpace01Perp.x, t.screenSpace01Perp.y, t.screenSpace0.x, t.screenSpace0.y };
			this->edges[1] = Edge { t.screenSpace12Perp.x, t.screenSpace12Perp.y, t.screenSpace1.x, t.screenSpace1.y };
			this->edges[2] = Edge { t.screenSpace20Perp.x, t.screenSpace20Perp.y, t.screenSpace2.x, t.screenSpace2.y };
			this->widthReal = frame.frameBufferWidthReal;
			this->widthRealRecip = frame.frameBufferWidthRealRecip;
			this->frameStartX = frameStartX;

			auto isFrameFactor = [](double value)
			{
				return (value > 0.0) && (value <= MAX_FRAME_FACTOR);
			};

			this->usable = isFrameFactor(frame.frameBufferWidthReal) && isFrameFactor(frame.frameBufferWidthRealRecip) &&
				isFrameFactor(frame.frameBufferHeightReal) && isFrameFactor(frame.frameBufferHeightRealRecip);
			for (const Edge &edge : this->edges)
			{
				this->usable = this->usable && isBounded(edge.perpX, MAX_COORD) && isBounded(edge.perpY, MAX_COORD) &&
					isBounded(edge.vertexX, MAX_COORD) && isBounded(edge.vertexY, MAX_COORD);
			}
		}

		bool isUsable() const
		{
			return this->usable;
		}

		// The covered local columns of the row at pixelCenterY among firstX..lastX: false when there are none,
		// else their first and last.
		bool findRow(double pixelCenterY, int firstX, int lastX, int *outFirstX, int *outLastX) const
		{
			int lo = firstX;
			int hi = lastX;
			for (const Edge &edge : this->edges)
			{
				const double rowTerm = edge.perpY * (pixelCenterY - edge.vertexY);
				if (edge.perpX == 0.0)
				{
					// The same value along the whole row.
					if (!this->isEdgeCovered(edge, rowTerm, lo))
					{
						return false;
					}

					continue;
				}

				// Start next to where the edge crosses the row, then step to the exact end.
				double guessReal = (edge.vertexX - (rowTerm / edge.perpX)) - 0.5 - static_cast<double>(this->frameStartX);
				if (!(guessReal >= static_cast<double>(lo)))
				{
					guessReal = static_cast<double>(lo);
				}
				else if (guessReal > static_cast<double>(hi))
				{
					guessReal = static_cast<double>(hi);
				}

				int x = static_cast<int>(guessReal);
				if (edge.perpX > 0.0)
				{
					// Covered from some column on.
					if (this->isEdgeCovered(edge, rowTerm, x))
					{
						while ((x > lo) && this->isEdgeCovered(edge, rowTerm, x - 1))
						{
							x--;
						}
					}
					else
					{
						do
						{
							x++;
						} while ((x <= hi) && !this->isEdgeCovered(edge, rowTerm, x));

						if (x > hi)
						{
							return false;
						}
					}

					lo = x;
				}
				else
				{
					// Covered up to some column.
					if (this->isEdgeCovered(edge, rowTerm, x))
					{
						while ((x < hi) && this->isEdgeCovered(edge, rowTerm, x + 1))
						{
							x++;
						}
					}
					else
					{
						do
						{
							x--;
						} while ((x >= lo) && !this->isEdgeCovered(edge, rowTerm, x));

						if (x < lo)
						{
							return false;
						}
					}

					hi = x;
				}
			}

			*outFirstX = lo;
			*outLastX = hi;
			return true;
		}
	};

	// Screen-space barycentric weights through one reciprocal of the denominator per triangle.
	class ReciprocalWeights
	{
	private:
		double dot0101, dot2020, negDot0120, invDenominator;
	public:
		explicit ReciprocalWeights(const RasterizerTriangle &t)
		{
			this->dot0101 = (t.screenSpace01.x * t.screenSpace01.x) + (t.screenSpace01.y * t.screenSpace01.y);
			this->dot2020 = (t.screenSpace20.x * t.screenSpace20.x) + (t.screenSpace20.y * t.screenSpace20.y);
			this->negDot0120 = -((t.screenSpace01.x * t.screenSpace20.x) + (t.screenSpace01.y * t.screenSpace20.y));
			this->invDenominator = 1.0 / ((this->dot0101 * this->dot2020) - (this->negDot0120 * this->negDot0120));
		}

		void setWeights(const RasterizerTriangle &t, Pixel &pixel) const
		{
			const double dx = pixel.pixelCenterX - t.screenSpace0.x;
			const double dy = pixel.pixelCenterY - t.screenSpace0.y;
			const double e = (dx * t.screenSpace01.x) + (dy * t.screenSpace01.y);
			const double f = -((dx * t.screenSpace20.x) + (dy * t.screenSpace20.y));
			pixel.weight1 = ((this->dot2020 * e) - (this->negDot0120 * f)) * this->invDenominator;
			pixel.weight2 = ((this->dot0101 * f) - (this->negDot0120 * e)) * this->invDenominator;
			pixel.weight0 = 1.0 - pixel.weight1 - pixel.weight2;
		}
	};

	template<bool Read, bool Write>
	struct DepthPolicy
	{
		static constexpr bool READ = Read;
		static constexpr bool WRITE = Write;
		static constexpr bool COMPUTE = Read || Write;
	};

	// Depth interpolated linearly in screen space.
	inline double getDepth(const RasterizerTriangle &t, const Pixel &pixel)
	{
		return (pixel.weight0 * t.ndc0.z) + (pixel.weight1 * t.ndc1.z) + (pixel.weight2 * t.ndc2.z);
	}

	// Perspective-correct texture coordinates.
	inline void getTexCoords(const RasterizerTriangle &t, const Pixel &pixel, double *outU, double *outV)
	{
		const double recipW = (pixel.weight0 * t.clip0WRecip) + (pixel.weight1 * t.clip1WRecip) + (pixel.weight2 * t.clip2WRecip);
		const double w = 1.0 / recipW;
		*outU = ((pixel.weight0 * t.uv0Perspective.x) + (pixel.weight1 * t.uv1Perspective.x) + (pixel.weight2 * t.uv2Perspective.x)) * w;
		*outV = ((pixel.weight0 * t.uv0Perspective.y) + (pixel.weight1 * t.uv1Perspective.y) + (pixel.weight2 * t.uv2Perspective.y)) * w;
	}

	inline uint8_t sampleWrapped(const SoftwareObjectTexture &texture, double u, double v)
	{
		const int texelX = getWrappedTexelCoord(u, texture.width, texture.widthReal);
		const int texelY = getWrappedTexelCoord(v, texture.height, texture.heightReal);
		return texture.texels8Bit[texelX + (texelY * texture.width)];
	}

	// Dithering of the per-mesh path: one light level for the whole call, so nothing to dither.
	struct NoDithering
	{
	};

	// One light-table row per call from the draw call's mesh light percent.
	template<typename Dithering>
	class MeshLighting
	{
	private:
		int rowOffset;
	public:
		MeshLighting(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		{
			const SoftwareObjectTexture &lightTable = *frame.lightTableTexture;
			const int levelCount = lightTable.height;
			const int level = getHeldIndex(drawCall.meshLightPercent * static_cast<double>(levelCount), levelCount);
			const int lightLevel = (levelCount - 1) - level;
			this->rowOffset = lightLevel * lightTable.width;
		}

		int getLightTableOffset(const RasterizerTriangle&, const Pixel&) const
		{
			return this->rowOffset;
		}
	};

	// A light-table entry: the palette index that the texel shows at the pixel's light level.
	template<typename Lighting>
	inline uint8_t lightTexel(const uint8_t *lightTableTexels, const Lighting &lighting, const RasterizerTriangle &t, const Pixel &pixel,
		uint8_t texel)
	{
		return lightTableTexels[lighting.getLightTableOffset(t, pixel) + texel];
	}

	// Shaders (RasterizeMeshShaders.h) give the loop:
	// - a constructor (frame, draw call) that looks up the textures, run before the entry's triangles are counted;
	// - isUsable(): whether the textures have the sizes and texel format the shader reads;
	// - BLOCK_PRETEST and pretestBlock(): an optional test of a covered block before its depth test, which
	//   may drop pixels and returns false to leave the block;
	// - shadeBlock(): for the pixels still passing, the palette index to write, or the pixel dropped.
	template<typename Coverage, typename Weights, typename Depth, typename Lighting, typename Shader>
	void rasterizeEntry(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		constexpr int UNROLL = RasterizerConstants::TYPICAL_LOOP_UNROLL;
		if ((frame.ditheringMode < 0) || (frame.ditheringMode > 2))
		{
			return;
		}

		const Shader shader(frame, drawCall);
		if (!shader.isUsable() || !RasterizerInstances::hasUsableColorTables(frame.paletteTexture, frame.lightTableTexture))
		{
			return;
		}

		if (entry.triangleIndicesCount < 1)
		{
			return;
		}

		const Lighting lighting(frame, drawCall);
		const uint32_t *paletteColors = frame.paletteTexture->texels32Bit;
		const int frameBufferWidth = frame.frameBufferWidth;
		const int binStartX = binX * inputCache.binWidth;
		const int binStartY = binY * inputCache.binHeight;

		int64_t coverageTests = 0;
		int64_t depthTests = 0;
		int64_t colorWrites = 0;

		for (int i = 0; i < entry.triangleIndicesCount; i++)
		{
			const int slot = entry.triangleIndicesStartIndex + i;
			if ((slot < 0) || (slot >= RasterizerConstants::MAX_FRUSTUM_TRIANGLES))
			{
				DebugCrashFormat("Index '%d' out of bounds.", slot);
			}

			const int startX = bin.binPixelStartX[slot];
			const int endX = bin.binPixelEndX[slot];
			const int startY = bin.binPixelStartY[slot];
			const int endY = bin.binPixelEndY[slot];
			if (startY >= (endY - 3))
			{
				continue;
			}

			const RasterizerTriangle &triangle = inputCache.triangles.get(bin.triangleIndicesToRasterize[slot]);
			const Weights weights(triangle);
			if (startX >= (endX - 3))
			{
				continue;
			}

			// Blocks start at startX every UNROLL pixels while they start before endX - 3; every block counts its
			// UNROLL coverage tests whether or not its pixels are tested one by one.
			const int blockCount = (endX - startX) / UNROLL;
			const int lastX = startX + (blockCount * UNROLL) - 1;
			const CoverageSpans spans(frame, triangle, binStartX);
			const bool useSpans = spans.isUsable();

			for (int rowGroup = startY; rowGroup < (endY - 3); rowGroup += UNROLL)
			{
				for (int row = 0; row < UNROLL; row++)
				{
					const int y = binStartY + rowGroup + row;
					const double pixelCenterY = frame.frameBufferHeightReal * (frame.frameBufferHeightRealRecip * (static_cast<double>(y) + 0.5));
					coverageTests += static_cast<int64_t>(blockCount) * UNROLL;

					int coveredFirstX = startX;
					int coveredLastX = lastX;
					if (useSpans && !spans.findRow(pixelCenterY, startX, lastX, &coveredFirstX, &coveredLastX))
					{
						continue;
					}

					const int firstBlockX = startX + (((coveredFirstX - startX) / UNROLL) * UNROLL);
					for (int blockX = firstBlockX; blockX <= coveredLastX; blockX += UNROLL)
					{
						Pixel pixels[UNROLL];
						bool passes[UNROLL];
						bool anyCovered = false;
						for (int k = 0; k < UNROLL; k++)
						{
							Pixel &pixel = pixels[k];
							const int localX = blockX + k;
							pixel.x = binStartX + localX;
							pixel.y = y;
							pixel.pixelIndex = pixel.x + (y * frameBufferWidth);
							pixel.pixelCenterX = frame.frameBufferWidthReal * (frame.frameBufferWidthRealRecip * (static_cast<double>(pixel.x) + 0.5));
							pixel.pixelCenterY = pixelCenterY;
							if (useSpans)
							{
								passes[k] = (localX >= coveredFirstX) && (localX <= coveredLastX);
							}
							else
							{
								passes[k] = Coverage::isCovered(triangle, pixel.pixelCenterX, pixel.pixelCenterY);
							}

							anyCovered = anyCovered || passes[k];
						}

						if (!anyCovered)
						{
							continue;
						}

						if constexpr (Shader::BLOCK_PRETEST)
						{
							if (!shader.pretestBlock(frame, pixels, passes))
							{
								continue;
							}
						}

						for (int k = 0; k < UNROLL; k++)
						{
							weights.setWeights(triangle, pixels[k]);
							if constexpr (Depth::COMPUTE)
							{
								pixels[k].depth = getDepth(triangle, pixels[k]);
							}
						}

						if constexpr (Depth::READ)
						{
							depthTests += UNROLL;
							bool anyPasses = false;
							for (int k = 0; k < UNROLL; k++)
							{
								passes[k] = passes[k] && (pixels[k].depth < frame.depthBuffer[pixels[k].pixelIndex]);
								anyPasses = anyPasses || passes[k];
							}

							if (!anyPasses)
							{
								continue;
							}
						}

						uint8_t paletteIndices[UNROLL] = {};
						if (!shader.shadeBlock(frame, lighting, triangle, pixels, passes, paletteIndices))
						{
							continue;
						}

						for (int k = 0; k < UNROLL; k++)
						{
							if (!passes[k])
							{
								continue;
							}

							const Pixel &pixel = pixels[k];
							const uint8_t paletteIndex = paletteIndices[k];
							frame.paletteIndexBuffer[pixel.pixelIndex] = paletteIndex;
							frame.colorBuffer[pixel.pixelIndex] = paletteColors[paletteIndex];
							if constexpr (Depth::WRITE)
							{
								frame.depthBuffer[pixel.pixelIndex] = pixel.depth;
							}

							colorWrites++;
						}
					}
				}
			}
		}

		frame.totalCoverageTests += coverageTests;
		frame.totalDepthTests += depthTests;
		frame.totalColorWrites += colorWrites;
	}

	// The four depth variants of one lighting and shader combination, chosen once per call.
	template<typename Lighting, typename Shader>
	void rasterizeDepthToggles(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		if (drawCall.enableDepthRead)
		{
			if (drawCall.enableDepthWrite)
			{
				rasterizeEntry<EdgeCoverage, ReciprocalWeights, DepthPolicy<true, true>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
			}
			else
			{
				rasterizeEntry<EdgeCoverage, ReciprocalWeights, DepthPolicy<true, false>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
			}
		}
		else if (drawCall.enableDepthWrite)
		{
			rasterizeEntry<EdgeCoverage, ReciprocalWeights, DepthPolicy<false, true>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		}
		else
		{
			rasterizeEntry<EdgeCoverage, ReciprocalWeights, DepthPolicy<false, false>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		}
	}
}

#endif
