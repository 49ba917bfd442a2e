#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "RasterizeMeshPixelLighting.h"
#include "RasterizerInstances.h"

namespace
{
	constexpr int BLOCK_PIXELS = RasterizerConstants::TYPICAL_LOOP_UNROLL;
	constexpr int BLOCK_PAIRS = BLOCK_PIXELS / 2;

#if defined(__SSE2__)
	// mask ? a : b, lane by lane.
	__m128d select(__m128d mask, __m128d a, __m128d b)
	{
		return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
	}

	// Row r of a matrix times the vector (x, y, z, w), summed as Matrix4 does: ((X x + Y y) + Z z) + W w.
	__m128d transformRow(const RasterizeMesh::PixelWorldPoints::ElementPairs &matrix, int r, __m128d x, __m128d y, __m128d z, __m128d w)
	{
		const double (*elements)[2] = matrix.values;
		const __m128d sum = _mm_add_pd(_mm_mul_pd(_mm_load_pd(elements[r]), x), _mm_mul_pd(_mm_load_pd(elements[4 + r]), y));
		return _mm_add_pd(_mm_add_pd(sum, _mm_mul_pd(_mm_load_pd(elements[8 + r]), z)), _mm_mul_pd(_mm_load_pd(elements[12 + r]), w));
	}

	// One light's values in both lanes.
	struct LightPair
	{
		__m128d x, y, z, startRadius, startRadiusSqr, endRadiusSqr, startEndRadiusDiffRecip;

		explicit LightPair(const VisibleLight &light)
		{
			this->x = _mm_set1_pd(light.position.x);
			this->y = _mm_set1_pd(light.position.y);
			this->z = _mm_set1_pd(light.position.z);
			this->startRadius = _mm_set1_pd(light.startRadius);
			this->startRadiusSqr = _mm_set1_pd(light.startRadiusSqr);
			this->endRadiusSqr = _mm_set1_pd(light.endRadiusSqr);
			this->startEndRadiusDiffRecip = _mm_set1_pd(light.startEndRadiusDiffRecip);
		}
	};

	// The light's share in each lane: 1 within the start radius, 0 from the end radius on, else the falloff
	// held to 0..1, each lane computed as getLightPercent computes one pixel. minpd and maxpd give their
	// second operand when either is not a number, which keeps a falloff that is not a number as the
	// comparisons in getLightPercent do, and a zero holds its sign in both.
	__m128d getShares(const LightPair &light, __m128d pointX, __m128d pointY, __m128d pointZ)
	{
		const __m128d one = _mm_set1_pd(1.0);
		const __m128d dx = _mm_sub_pd(light.x, pointX);
		const __m128d dy = _mm_sub_pd(light.y, pointY);
		const __m128d dz = _mm_sub_pd(light.z, pointZ);
		const __m128d distanceSqr = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
		__m128d band = _mm_sub_pd(one, _mm_mul_pd(_mm_sub_pd(_mm_sqrt_pd(distanceSqr), light.startRadius), light.startEndRadiusDiffRecip));
		band = _mm_max_pd(_mm_setzero_pd(), _mm_min_pd(one, band));
		const __m128d beforeEnd = _mm_andnot_pd(_mm_cmpge_pd(distanceSqr, light.endRadiusSqr), band);
		return select(_mm_cmple_pd(distanceSqr, light.startRadiusSqr), one, beforeEnd);
	}

	// Adds the shares to the lanes below 1; a lane that reaches 1 keeps exactly 1 and adds nothing more, as
	// getLightPercent stops.
	void addShares(__m128d shares, __m128d &percents, __m128d &isFull)
	{
		const __m128d one = _mm_set1_pd(1.0);
		const __m128d sum = _mm_add_pd(percents, shares);
		isFull = _mm_or_pd(isFull, _mm_cmpge_pd(sum, one));
		percents = select(isFull, one, sum);
	}
#endif

#if defined(__x86_64__) || defined(__i386__)
	// The same in four lanes: every intrinsic below is the four-lane form of the one used above, with the same
	// operand order, and the comparisons are the same ordered ones (false when either side is not a number).
	struct LightQuad
	{
		__m256d x, y, z, startRadius, startRadiusSqr, endRadiusSqr, startEndRadiusDiffRecip;

		__attribute__((target("avx2"))) explicit LightQuad(const VisibleLight &light)
		{
			this->x = _mm256_set1_pd(light.position.x);
			this->y = _mm256_set1_pd(light.position.y);
			this->z = _mm256_set1_pd(light.position.z);
			this->startRadius = _mm256_set1_pd(light.startRadius);
			this->startRadiusSqr = _mm256_set1_pd(light.startRadiusSqr);
			this->endRadiusSqr = _mm256_set1_pd(light.endRadiusSqr);
			this->startEndRadiusDiffRecip = _mm256_set1_pd(light.startEndRadiusDiffRecip);
		}
	};

	__attribute__((target("avx2"), always_inline)) inline __m256d selectQuad(__m256d mask, __m256d a, __m256d b)
	{
		return _mm256_or_pd(_mm256_and_pd(mask, a), _mm256_andnot_pd(mask, b));
	}

	double getElement(const Double4 &column, int r)
	{
		return (r == 0) ? column.x : ((r == 1) ? column.y : ((r == 2) ? column.z : column.w));
	}

	// Row r of a matrix times the vector (x, y, z, w), as transformRow.
	__attribute__((target("avx2"), always_inline)) inline __m256d transformRowQuad(const Matrix4d &matrix, int r, __m256d x, __m256d y,
		__m256d z, __m256d w)
	{
		const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(getElement(matrix.x, r)), x),
			_mm256_mul_pd(_mm256_set1_pd(getElement(matrix.y, r)), y));
		return _mm256_add_pd(_mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(getElement(matrix.z, r)), z)),
			_mm256_mul_pd(_mm256_set1_pd(getElement(matrix.w, r)), w));
	}

	// (weight0 value0 + weight1 value1) + weight2 value2 in each lane.
	__attribute__((target("avx2"), always_inline)) inline __m256d interpolateQuad(__m256d weight0, __m256d weight1, __m256d weight2,
		double value0, double value1, double value2)
	{
		const __m256d sum = _mm256_add_pd(_mm256_mul_pd(weight0, _mm256_set1_pd(value0)), _mm256_mul_pd(weight1, _mm256_set1_pd(value1)));
		return _mm256_add_pd(sum, _mm256_mul_pd(weight2, _mm256_set1_pd(value2)));
	}

	// Lane k of a block's values at index k.
	const double *getLanes(const RasterizeMesh::BlockDoubles &values)
	{
		return reinterpret_cast<const double*>(&values);
	}

	__attribute__((target("avx2"))) void getBlockLightPercentsAvx2(const RasterizeMesh::PixelWorldPoints &worldPoints, double ambientPercent,
		const LightBin &bin, const VisibleLight *lights, const RasterizerTriangle &t, const RasterizeMesh::BlockValues &block,
		double *outPercents)
	{
		static_assert(BLOCK_PIXELS == 4);
		const __m256d weight0 = _mm256_loadu_pd(getLanes(block.weight0));
		const __m256d weight1 = _mm256_loadu_pd(getLanes(block.weight1));
		const __m256d weight2 = _mm256_loadu_pd(getLanes(block.weight2));
		const __m256d w = _mm256_loadu_pd(getLanes(block.w));
		const __m256d clipX = _mm256_mul_pd(interpolateQuad(weight0, weight1, weight2, t.ndc0.x, t.ndc1.x, t.ndc2.x), w);
		const __m256d clipY = _mm256_mul_pd(interpolateQuad(weight0, weight1, weight2, t.ndc0.y, t.ndc1.y, t.ndc2.y), w);
		const __m256d clipZ = _mm256_mul_pd(_mm256_loadu_pd(getLanes(block.depth)), w);
		const Matrix4d &invProjection = worldPoints.getInvProjection();
		const __m256d viewX = transformRowQuad(invProjection, 0, clipX, clipY, clipZ, w);
		const __m256d viewY = transformRowQuad(invProjection, 1, clipX, clipY, clipZ, w);
		const __m256d viewZ = transformRowQuad(invProjection, 2, clipX, clipY, clipZ, w);
		const __m256d viewW = transformRowQuad(invProjection, 3, clipX, clipY, clipZ, w);
		const Matrix4d &invView = worldPoints.getInvView();
		const __m256d pointX = transformRowQuad(invView, 0, viewX, viewY, viewZ, viewW);
		const __m256d pointY = transformRowQuad(invView, 1, viewX, viewY, viewZ, viewW);
		const __m256d pointZ = transformRowQuad(invView, 2, viewX, viewY, viewZ, viewW);

		const __m256d one = _mm256_set1_pd(1.0);
		__m256d percents = _mm256_set1_pd(ambientPercent);
		__m256d isFull = _mm256_setzero_pd();
		for (int i = 0; i < bin.lightIndexCount; i++)
		{
			const LightQuad light(lights[bin.lightIndices[i]]);
			const __m256d dx = _mm256_sub_pd(light.x, pointX);
			const __m256d dy = _mm256_sub_pd(light.y, pointY);
			const __m256d dz = _mm256_sub_pd(light.z, pointZ);
			const __m256d distanceSqr = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
			__m256d band = _mm256_sub_pd(one, _mm256_mul_pd(_mm256_sub_pd(_mm256_sqrt_pd(distanceSqr), light.startRadius),
				light.startEndRadiusDiffRecip));
			band = _mm256_max_pd(_mm256_setzero_pd(), _mm256_min_pd(one, band));
			const __m256d beforeEnd = _mm256_andnot_pd(_mm256_cmp_pd(distanceSqr, light.endRadiusSqr, _CMP_GE_OS), band);
			const __m256d shares = selectQuad(_mm256_cmp_pd(distanceSqr, light.startRadiusSqr, _CMP_LE_OS), one, beforeEnd);
			const __m256d sum = _mm256_add_pd(percents, shares);
			isFull = _mm256_or_pd(isFull, _mm256_cmp_pd(sum, one, _CMP_GE_OS));
			percents = selectQuad(isFull, one, sum);
			if (_mm256_movemask_pd(isFull) == 0xF)
			{
				break;
			}
		}

		_mm256_storeu_pd(outPercents, percents);
	}
#endif
}

double RasterizeMesh::getLightPercent(double ambientPercent, const LightBin &bin, const VisibleLight *lights, const Double3 &point)
{
	double percent = ambientPercent;
	for (int i = 0; i < bin.lightIndexCount; i++)
	{
		const VisibleLight &light = lights[bin.lightIndices[i]];
		const double dx = light.position.x - point.x;
		const double dy = light.position.y - point.y;
		const double dz = light.position.z - point.z;
		const double distanceSqr = (dx * dx) + (dy * dy) + (dz * dz);
		double share;
		if (distanceSqr <= light.startRadiusSqr)
		{
			share = 1.0;
		}
		else if (distanceSqr >= light.endRadiusSqr)
		{
			share = 0.0;
		}
		else
		{
			share = 1.0 - ((std::sqrt(distanceSqr) - light.startRadius) * light.startEndRadiusDiffRecip);
			share = (share > 1.0) ? 1.0 : share;
			share = (share < 0.0) ? 0.0 : share;
		}

		percent = percent + share;
		if (percent >= 1.0)
		{
			return 1.0;
		}
	}

	return percent;
}

void RasterizeMesh::getBlockLightPercents(const PixelWorldPoints &worldPoints, double ambientPercent, const LightBin &bin,
	const VisibleLight *lights, const RasterizerTriangle &t, const Pixel *pixels, double *outPercents)
{
	BlockValues block;
	loadPixelValues(pixels, block);
	getBlockLightPercents(worldPoints, ambientPercent, bin, lights, t, block, outPercents);
}

void RasterizeMesh::getBlockLightPercents(const PixelWorldPoints &worldPoints, double ambientPercent, const LightBin &bin,
	const VisibleLight *lights, const RasterizerTriangle &t, const BlockValues &block, double *outPercents)
{
#if defined(__x86_64__) || defined(__i386__)
	if (RasterizerInstances::usesAvx2())
	{
		getBlockLightPercentsAvx2(worldPoints, ambientPercent, bin, lights, t, block, outPercents);
		return;
	}
#endif

#if defined(__SSE2__)
	// Two pairs of pixels, each lane through the same operations as PixelWorldPoints::get and
	// getLightPercent, so that every light is read once for the block.
	__m128d pointXs[BLOCK_PAIRS], pointYs[BLOCK_PAIRS], pointZs[BLOCK_PAIRS];
	for (int p = 0; p < BLOCK_PAIRS; p++)
	{
		const int lane = 2 * p;
		const __m128d weight0 = _mm_loadu_pd(getLanes(block.weight0) + lane);
		const __m128d weight1 = _mm_loadu_pd(getLanes(block.weight1) + lane);
		const __m128d weight2 = _mm_loadu_pd(getLanes(block.weight2) + lane);
		auto interpolate = [&](double value0, double value1, double value2)
		{
			const __m128d sum = _mm_add_pd(_mm_mul_pd(weight0, _mm_set1_pd(value0)), _mm_mul_pd(weight1, _mm_set1_pd(value1)));
			return _mm_add_pd(sum, _mm_mul_pd(weight2, _mm_set1_pd(value2)));
		};

		const __m128d w = _mm_loadu_pd(getLanes(block.w) + lane);
		const __m128d clipX = _mm_mul_pd(interpolate(t.ndc0.x, t.ndc1.x, t.ndc2.x), w);
		const __m128d clipY = _mm_mul_pd(interpolate(t.ndc0.y, t.ndc1.y, t.ndc2.y), w);
		const __m128d clipZ = _mm_mul_pd(_mm_loadu_pd(getLanes(block.depth) + lane), w);
		const PixelWorldPoints::ElementPairs &invProjection = worldPoints.getInvProjectionPairs();
		const __m128d viewX = transformRow(invProjection, 0, clipX, clipY, clipZ, w);
		const __m128d viewY = transformRow(invProjection, 1, clipX, clipY, clipZ, w);
		const __m128d viewZ = transformRow(invProjection, 2, clipX, clipY, clipZ, w);
		const __m128d viewW = transformRow(invProjection, 3, clipX, clipY, clipZ, w);
		const PixelWorldPoints::ElementPairs &invView = worldPoints.getInvViewPairs();
		pointXs[p] = transformRow(invView, 0, viewX, viewY, viewZ, viewW);
		pointYs[p] = transformRow(invView, 1, viewX, viewY, viewZ, viewW);
		pointZs[p] = transformRow(invView, 2, viewX, viewY, viewZ, viewW);
	}

	__m128d percents[BLOCK_PAIRS], isFull[BLOCK_PAIRS];
	for (int p = 0; p < BLOCK_PAIRS; p++)
	{
		percents[p] = _mm_set1_pd(ambientPercent);
		isFull[p] = _mm_setzero_pd();
	}

	for (int i = 0; i < bin.lightIndexCount; i++)
	{
		const LightPair light(lights[bin.lightIndices[i]]);
		bool isBlockFull = true;
		for (int p = 0; p < BLOCK_PAIRS; p++)
		{
			addShares(getShares(light, pointXs[p], pointYs[p], pointZs[p]), percents[p], isFull[p]);
			isBlockFull = isBlockFull && (_mm_movemask_pd(isFull[p]) == 0x3);
		}

		if (isBlockFull)
		{
			break;
		}
	}

	for (int p = 0; p < BLOCK_PAIRS; p++)
	{
		_mm_storeu_pd(outPercents + (2 * p), percents[p]);
	}
#else
	for (int k = 0; k < BLOCK_PIXELS; k++)
	{
		Pixel pixel {};
		pixel.weight0 = block.weight0[k];
		pixel.weight1 = block.weight1[k];
		pixel.weight2 = block.weight2[k];
		pixel.depth = block.depth[k];
		pixel.w = block.w[k];
		outPercents[k] = getLightPercent(ambientPercent, bin, lights, worldPoints.get(t, pixel));
	}
#endif
}

template<typename Dithering>
void RasterizeMesh::PixelLighting<Dithering>::setLitRowOffsets(const LightBin &bin, const RasterizerTriangle &t, const Pixel *pixels,
	const BlockValues *block, int *outRowOffsets) const
{
	double percents[BLOCK_PIXELS];
	if (block != nullptr)
	{
		getBlockLightPercents(this->worldPoints, this->ambientPercent, bin, this->lights, t, *block, percents);
	}
	else
	{
		getBlockLightPercents(this->worldPoints, this->ambientPercent, bin, this->lights, t, pixels, percents);
	}

	for (int k = 0; k < BLOCK_PIXELS; k++)
	{
		const LightRows rows(percents[k], this->lightTableRowCount, this->lightTableRowCountReal, this->dithering);
		outRowOffsets[k] = rows.getRow(this->dithering, pixels[k].x, pixels[k].y) * this->lightTableWidth;
	}
}

template void RasterizeMesh::PixelLighting<RasterizeMesh::NoDithering>::setLitRowOffsets(const LightBin&, const RasterizerTriangle&,
	const Pixel*, const BlockValues*, int*) const;
template void RasterizeMesh::PixelLighting<RasterizeMesh::ClassicDithering>::setLitRowOffsets(const LightBin&, const RasterizerTriangle&,
	const Pixel*, const BlockValues*, int*) const;
template void RasterizeMesh::PixelLighting<RasterizeMesh::ModernDithering>::setLitRowOffsets(const LightBin&, const RasterizerTriangle&,
	const Pixel*, const BlockValues*, int*) const;
