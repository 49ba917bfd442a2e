#include <cstring>

#include "MemcpyBaseline.h"

void MemcpyBaseline::run(benchmark::State &state, const std::vector<uint8_t> &src)
{
	std::vector<uint8_t> dst(src.size());
	for (auto _ : state)
	{
		std::memcpy(dst.data(), src.data(), src.size());
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}

	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
