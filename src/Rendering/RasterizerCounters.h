#ifndef RASTERIZER_COUNTERS_H
#define RASTERIZER_COUNTERS_H

#include <cstdint>

// The profiler's pixel counts of some drawing, summed by the worker that drew it and added to the frame's
// totals once per phase: adding to the shared totals per tile entry made the workers wait on one cache line.
struct RasterizerCounters
{
	int64_t coverageTests = 0;
	int64_t depthTests = 0;
	int64_t depthTestsRun = 0; // For benchmarks: the depth tests not skipped by the depth bounds.
	int64_t colorWrites = 0;

	RasterizerCounters &operator+=(const RasterizerCounters &other)
	{
		this->coverageTests += other.coverageTests;
		this->depthTests += other.depthTests;
		this->depthTestsRun += other.depthTestsRun;
		this->colorWrites += other.colorWrites;
		return *this;
	}
};

#endif
