#include <algorithm>
#include <cmath>
#include <limits>

#include "RasterizerFrame.h"
#include "RasterizerInputCache.h"

#include "Math/MathUtils.h"
#include "debug/Debug.h"

namespace
{
	constexpr int UNROLL = RasterizerConstants::TYPICAL_LOOP_UNROLL;

	int nextPowerOfTwo(int value)
	{
		int result = 1;
		while (result < value)
		{
			result *= 2;
		}

		return result;
	}

	// A pixel bound from a screen coordinate already known to be finite. The coordinate is held near the frame
	// buffer first so that the conversion is always defined; inside that range the result is unchanged.
	int toPixelBound(double value, int limit)
	{
		const double held = std::clamp(value, -double(UNROLL * 2), static_cast<double>(limit + (UNROLL * 2)));
		return static_cast<int>(held);
	}

	double getL1Length(const Double2 &v)
	{
		return std::fabs(v.x) + std::fabs(v.y);
	}

	// A depth that no pixel that the rasterizer finds covered gets from its interpolation, for skipping blocks
	// that are already nearer. The nearest vertex bounds the exact interpolation inside the triangle; the
	// margin covers the rounding of coverage (a pixel just outside may test inside), of the weights and of the
	// depth sum, each at most a small multiple of the unit roundoff times the condition of its formula, and is
	// held a thousand times larger. Pixels reached lie within reach (|dx| + |dy| from vertex 0) of the box.
	double getDepthLowerBound(const Double2 &s01, const Double2 &s12, const Double2 &s20, double dot0101, double dot2020,
		double negDot0120, double denominator, double reach, double z0, double z1, double z2)
	{
		constexpr double UNIT_ROUNDOFF = std::numeric_limits<double>::epsilon() * 0.5;
		constexpr double SAFETY = 1024.0;
		constexpr double MAX_MARGIN = 1.0e-3; // Beyond it the triangle is too ill-conditioned to bound.
		const double weightCondition = (dot0101 + dot2020 + (2.0 * std::fabs(negDot0120))) * (getL1Length(s01) + getL1Length(s20)) * reach /
			denominator;
		const double coverageCondition = (getL1Length(s01) + getL1Length(s12) + getL1Length(s20)) * reach / std::sqrt(denominator);
		const double denominatorCondition = ((dot0101 * dot2020) + (negDot0120 * negDot0120)) / denominator;
		const double depthScale = std::fabs(z0) + std::fabs(z1) + std::fabs(z2);
		const double margin = SAFETY * UNIT_ROUNDOFF * depthScale * (1.0 + weightCondition + coverageCondition) * (1.0 + denominatorCondition);
		if (!(margin <= MAX_MARGIN))
		{
			return -std::numeric_limits<double>::infinity();
		}

		return std::min(std::min(z0, z1), z2) - margin;
	}

	// Bin-local start and end of an aligned pixel range inside the bin starting at binStart.
	void getLocalRange(int alignedStart, int alignedEnd, int binStart, int binSize, int frameBufferSize, int *outStart, int *outEnd)
	{
		int start = std::max(alignedStart, binStart) % binSize;
		int end = std::min(binStart + binSize, alignedEnd) % binSize;
		if (end == 0)
		{
			end = binSize;
		}

		const int remaining = frameBufferSize - binStart;
		if (remaining < binSize)
		{
			start = std::min(start, remaining);
			end = std::min(end, remaining);
		}

		*outStart = start;
		*outEnd = end;
	}
}

RasterizerInputCache::RasterizerInputCache()
{
	this->triangles.init(RasterizerConstants::MAX_FRUSTUM_TRIANGLES);
	this->triangleCount = 0;
	this->binWidth = 0;
	this->binHeight = 0;
	this->binCountX = 0;
	this->binCountY = 0;
}

void RasterizerInputCache::createBins(int frameBufferWidth, int frameBufferHeight)
{
	const int powerOfTwoBinWidth = std::clamp(nextPowerOfTwo(frameBufferWidth / 16), 64, 512);
	const int powerOfTwoBinHeight = std::clamp(nextPowerOfTwo(frameBufferHeight / 9), 64, 512);
	DebugAssert(MathUtils::isMultipleOf(powerOfTwoBinWidth, UNROLL));
	DebugAssert(MathUtils::isMultipleOf(powerOfTwoBinHeight, UNROLL));

	const int countX = (frameBufferWidth + powerOfTwoBinWidth - 1) / powerOfTwoBinWidth;
	const int countY = (frameBufferHeight + powerOfTwoBinHeight - 1) / powerOfTwoBinHeight;
	this->bins.clear();
	this->bins.init(countX, countY);
	this->binSlotPixelCounts.init(countX * countY);
	std::fill(this->binSlotPixelCounts.begin(), this->binSlotPixelCounts.end(), 0);
	for (int y = 0; y < countY; y++)
	{
		for (int x = 0; x < countX; x++)
		{
			this->bins.get(x, y).reset();
		}
	}

	this->binWidth = powerOfTwoBinWidth;
	this->binHeight = powerOfTwoBinHeight;
	this->binCountX = countX;
	this->binCountY = countY;
}

void RasterizerInputCache::reset()
{
	this->triangleCount = 0;
	std::fill(this->binSlotPixelCounts.begin(), this->binSlotPixelCounts.end(), 0);
	for (int y = 0; y < this->binCountY; y++)
	{
		for (int x = 0; x < this->binCountX; x++)
		{
			RasterizerBin &bin = this->bins.get(x, y);
			bin.entryCount = 0;
			bin.triangleIndicesToRasterizeCount = 0;
		}
	}
}

int RasterizerInputCache::setUpTriangles(int workerDrawCallIndex, bool enableBackFaceCulling, const Double4 *position0,
	const Double4 *position1, const Double4 *position2, const Double2 *uv0, const Double2 *uv1, const Double2 *uv2, int startIndex,
	int count, const RasterizerFrame &frame)
{
	const int frameBufferWidth = frame.frameBufferWidth;
	const int frameBufferHeight = frame.frameBufferHeight;
	const double frameBufferWidthReal = frame.frameBufferWidthReal;
	const double frameBufferHeightReal = frame.frameBufferHeightReal;

	for (int i = startIndex; i < count; i++)
	{
		const Double4 *clips[3] = { &position0[i], &position1[i], &position2[i] };
		const Double2 *uvs[3] = { &uv0[i], &uv1[i], &uv2[i] };

		// A vertex at the eye (w = 0) has no screen position; clipping leaves no negative w.
		if (!(clips[0]->w > 0.0) || !(clips[1]->w > 0.0) || !(clips[2]->w > 0.0))
		{
			continue;
		}

		double wRecips[3];
		Double3 ndcs[3];
		Double2 screens[3];
		Double2 uvPerspectives[3];
		bool isFinite = true;
		for (int k = 0; k < 3; k++)
		{
			const Double4 &clip = *clips[k];
			const double wRecip = 1.0 / clip.w;
			wRecips[k] = wRecip;
			ndcs[k] = Double3(clip.x * wRecip, clip.y * wRecip, clip.z * wRecip);
			screens[k] = Double2(((ndcs[k].x * 0.5) + 0.5) * frameBufferWidthReal, (0.5 - (ndcs[k].y * 0.5)) * frameBufferHeightReal);
			uvPerspectives[k] = Double2(uvs[k]->x * wRecip, uvs[k]->y * wRecip);
			isFinite = isFinite && std::isfinite(screens[k].x) && std::isfinite(screens[k].y) && std::isfinite(ndcs[k].z);
		}

		if (!isFinite)
		{
			continue;
		}

		const double facing = ((screens[1].y - screens[0].y) * (screens[2].x - screens[0].x)) -
			((screens[1].x - screens[0].x) * (screens[2].y - screens[0].y));
		if (!(facing != 0.0))
		{
			// Zero area (or not a number): no pixel has defined weights.
			continue;
		}

		int order[3] = { 0, 1, 2 };
		if (facing < 0.0)
		{
			if (enableBackFaceCulling)
			{
				continue;
			}

			order[0] = 2;
			order[2] = 0;
		}

		const Double2 &s0 = screens[order[0]];
		const Double2 &s1 = screens[order[1]];
		const Double2 &s2 = screens[order[2]];
		const Double2 s01 = s1 - s0;
		const Double2 s12 = s2 - s1;
		const Double2 s20 = s0 - s2;

		// The rasterizer divides by this; rounding can make it vanish for slivers that still have area.
		const double dot0101 = (s01.x * s01.x) + (s01.y * s01.y);
		const double dot2020 = (s20.x * s20.x) + (s20.y * s20.y);
		const double negDot0120 = -((s01.x * s20.x) + (s01.y * s20.y));
		const double denominator = (dot0101 * dot2020) - (negDot0120 * negDot0120);
		if (!(denominator > 0.0) || !std::isfinite(1.0 / denominator))
		{
			continue;
		}

		const double minX = std::min(std::min(s0.x, s1.x), s2.x);
		const double maxX = std::max(std::max(s0.x, s1.x), s2.x);
		const double minY = std::min(std::min(s0.y, s1.y), s2.y);
		const double maxY = std::max(std::max(s0.y, s1.y), s2.y);
		const int boxStartX = toPixelBound(std::ceil(minX - 0.5), frameBufferWidth);
		const int boxEndX = toPixelBound(std::floor(maxX + 0.5), frameBufferWidth);
		const int boxStartY = toPixelBound(std::ceil(minY - 0.5), frameBufferHeight);
		const int boxEndY = toPixelBound(std::floor(maxY + 0.5), frameBufferHeight);
		const int xStart = std::clamp(boxStartX, 0, frameBufferWidth);
		const int xEnd = std::clamp(boxEndX, 0, frameBufferWidth);
		const int yStart = std::clamp(boxStartY, 0, frameBufferHeight);
		const int yEnd = std::clamp(boxEndY, 0, frameBufferHeight);
		if ((xEnd <= xStart) || (yEnd <= yStart))
		{
			continue;
		}

		const int xStartAligned = std::clamp(boxStartX - (boxStartX % UNROLL), 0, frameBufferWidth);
		const int xEndAligned = std::clamp((boxEndX + 3) - ((boxEndX + 3) % UNROLL), 0, frameBufferWidth);
		const int yStartAligned = std::clamp(boxStartY - (boxStartY % UNROLL), 0, frameBufferHeight);
		const int yEndAligned = std::clamp((boxEndY + 3) - ((boxEndY + 3) % UNROLL), 0, frameBufferHeight);

		const int binXStart = xStart / this->binWidth;
		const int binXEnd = std::min((xEnd / this->binWidth) + 1, this->binCountX);
		const int binYStart = yStart / this->binHeight;
		const int binYEnd = std::min((yEnd / this->binHeight) + 1, this->binCountY);

		// Room for the record and a slot in every tile it touches; otherwise the batch ends here.
		if (this->triangleCount >= RasterizerConstants::MAX_FRUSTUM_TRIANGLES)
		{
			return i;
		}

		for (int binY = binYStart; binY < binYEnd; binY++)
		{
			for (int binX = binXStart; binX < binXEnd; binX++)
			{
				const RasterizerBin &bin = this->bins.get(binX, binY);
				const bool hasEntry = (bin.entryCount > 0) && (bin.entries[bin.entryCount - 1].workerDrawCallIndex == workerDrawCallIndex);
				if ((bin.triangleIndicesToRasterizeCount >= (RasterizerConstants::MAX_FRUSTUM_TRIANGLES - 1)) ||
					(!hasEntry && (bin.entryCount >= RasterizerConstants::MAX_WORKER_DRAW_CALLS)))
				{
					return i;
				}
			}
		}

		const int triangleIndex = this->triangleCount;
		RasterizerTriangle &triangle = this->triangles.get(triangleIndex);
		triangle.clip0 = *clips[order[0]];
		triangle.clip1 = *clips[order[1]];
		triangle.clip2 = *clips[order[2]];
		triangle.clip0WRecip = wRecips[order[0]];
		triangle.clip1WRecip = wRecips[order[1]];
		triangle.clip2WRecip = wRecips[order[2]];
		triangle.ndc0 = ndcs[order[0]];
		triangle.ndc1 = ndcs[order[1]];
		triangle.ndc2 = ndcs[order[2]];
		triangle.screenSpace0 = s0;
		triangle.screenSpace1 = s1;
		triangle.screenSpace2 = s2;
		triangle.screenSpace01 = s01;
		triangle.screenSpace12 = s12;
		triangle.screenSpace20 = s20;
		triangle.screenSpace01Perp = Double2(s01.y, -s01.x);
		triangle.screenSpace12Perp = Double2(s12.y, -s12.x);
		triangle.screenSpace20Perp = Double2(s20.y, -s20.x);
		triangle.uv0 = *uvs[order[0]];
		triangle.uv1 = *uvs[order[1]];
		triangle.uv2 = *uvs[order[2]];
		triangle.uv0Perspective = uvPerspectives[order[0]];
		triangle.uv1Perspective = uvPerspectives[order[1]];
		triangle.uv2Perspective = uvPerspectives[order[2]];
		const double reach = (maxX - minX) + (maxY - minY) + static_cast<double>(UNROLL * 4);
		triangle.depthLowerBound = getDepthLowerBound(s01, s12, s20, dot0101, dot2020, negDot0120, denominator, reach, triangle.ndc0.z,
			triangle.ndc1.z, triangle.ndc2.z);

		for (int binY = binYStart; binY < binYEnd; binY++)
		{
			int localStartY, localEndY;
			getLocalRange(yStartAligned, yEndAligned, binY * this->binHeight, this->binHeight, frameBufferHeight, &localStartY, &localEndY);
			DebugAssert(MathUtils::isMultipleOf(localStartY, UNROLL));
			DebugAssert(MathUtils::isMultipleOf(localEndY, UNROLL));

			for (int binX = binXStart; binX < binXEnd; binX++)
			{
				int localStartX, localEndX;
				getLocalRange(xStartAligned, xEndAligned, binX * this->binWidth, this->binWidth, frameBufferWidth, &localStartX, &localEndX);
				DebugAssert(MathUtils::isMultipleOf(localStartX, UNROLL));
				DebugAssert(MathUtils::isMultipleOf(localEndX, UNROLL));

				RasterizerBin &bin = this->bins.get(binX, binY);
				const int slot = bin.triangleIndicesToRasterizeCount;
				bin.triangleIndicesToRasterize[slot] = triangleIndex;
				bin.binPixelStartX[slot] = localStartX;
				bin.binPixelEndX[slot] = localEndX;
				bin.binPixelStartY[slot] = localStartY;
				bin.binPixelEndY[slot] = localEndY;
				const int64_t slotPixelCount = static_cast<int64_t>(localEndX - localStartX) * (localEndY - localStartY);
				this->binSlotPixelCounts.get(binX + (binY * this->binCountX)) += slotPixelCount;

				// Draw calls arrive in order, so a draw call's entry can only be the last one.
				if ((bin.entryCount == 0) || (bin.entries[bin.entryCount - 1].workerDrawCallIndex != workerDrawCallIndex))
				{
					RasterizerBinEntry &newEntry = bin.entries[bin.entryCount];
					newEntry.workerDrawCallIndex = workerDrawCallIndex;
					newEntry.triangleIndicesStartIndex = slot;
					newEntry.triangleIndicesCount = 0;
					bin.entryCount++;
				}

				bin.entries[bin.entryCount - 1].triangleIndicesCount++;
				bin.triangleIndicesToRasterizeCount++;
			}
		}

		this->triangleCount++;
	}

	return count;
}
