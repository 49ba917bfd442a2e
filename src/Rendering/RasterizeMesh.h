#ifndef RASTERIZE_MESH_H
#define RASTERIZE_MESH_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "DrawCallCache.h"
#include "RasterizerBin.h"
#include "RasterizerConstants.h"
#include "RasterizerCounters.h"
#include "RasterizerFrame.h"
#include "RasterizerInputCache.h"
#include "RasterizerInstances.h"
#include "RasterizerTriangle.h"

#include "debug/Debug.h"

// Every function the walk calls is inlined into it where its body is visible (out-of-line ones stay calls), so
// that each combination compiles to one function, built once for the baseline and once for AVX2.
#if defined(__clang__)
#define RASTERIZE_MESH_INLINE_BEGIN _Pragma("clang attribute push(__attribute__((always_inline)), apply_to = function)")
#define RASTERIZE_MESH_INLINE_END _Pragma("clang attribute pop")
#else
#define RASTERIZE_MESH_INLINE_BEGIN
#define RASTERIZE_MESH_INLINE_END
#endif

// The bin rasterizer: one template whose stages are policies, so that each combination of coverage,
// interpolation, depth, lighting (with its dithering) and fragment shader is its own loop with no per-pixel
// test of the draw call's settings. Instantiations live in RasterizeMesh*.cpp files.
//
// Every formula is evaluated in the order it is written, in doubles and without fused multiply-adds, so that
// buffers are identical on every machine.
namespace RasterizeMesh
{
RASTERIZE_MESH_INLINE_BEGIN

	// The quantities of one pixel that later stages read.
	struct Pixel
	{
		int x, y;
		int pixelIndex;
		double pixelCenterX, pixelCenterY;
		double weight0, weight1, weight2;
		double depth;
		double w; // Clip-space w, interpolated once for texturing and lighting.
	};

	// Four doubles, lane k for pixel k of a block. Arithmetic on them (a scalar operand stands for four copies)
	// is the scalar arithmetic lane by lane, so the results are the same bits; it takes one AVX register where
	// the build has them and two SSE2 ones otherwise. Passed by reference: by value their ABI differs between
	// the two builds.
	using BlockDoubles = double __attribute__((vector_size(4 * sizeof(double))));
	using BlockInts = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
	static_assert(RasterizerConstants::TYPICAL_LOOP_UNROLL == 4);

	// Lane k from values[k].
	inline void loadBlock(const double *values, BlockDoubles &out)
	{
		out = BlockDoubles { values[0], values[1], values[2], values[3] };
	}

	// A block's interpolated values, computed for its four pixels at once.
	struct BlockValues
	{
		BlockDoubles weight0, weight1, weight2;
		BlockDoubles depth;
		BlockDoubles w;
	};

	// The depth bound of a block whose depths are all the given ones, as RasterizerFrame::updateDepthBound finds
	// it after they are written.
	inline double getDepthBound(const BlockDoubles &depths)
	{
		double bound = -std::numeric_limits<double>::infinity();
		for (int k = 0; k < 4; k++)
		{
			bound = (depths[k] > bound) ? depths[k] : bound;
		}

		return bound;
	}

	// A block's values from its pixels' own.
	inline void loadPixelValues(const Pixel *pixels, BlockValues &block)
	{
		for (int k = 0; k < 4; k++)
		{
			block.weight0[k] = pixels[k].weight0;
			block.weight1[k] = pixels[k].weight1;
			block.weight2[k] = pixels[k].weight2;
			block.depth[k] = pixels[k].depth;
			block.w[k] = pixels[k].w;
		}
	}

	// A texel column or row from a texture coordinate that wraps. A fraction that rounds up to 1.0 is held at
	// the last texel and a coordinate that is not a number reads texel 0, so every read stays inside.
	inline int getWrappedTexelCoordOfScaled(double scaled, int size, double sizeReal)
	{
		if (!(scaled >= 0.0))
		{
			return 0;
		}

		return (scaled < sizeReal) ? static_cast<int>(scaled) : (size - 1);
	}

	inline int getWrappedTexelCoord(double texCoord, int size, double sizeReal)
	{
		return getWrappedTexelCoordOfScaled((texCoord - std::floor(texCoord)) * sizeReal, size, sizeReal);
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
		static bool isCovered(const RasterizerTriangle &t, double px, double py)
		{
			const double edge0 = (t.screenSpace01Perp.x * (px - t.screenSpace0.x)) + (t.screenSpace01Perp.y * (py - t.screenSpace0.y));
			const double edge1 = (t.screenSpace12Perp.x * (px - t.screenSpace1.x)) + (t.screenSpace12Perp.y * (py - t.screenSpace1.y));
			const double edge2 = (t.screenSpace20Perp.x * (px - t.screenSpace2.x)) + (t.screenSpace20Perp.y * (py - t.screenSpace2.y));
			return (edge0 >= 0.0) && (edge1 >= 0.0) && (edge2 >= 0.0);
		}
	};

	// A triangle's per-column terms over the columns its rows visit, so that a row's coverage and weights cost
	// a few additions per pixel: each edge value and each weight dot product is a column term plus a row term,
	// the same two products added as when the whole expression is written out, so results are unchanged.
	//
	// It also finds a row's covered pixels without testing each one. Every rounding step of an edge value (the
	// subtraction, the products, the sum) is monotonic, and so is the pixel centre in x when both frame
	// factors are positive; so along a row each edge value is monotonic as computed, its covered pixels are a
	// prefix or a suffix, and the three together an interval whose ends a few tests locate exactly. That holds
	// only while nothing overflows or becomes not a number, so a triangle or frame outside generous bounds,
	// or a row longer than the tables, keeps the per-pixel tests.
	class TriangleColumns
	{
	public:
		static constexpr int MAX_COLUMNS = 512; // The widest bin.
	private:
		static constexpr double MAX_COORD = 1.0e100; // Products stay far below the largest double.
		static constexpr double MAX_FRAME_FACTOR = 1.0e9;

		struct Edge
		{
			double perpX, perpY, vertexX, vertexY;
			double perpXRecip; // Only for guessing where the edge crosses a row.
		};

		Edge edges[3];
		double edgeTerms[3][MAX_COLUMNS];
		double pixelCentersX[MAX_COLUMNS];
		double weightTerms01[MAX_COLUMNS], weightTerms20[MAX_COLUMNS]; // dx times screenSpace01.x and screenSpace20.x.
		int firstX; // Local column of index 0.
		int lastX;
		int frameStartX; // Frame-buffer column of local column 0.
		int searchedEdges[3]; // The edges that the row search visits, in order.
		int searchedEdgeCount;

		static bool isBounded(double value, double limit)
		{
			return std::fabs(value) <= limit;
		}

		static bool isFrameFactor(double value)
		{
			return (value > 0.0) && (value <= MAX_FRAME_FACTOR);
		}

		bool isEdgeCovered(int edgeIndex, double rowTerm, int localX) const
		{
			return (this->edgeTerms[edgeIndex][localX - this->firstX] + rowTerm) >= 0.0;
		}
	public:
		// Fills the tables for local columns firstX..lastX; false if the triangle needs the per-pixel tests.
		bool init(const RasterizerFrame &frame, const RasterizerTriangle &t, int frameStartX, int firstX, int lastX)
		{
			const int count = lastX - firstX + 1;
			if ((count < 1) || (count > MAX_COLUMNS))
			{
				return false;
			}

			this->edges[0] = Edge { t.screenSpace01Perp.x, t.screenSpace01Perp.y, t.screenSpace0.x, t.screenSpace0.y, 0.0 };
			this->edges[1] = Edge { t.screenSpace12Perp.x, t.screenSpace12Perp.y, t.screenSpace1.x, t.screenSpace1.y, 0.0 };
			this->edges[2] = Edge { t.screenSpace20Perp.x, t.screenSpace20Perp.y, t.screenSpace2.x, t.screenSpace2.y, 0.0 };
			bool usable = isFrameFactor(frame.frameBufferWidthReal) && isFrameFactor(frame.frameBufferWidthRealRecip) &&
				isFrameFactor(frame.frameBufferHeightReal) && isFrameFactor(frame.frameBufferHeightRealRecip);
			for (Edge &edge : this->edges)
			{
				usable = usable && isBounded(edge.perpX, MAX_COORD) && isBounded(edge.perpY, MAX_COORD) &&
					isBounded(edge.vertexX, MAX_COORD) && isBounded(edge.vertexY, MAX_COORD);
				edge.perpXRecip = (edge.perpX != 0.0) ? (1.0 / edge.perpX) : 0.0;
			}

			if (!usable)
			{
				return false;
			}

			this->firstX = firstX;
			this->lastX = lastX;
			this->frameStartX = frameStartX;
			this->searchedEdgeCount = 3;
			for (int e = 0; e < 3; e++)
			{
				this->searchedEdges[e] = e;
			}

			for (int i = 0; i < count; i++)
			{
				const double px = frame.frameBufferWidthReal * (frame.frameBufferWidthRealRecip * (static_cast<double>(frameStartX + firstX + i) + 0.5));
				this->pixelCentersX[i] = px;
				for (int e = 0; e < 3; e++)
				{
					this->edgeTerms[e][i] = this->edges[e].perpX * (px - this->edges[e].vertexX);
				}

				const double dx = px - t.screenSpace0.x;
				this->weightTerms01[i] = dx * t.screenSpace01.x;
				this->weightTerms20[i] = dx * t.screenSpace20.x;
			}

			return true;
		}

		// Leaves out of the row search the edges that cover every table column of the rows from topCenterY to
		// bottomCenterY. An edge value as computed is monotonic along a column too (the row term is monotonic in
		// the pixel centre), so an edge that covers the four corners covers everything between; leaving it out
		// of the search doesn't move a row's ends.
		void setRows(double topCenterY, double bottomCenterY)
		{
			this->searchedEdgeCount = 0;
			for (int e = 0; e < 3; e++)
			{
				const Edge &edge = this->edges[e];
				const double topTerm = edge.perpY * (topCenterY - edge.vertexY);
				const double bottomTerm = edge.perpY * (bottomCenterY - edge.vertexY);
				const bool coversAll = this->isEdgeCovered(e, topTerm, this->firstX) && this->isEdgeCovered(e, topTerm, this->lastX) &&
					this->isEdgeCovered(e, bottomTerm, this->firstX) && this->isEdgeCovered(e, bottomTerm, this->lastX);
				if (!coversAll)
				{
					this->searchedEdges[this->searchedEdgeCount] = e;
					this->searchedEdgeCount++;
				}
			}
		}

		double getPixelCenterX(int localX) const
		{
			return this->pixelCentersX[localX - this->firstX];
		}

		// dx times screenSpace01.x (or screenSpace20.x) from local column localX on.
		const double *getWeightTerms01(int localX) const
		{
			return this->weightTerms01 + (localX - this->firstX);
		}

		const double *getWeightTerms20(int localX) const
		{
			return this->weightTerms20 + (localX - this->firstX);
		}

		// The covered local columns of the row at pixelCenterY among firstX..lastX: false when there are none,
		// else their first and last.
		bool findRow(double pixelCenterY, int firstX, int lastX, int *outFirstX, int *outLastX) const
		{
			int lo = firstX;
			int hi = lastX;
			for (int i = 0; i < this->searchedEdgeCount; i++)
			{
				const int e = this->searchedEdges[i];
				const Edge &edge = this->edges[e];
				const double rowTerm = edge.perpY * (pixelCenterY - edge.vertexY);
				if (edge.perpX == 0.0)
				{
					// The same value along the whole row.
					if (!this->isEdgeCovered(e, rowTerm, lo))
					{
						return false;
					}

					continue;
				}

				// Start next to where the edge crosses the row, then step to the exact end.
				double guessReal = (edge.vertexX - (rowTerm * edge.perpXRecip)) - 0.5 - static_cast<double>(this->frameStartX);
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
					if (this->isEdgeCovered(e, rowTerm, x))
					{
						while ((x > lo) && this->isEdgeCovered(e, rowTerm, x - 1))
						{
							x--;
						}
					}
					else
					{
						do
						{
							x++;
						} while ((x <= hi) && !this->isEdgeCovered(e, rowTerm, x));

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
					if (this->isEdgeCovered(e, rowTerm, x))
					{
						while ((x < hi) && this->isEdgeCovered(e, rowTerm, x + 1))
						{
							x++;
						}
					}
					else
					{
						do
						{
							x--;
						} while ((x >= lo) && !this->isEdgeCovered(e, rowTerm, x));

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
			double e, f;
			getEF(t, pixel.pixelCenterX, pixel.pixelCenterY, &e, &f);
			this->setWeights(e, f, pixel);
		}

		// e = d . screenSpace01 and f = -(d . screenSpace20), d the pixel centre less screenSpace0.
		static void getEF(const RasterizerTriangle &t, double pixelCenterX, double pixelCenterY, double *outE, double *outF)
		{
			const double dx = pixelCenterX - t.screenSpace0.x;
			const double dy = pixelCenterY - t.screenSpace0.y;
			*outE = (dx * t.screenSpace01.x) + (dy * t.screenSpace01.y);
			*outF = -((dx * t.screenSpace20.x) + (dy * t.screenSpace20.y));
		}

		// From e = d . screenSpace01 and f = -(d . screenSpace20), d the pixel centre less screenSpace0.
		void setWeights(double e, double f, Pixel &pixel) const
		{
			pixel.weight1 = ((this->dot2020 * e) - (this->negDot0120 * f)) * this->invDenominator;
			pixel.weight2 = ((this->dot0101 * f) - (this->negDot0120 * e)) * this->invDenominator;
			pixel.weight0 = 1.0 - pixel.weight1 - pixel.weight2;
		}

		// The same for a block's four pixels at once; depth as getDepth when asked.
		template<bool WithDepth>
		void setBlockWeights(const RasterizerTriangle &t, const BlockDoubles &e, const BlockDoubles &f, BlockValues &block) const
		{
			block.weight1 = ((this->dot2020 * e) - (this->negDot0120 * f)) * this->invDenominator;
			block.weight2 = ((this->dot0101 * f) - (this->negDot0120 * e)) * this->invDenominator;
			block.weight0 = 1.0 - block.weight1 - block.weight2;
			if constexpr (WithDepth)
			{
				block.depth = (block.weight0 * t.ndc0.z) + (block.weight1 * t.ndc1.z) + (block.weight2 * t.ndc2.z);
			}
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

	// The clip-space w of a pixel, from its 1 / w interpolated in screen space.
	inline void setW(const RasterizerTriangle &t, Pixel &pixel)
	{
		pixel.w = 1.0 / ((pixel.weight0 * t.clip0WRecip) + (pixel.weight1 * t.clip1WRecip) + (pixel.weight2 * t.clip2WRecip));
	}

	// The same for a block's four pixels at once.
	inline void setBlockW(const RasterizerTriangle &t, BlockValues &block)
	{
		const BlockDoubles recipW = (block.weight0 * t.clip0WRecip) + (block.weight1 * t.clip1WRecip) +
			(block.weight2 * t.clip2WRecip);
		block.w = 1.0 / recipW;
	}

	// Perspective-correct texture coordinates.
	inline void getTexCoords(const RasterizerTriangle &t, const Pixel &pixel, double *outU, double *outV)
	{
		*outU = ((pixel.weight0 * t.uv0Perspective.x) + (pixel.weight1 * t.uv1Perspective.x) + (pixel.weight2 * t.uv2Perspective.x)) * pixel.w;
		*outV = ((pixel.weight0 * t.uv0Perspective.y) + (pixel.weight1 * t.uv1Perspective.y) + (pixel.weight2 * t.uv2Perspective.y)) * pixel.w;
	}

	// The same for a block's four pixels at once.
	inline void getBlockTexCoords(const RasterizerTriangle &t, const BlockValues &block, BlockDoubles *outU, BlockDoubles *outV)
	{
		*outU = ((block.weight0 * t.uv0Perspective.x) + (block.weight1 * t.uv1Perspective.x) +
			(block.weight2 * t.uv2Perspective.x)) * block.w;
		*outV = ((block.weight0 * t.uv0Perspective.y) + (block.weight1 * t.uv1Perspective.y) +
			(block.weight2 * t.uv2Perspective.y)) * block.w;
	}

	// getWrappedTexelCoord of each lane.
	inline void getWrappedTexelCoords(const BlockDoubles &texCoords, int size, double sizeReal, int *outCoords)
	{
#if defined(__clang__)
		const BlockDoubles floors = __builtin_elementwise_floor(texCoords);
#else
		const BlockDoubles floors = { std::floor(texCoords[0]), std::floor(texCoords[1]), std::floor(texCoords[2]), std::floor(texCoords[3]) };
#endif
		const BlockDoubles scaled = (texCoords - floors) * sizeReal;

		// getWrappedTexelCoordOfScaled without branches: every lane converted is inside 0..sizeReal.
		const BlockDoubles held = (scaled >= 0.0) ? scaled : 0.0;
		const auto isInside = held < sizeReal;
		const BlockInts truncated = __builtin_convertvector(isInside ? held : 0.0, BlockInts);
		const BlockInts coords = (__builtin_convertvector(isInside, BlockInts) != 0) ? truncated : (size - 1);
		std::memcpy(outCoords, &coords, sizeof(coords));
	}

	inline uint8_t sampleWrapped(const SoftwareObjectTexture &texture, double u, double v)
	{
		const int texelX = getWrappedTexelCoord(u, texture.width, texture.widthReal);
		const int texelY = getWrappedTexelCoord(v, texture.height, texture.heightReal);
		return texture.texels8Bit[texelX + (texelY * texture.width)];
	}

	// Dithering that leaves every pixel at its light-table row; the per-mesh path, with one light level for the
	// whole call, never dithers. Dithering policies give a light percent's mask index (-1 for none) and
	// whether that mask darkens the pixel at a frame-buffer position.
	struct NoDithering
	{
		NoDithering() = default;
		explicit NoDithering(const SoftwareObjectTexture*) { }

		int getMaskIndex(double, double) const
		{
			return -1;
		}

		bool isDarker(int, int, int) const
		{
			return false;
		}
	};

	// One light-table row per call from the draw call's mesh light percent.
	template<typename Dithering>
	class MeshLighting
	{
	private:
		int rowOffset;
	public:
		static constexpr bool READS_PIXEL_POINT = false;

		MeshLighting(const RasterizerFrame &frame, const DrawCallCache &drawCall)
		{
			const SoftwareObjectTexture &lightTable = *frame.lightTableTexture;
			const int levelCount = lightTable.height;
			const int level = getHeldIndex(drawCall.meshLightPercent * static_cast<double>(levelCount), levelCount);
			const int lightLevel = (levelCount - 1) - level;
			this->rowOffset = lightLevel * lightTable.width;
		}

		// Lighting changes only per call.
		const MeshLighting &beginBlock(const Pixel*) const
		{
			return *this;
		}

		const MeshLighting &beginBlock(const Pixel*, const BlockValues&) const
		{
			return *this;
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

	// Whether a shader samples texels at texture coordinates, which need each pixel's w.
	template<typename Shader>
	constexpr bool readsTexCoords()
	{
		if constexpr (requires { Shader::READS_TEX_COORDS; })
		{
			return Shader::READS_TEX_COORDS;
		}
		else
		{
			return true;
		}
	}

	// Lighting policies give the loop READS_PIXEL_POINT (whether it reads each pixel's depth and w, to rebuild
	// the point that the pixel shows), a constructor (frame, draw call) run once per call, and beginBlock(),
	// the lighting of a block's pixels from their values with their light-table row offsets
	// (getLightTableOffset()).
	//
	// Shaders (RasterizeMeshShaders.h) give the loop:
	// - a constructor (frame, draw call) that looks up the textures, run before the entry's triangles are counted;
	// - isUsable(): whether the textures have the sizes and texel format the shader reads;
	// - BLOCK_PRETEST and pretestBlock(): an optional test of a covered block before its depth test, which
	//   may drop pixels and returns false to leave the block;
	// - shadeBlockValues(): for the pixels still passing, the palette index to write, or the pixel dropped, from
	//   the block's values (the pixels give positions only: their own values aren't set);
	// - optionally READS_TEX_COORDS = false when none of its texels is sampled at texture coordinates.
	template<typename Coverage, typename Weights, typename Depth, typename Lighting, typename Shader>
	RasterizerCounters rasterizeEntry(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		constexpr int UNROLL = RasterizerConstants::TYPICAL_LOOP_UNROLL;
		constexpr bool WITH_DEPTH = Depth::COMPUTE || Lighting::READS_PIXEL_POINT;
		constexpr bool WITH_W = readsTexCoords<Shader>() || Lighting::READS_PIXEL_POINT;
		if ((frame.ditheringMode < 0) || (frame.ditheringMode > 2))
		{
			return {};
		}

		const Shader shader(frame, drawCall);
		if (!shader.isUsable() || !RasterizerInstances::hasUsableColorTables(frame.paletteTexture, frame.lightTableTexture))
		{
			return {};
		}

		if (entry.triangleIndicesCount < 1)
		{
			return {};
		}

		const Lighting lighting(frame, drawCall);
		const uint32_t *paletteColors = frame.paletteTexture->texels32Bit;
		const int frameBufferWidth = frame.frameBufferWidth;
		const int binStartX = binX * inputCache.binWidth;
		const int binStartY = binY * inputCache.binHeight;

		int64_t coverageTests = 0;
		int64_t depthTests = 0;
		int64_t depthTestsRun = 0;
		int64_t colorWrites = 0;

		// A block whose depth bound is no farther than the triangle's nearest possible depth fails all its depth
		// tests, which are counted as if run. A shader's pretest decides first whether they are, so its blocks
		// are always tested. Every depth write keeps the bounds.
		constexpr bool SKIPS_HIDDEN_BLOCKS = Depth::READ && !Shader::BLOCK_PRETEST;
		double *const depthBounds = frame.hasDepthBounds ? frame.depthBounds.begin() : nullptr;
		const bool writesDepthBounds = Depth::WRITE && (depthBounds != nullptr);
		const size_t depthBoundsPerRow = static_cast<size_t>(frame.depthBoundsPerRow);

		// The buffers, read once: every palette index written may alias any field as far as the compiler knows.
		uint8_t *const paletteIndexBuffer = frame.paletteIndexBuffer;
		uint32_t *const colorBuffer = frame.colorBuffer;
		double *const depthBuffer = frame.depthBuffer;
		// Frame-buffer columns are never negative: shifts rather than signed divisions.
		auto getDepthBoundIndex = [depthBoundsPerRow](int frameX, int y)
		{
			const size_t blockX = static_cast<size_t>(static_cast<unsigned int>(frameX)) / UNROLL;
			return blockX + (static_cast<size_t>(y) * depthBoundsPerRow);
		};

		auto skipsHiddenBlock = [&](double depthLowerBound, int frameX, int y)
		{
			if constexpr (SKIPS_HIDDEN_BLOCKS)
			{
				if ((depthBounds != nullptr) && (depthBounds[getDepthBoundIndex(frameX, y)] <= depthLowerBound))
				{
					depthTests += UNROLL;
					return true;
				}
			}

			return false;
		};

		// Shading and the writes of a block whose pixels passing coverage and depth are known. Inlined into a
		// caller whose passes are all true, its per-pixel tests fold away.
		auto finishBlock = [&](const RasterizerTriangle &triangle, Pixel *pixels, bool *passes, BlockValues &block)
		{
			const int firstPixelIndex = pixels[0].pixelIndex;
			if constexpr (WITH_W)
			{
				setBlockW(triangle, block);
			}

			decltype(auto) blockLighting = lighting.beginBlock(pixels, block);
			uint8_t paletteIndices[UNROLL] = {};
			if (!shader.shadeBlockValues(frame, blockLighting, triangle, pixels, block, passes, paletteIndices))
			{
				return;
			}

			// All four written: whole-block stores, and the depth bound from the written depths.
			if (passes[0] && passes[1] && passes[2] && passes[3])
			{
				uint32_t colors[UNROLL];
				for (int k = 0; k < UNROLL; k++)
				{
					colors[k] = paletteColors[paletteIndices[k]];
				}

				std::memcpy(paletteIndexBuffer + firstPixelIndex, paletteIndices, sizeof(paletteIndices));
				std::memcpy(colorBuffer + firstPixelIndex, colors, sizeof(colors));
				colorWrites += UNROLL;
				if constexpr (Depth::WRITE)
				{
					std::memcpy(depthBuffer + firstPixelIndex, &block.depth, sizeof(block.depth));
					if (writesDepthBounds)
					{
						depthBounds[getDepthBoundIndex(pixels[0].x, pixels[0].y)] = getDepthBound(block.depth);
					}
				}

				return;
			}

			bool anyWritten = false;
			for (int k = 0; k < UNROLL; k++)
			{
				if (!passes[k])
				{
					continue;
				}

				const int pixelIndex = pixels[k].pixelIndex;
				const uint8_t paletteIndex = paletteIndices[k];
				paletteIndexBuffer[pixelIndex] = paletteIndex;
				colorBuffer[pixelIndex] = paletteColors[paletteIndex];
				if constexpr (Depth::WRITE)
				{
					depthBuffer[pixelIndex] = block.depth[k];
				}

				anyWritten = true;
				colorWrites++;
			}

			if (writesDepthBounds && anyWritten)
			{
				frame.updateDepthBound(pixels[0].x, pixels[0].y);
			}
		};

		// Everything after coverage for one block: the shader's pretest, weights and depth from the block's e and f
		// (see ReciprocalWeights::setWeights), the depth test, w, shading and the writes. The block's values are
		// computed four pixels at once, and the later stages read them there. IS_COVERED says that every pixel
		// passed coverage (passes all true), so that a block that also passes its depth test whole takes the
		// path without per-pixel tests.
		auto drawBlock = [&]<bool IS_COVERED>(const RasterizerTriangle &triangle, const Weights &weights, Pixel *pixels, bool *passes,
		                                      std::bool_constant<IS_COVERED>, auto &&getBlockEF)
		{
			if constexpr (Shader::BLOCK_PRETEST)
			{
				if (!shader.pretestBlock(frame, pixels, passes))
				{
					return;
				}
			}

			BlockValues block;
			BlockDoubles e, f;
			getBlockEF(&e, &f);
			weights.template setBlockWeights<WITH_DEPTH>(triangle, e, f, block);

			// A block's pixels are consecutive in its row.
			if constexpr (Depth::READ)
			{
				depthTests += UNROLL;
				depthTestsRun += UNROLL;
				BlockDoubles stored;
				std::memcpy(&stored, depthBuffer + pixels[0].pixelIndex, sizeof(stored));
				const auto isNearer = block.depth < stored;
				if constexpr (IS_COVERED && !Shader::BLOCK_PRETEST)
				{
#if defined(__clang__)
					const bool allNearer = __builtin_reduce_and(isNearer) != 0;
#else
					const bool allNearer = (isNearer[0] & isNearer[1] & isNearer[2] & isNearer[3]) != 0;
#endif
					if (allNearer)
					{
						bool allPass[UNROLL] = { true, true, true, true };
						finishBlock(triangle, pixels, allPass, block);
						return;
					}
				}

				bool anyPasses = false;
				for (int k = 0; k < UNROLL; k++)
				{
					passes[k] = passes[k] && (isNearer[k] != 0);
					anyPasses = anyPasses || passes[k];
				}

				if (!anyPasses)
				{
					return;
				}

				finishBlock(triangle, pixels, passes, block);
			}
			else
			{
				finishBlock(triangle, pixels, passes, block);
			}
		};

		auto getPixelCenterY = [&frame](int y)
		{
			return frame.frameBufferHeightReal * (frame.frameBufferHeightRealRecip * (static_cast<double>(y) + 0.5));
		};

		TriangleColumns columns;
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
			const double depthLowerBound = triangle.depthLowerBound; // Read once: each block's writes may alias it.
			if (startX >= (endX - 3))
			{
				continue;
			}

			// Blocks start at startX every UNROLL pixels while they start before endX - 3; every block counts its
			// UNROLL coverage tests whether or not its pixels are tested one by one.
			const int blockCount = (endX - startX) / UNROLL;
			const int lastX = startX + (blockCount * UNROLL) - 1;
			const bool useColumns = columns.init(frame, triangle, binStartX, startX, lastX);
			if (useColumns)
			{
				const int lastY = startY + (((endY - startY) / UNROLL) * UNROLL) - 1;
				columns.setRows(getPixelCenterY(binStartY + startY), getPixelCenterY(binStartY + lastY));
			}

			for (int rowGroup = startY; rowGroup < (endY - 3); rowGroup += UNROLL)
			{
				for (int row = 0; row < UNROLL; row++)
				{
					const int y = binStartY + rowGroup + row;
					const double pixelCenterY = getPixelCenterY(y);
					coverageTests += static_cast<int64_t>(blockCount) * UNROLL;

					if (useColumns)
					{
						int coveredFirstX, coveredLastX;
						if (!columns.findRow(pixelCenterY, startX, lastX, &coveredFirstX, &coveredLastX))
						{
							continue;
						}

						const double dy = pixelCenterY - triangle.screenSpace0.y;
						const double rowTerm01 = dy * triangle.screenSpace01.y;
						const double rowTerm20 = dy * triangle.screenSpace20.y;

						// Every block from the one holding the first covered pixel to the one holding the last has
						// a covered pixel.
						const int firstBlockX = startX + (((coveredFirstX - startX) / UNROLL) * UNROLL);

						// Blocks inside the covered run (most of a large triangle's) get a loop of their own in which
						// every pixel passes coverage without a test.
						auto drawColumnsBlock = [&](int blockX, auto isWhollyCovered)
						{
							Pixel pixels[UNROLL];
							bool passes[UNROLL];
							for (int k = 0; k < UNROLL; k++)
							{
								Pixel &pixel = pixels[k];
								const int localX = blockX + k;
								pixel.x = binStartX + localX;
								pixel.y = y;
								pixel.pixelIndex = pixel.x + (y * frameBufferWidth);
								pixel.pixelCenterX = columns.getPixelCenterX(localX);
								pixel.pixelCenterY = pixelCenterY;
								if constexpr (decltype(isWhollyCovered)::value)
								{
									passes[k] = true;
								}
								else
								{
									passes[k] = (localX >= coveredFirstX) && (localX <= coveredLastX);
								}
							}

							auto getBlockEF = [&](BlockDoubles *outE, BlockDoubles *outF)
							{
								BlockDoubles terms01, terms20;
								loadBlock(columns.getWeightTerms01(blockX), terms01);
								loadBlock(columns.getWeightTerms20(blockX), terms20);
								*outE = terms01 + rowTerm01;
								*outF = -(terms20 + rowTerm20);
							};

							drawBlock(triangle, weights, pixels, passes, isWhollyCovered, getBlockEF);
						};

						// The blocks wholly inside the run lie between a partial one at each end (either may be missing).
						const int wholeFirstX = startX + ((((coveredFirstX - startX) + (UNROLL - 1)) / UNROLL) * UNROLL);
						const int wholeEndX = startX + ((((coveredLastX + 1) - startX) / UNROLL) * UNROLL);
						auto drawPartialBlock = [&](int blockX)
						{
							if (!skipsHiddenBlock(depthLowerBound, binStartX + blockX, y))
							{
								drawColumnsBlock(blockX, std::false_type());
							}
						};

						if (firstBlockX < wholeFirstX)
						{
							drawPartialBlock(firstBlockX);
						}

						for (int blockX = wholeFirstX; blockX < wholeEndX; blockX += UNROLL)
						{
							if (!skipsHiddenBlock(depthLowerBound, binStartX + blockX, y))
							{
								drawColumnsBlock(blockX, std::true_type());
							}
						}

						if ((wholeEndX <= coveredLastX) && (wholeEndX >= wholeFirstX))
						{
							drawPartialBlock(wholeEndX);
						}

						continue;
					}

					for (int blockX = startX; blockX <= lastX; blockX += UNROLL)
					{
						Pixel pixels[UNROLL];
						bool passes[UNROLL];
						bool anyCovered = false;
						for (int k = 0; k < UNROLL; k++)
						{
							Pixel &pixel = pixels[k];
							pixel.x = binStartX + blockX + k;
							pixel.y = y;
							pixel.pixelIndex = pixel.x + (y * frameBufferWidth);
							pixel.pixelCenterX = frame.frameBufferWidthReal * (frame.frameBufferWidthRealRecip * (static_cast<double>(pixel.x) + 0.5));
							pixel.pixelCenterY = pixelCenterY;
							passes[k] = Coverage::isCovered(triangle, pixel.pixelCenterX, pixel.pixelCenterY);
							anyCovered = anyCovered || passes[k];
						}

						if (!anyCovered)
						{
							continue;
						}

						if (skipsHiddenBlock(depthLowerBound, binStartX + blockX, y))
						{
							continue;
						}

						auto getBlockEF = [&](BlockDoubles *outE, BlockDoubles *outF)
						{
							double e[UNROLL], f[UNROLL];
							for (int k = 0; k < UNROLL; k++)
							{
								Weights::getEF(triangle, pixels[k].pixelCenterX, pixels[k].pixelCenterY, &e[k], &f[k]);
							}

							loadBlock(e, *outE);
							loadBlock(f, *outF);
						};

						drawBlock(triangle, weights, pixels, passes, std::false_type(), getBlockEF);
					}
				}
			}
		}

		return { coverageTests, depthTests, depthTestsRun, colorWrites };
	}

RASTERIZE_MESH_INLINE_END

	// One combination's walk for the baseline and for AVX2, whichever the processor has. The build never
	// contracts to fused multiply-adds, so both give the same bits.
	template<typename Depth, typename Lighting, typename Shader>
	RasterizerCounters rasterizeEntryBaseline(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		return rasterizeEntry<EdgeCoverage, ReciprocalWeights, Depth, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
	}

#if defined(__x86_64__) || defined(__i386__)
	template<typename Depth, typename Lighting, typename Shader>
	__attribute__((target("avx2"))) RasterizerCounters rasterizeEntryAvx2(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		return rasterizeEntry<EdgeCoverage, ReciprocalWeights, Depth, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
	}
#endif

	template<typename Depth, typename Lighting, typename Shader>
	RasterizerCounters rasterizeDepthVariant(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
#if defined(__x86_64__) || defined(__i386__)
		if (RasterizerInstances::usesAvx2())
		{
			return rasterizeEntryAvx2<Depth, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		}
#endif
		return rasterizeEntryBaseline<Depth, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
	}

	// The four depth variants of one lighting and shader combination, chosen once per call.
	template<typename Lighting, typename Shader>
	RasterizerCounters rasterizeDepthToggles(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
	{
		if (drawCall.enableDepthRead)
		{
			if (drawCall.enableDepthWrite)
			{
				return rasterizeDepthVariant<DepthPolicy<true, true>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
			}
			else
			{
				return rasterizeDepthVariant<DepthPolicy<true, false>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
			}
		}
		else if (drawCall.enableDepthWrite)
		{
			return rasterizeDepthVariant<DepthPolicy<false, true>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		}
		else
		{
			return rasterizeDepthVariant<DepthPolicy<false, false>, Lighting, Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
		}
	}
}

#endif
