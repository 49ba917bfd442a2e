#include <cstdint>
#include <vector>

#include "benchmark/benchmark.h"

#include "Audio/VOCFile.h"
#include "MemcpyBaseline.h"
#include "kit/ByteFile.h"
#include "kit/VocWriter.h"

namespace
{
	constexpr int SAMPLE_COUNT = 64 * 1024; // About six seconds at the game's rate.

	std::vector<uint8_t> makeTone(int count)
	{
		std::vector<uint8_t> samples(static_cast<size_t>(count));
		for (int i = 0; i < count; i++)
		{
			samples[static_cast<size_t>(i)] = static_cast<uint8_t>(128 + ((i * 7) % 61) - 30);
		}

		return samples;
	}

	// The same samples in one block, or in blocks of the given size.
	std::vector<uint8_t> makeFile(int blockSize)
	{
		const std::vector<uint8_t> tone = makeTone(SAMPLE_COUNT);
		const uint8_t divisor = TestKit::VocWriter::divisorForRate(11025);
		TestKit::VocWriter writer;
		for (int start = 0; start < SAMPLE_COUNT; start += blockSize)
		{
			writer.addSound(divisor, std::vector<uint8_t>(tone.begin() + start, tone.begin() + start + blockSize));
		}

		writer.addTerminator();
		return writer.write();
	}
} // namespace

// Baseline: copying the file's bytes once.
static void BM_VocMemcpyBaseline(benchmark::State &state)
{
	MemcpyBaseline::run(state, makeFile(SAMPLE_COUNT));
}

// Decoding (target: 200 MB/s or more), by block size.
static void BM_VocDecode(benchmark::State &state)
{
	const std::vector<uint8_t> file = makeFile(static_cast<int>(state.range(0)));
	for (auto _ : state)
	{
		VOCFile voc;
		const bool result = voc.initFromBytes("BENCH.VOC", TestKit::asByteSpan(file));
		benchmark::DoNotOptimize(result);
		benchmark::ClobberMemory();
	}

	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

BENCHMARK(BM_VocMemcpyBaseline);
BENCHMARK(BM_VocDecode)->Arg(SAMPLE_COUNT)->Arg(4096)->Arg(256);
