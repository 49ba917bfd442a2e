#include <cstdint>
#include <random>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/CFAFile.h"
#include "MemcpyBaseline.h"
#include "kit/ByteFile.h"
#include "kit/CfaWriter.h"

namespace
{
	// A creature-sized animation: 16 frames of 96 x 96 at the given bits per pixel, in runs as sprites are.
	TestKit::CfaWriter::Animation makeAnimation(int bitsPerPixel)
	{
		TestKit::CfaWriter::Animation animation;
		animation.width = 96;
		animation.height = 96;
		animation.bitsPerPixel = bitsPerPixel;
		const int valueCount = 1 << bitsPerPixel;
		if (bitsPerPixel < 8)
		{
			for (int i = 0; i < valueCount; i++)
			{
				animation.lookup.push_back(static_cast<uint8_t>(i * 3));
			}
		}

		std::mt19937 rng(42);
		for (int f = 0; f < 16; f++)
		{
			std::vector<uint8_t> frame(96 * 96);
			uint8_t value = 0;
			for (uint8_t &p : frame)
			{
				if ((rng() % 6) == 0)
				{
					value = static_cast<uint8_t>(rng() % static_cast<unsigned int>(valueCount));
				}

				p = value;
			}

			animation.frames.push_back(frame);
		}

		return animation;
	}
}

// Baseline: copying the decoded frames' bytes once.
static void BM_CfaMemcpyBaseline(benchmark::State &state)
{
	MemcpyBaseline::run(state, std::vector<uint8_t>(16 * 96 * 96, 7));
}

static void BM_CfaDecode(benchmark::State &state)
{
	const std::vector<uint8_t> file = TestKit::CfaWriter::write(makeAnimation(static_cast<int>(state.range(0))));
	for (auto _ : state)
	{
		CFAFile cfa;
		const bool result = cfa.initFromBytes("BENCH.CFA", TestKit::asByteSpan(file));
		benchmark::DoNotOptimize(result);
		benchmark::ClobberMemory();
	}

	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 16 * 96 * 96);
}

BENCHMARK(BM_CfaMemcpyBaseline);
BENCHMARK(BM_CfaDecode)->DenseRange(1, 8);
