#ifndef MEMCPY_BASELINE_H
#define MEMCPY_BASELINE_H

#include <cstdint>
#include <vector>

#include "benchmark/benchmark.h"

// The floor of a decoder's benchmark: the bytes copied once per iteration, counted as processed.
namespace MemcpyBaseline
{
	void run(benchmark::State &state, const std::vector<uint8_t> &src);
}

#endif
