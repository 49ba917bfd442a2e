#include "benchmark/benchmark.h"

#include "Math/Matrix4.h"

namespace
{
	// A camera-like chain: projection-shaped, rotated and translated, so that no element is trivially zero.
	Matrix4d makeSample(double seed)
	{
		Matrix4d m = Matrix4d::translation(seed, -2.0 * seed, 3.5) * Matrix4d::yRotation(0.3 + seed) * Matrix4d::xRotation(-0.2);
		m.set(3, 2, -1.0);
		m.set(3, 3, 0.25);
		return m;
	}

	void Matrix4Multiply(benchmark::State &state)
	{
		Matrix4d a = makeSample(1.0);
		const Matrix4d b = makeSample(2.0);
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(a);
			const Matrix4d product = a * b;
			benchmark::DoNotOptimize(product);
		}
	}

	void Matrix4Inverse(benchmark::State &state)
	{
		Matrix4d m = makeSample(1.0);
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(m);
			const Matrix4d inverse = Matrix4d::inverse(m);
			benchmark::DoNotOptimize(inverse);
		}
	}

	// The per-vertex cost beside the per-matrix ones above.
	void Matrix4TransformPoint(benchmark::State &state)
	{
		const Matrix4d m = makeSample(1.0);
		Double3 point(1.0, 2.0, 3.0);
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(point);
			const Double3 transformed = m.transformPoint(point);
			benchmark::DoNotOptimize(transformed);
		}
	}
}

BENCHMARK(Matrix4Multiply);
BENCHMARK(Matrix4Inverse);
BENCHMARK(Matrix4TransformPoint);
