#include <cstdint>
#include <random>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/Compression.h"
#include "MemcpyBaseline.h"
#include "kit/CompressionEncoder.h"

namespace
{
	// A tiled image 256 pixels wide: 64 x 8 tiles of colour runs, as walls and floors look. Its repeats lie
	// inside the 4096-byte window, so 1 MiB stays well below type 08's symbol limit.
	std::vector<uint8_t> makeTiledImage(int byteCount)
	{
		constexpr int width = 256;
		constexpr int tileWidth = 64;
		constexpr int tileHeight = 8;
		std::mt19937 rng(42);
		std::vector<uint8_t> tile(tileWidth * tileHeight);
		size_t i = 0;
		while (i < tile.size())
		{
			const uint8_t color = static_cast<uint8_t>(rng());
			const size_t run = 1 + (rng() % 12);
			for (size_t j = 0; (j < run) && (i < tile.size()); j++, i++)
			{
				tile[i] = color;
			}
		}

		std::vector<uint8_t> image(static_cast<size_t>(byteCount));
		for (int p = 0; p < byteCount; p++)
		{
			const int x = p % width;
			const int y = p / width;
			image[static_cast<size_t>(p)] = tile[static_cast<size_t>(((y % tileHeight) * tileWidth) + (x % tileWidth))];
		}

		return image;
	}

	template<typename Decode>
	void runDecoder(benchmark::State &state, const std::vector<uint8_t> &stream, const std::vector<uint8_t> &expected, Decode decode)
	{
		std::vector<uint8_t> out(expected.size());
		for (auto _ : state)
		{
			const bool result = decode(stream, Span<uint8_t>(out.data(), static_cast<int>(out.size())));
			benchmark::DoNotOptimize(result);
			benchmark::DoNotOptimize(out.data());
			benchmark::ClobberMemory();
		}

		if (out != expected)
		{
			state.SkipWithError("Decoded output differs from the input.");
		}

		state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(expected.size()));
	}
}

static void BM_Memcpy(benchmark::State &state)
{
	MemcpyBaseline::run(state, makeTiledImage(static_cast<int>(state.range(0))));
}

static void BM_DecodeType04(benchmark::State &state)
{
	const std::vector<uint8_t> image = makeTiledImage(static_cast<int>(state.range(0)));
	const std::vector<uint8_t> stream = TestKit::CompressionEncoder::encodeType04(image);
	runDecoder(state, stream, image, [](const std::vector<uint8_t> &s, Span<uint8_t> out)
	{
		return Compression::decodeType04(s.data(), s.data() + s.size(), out);
	});
}

static void BM_DecodeType08(benchmark::State &state)
{
	const std::vector<uint8_t> image = makeTiledImage(static_cast<int>(state.range(0)));
	const std::vector<uint8_t> stream = TestKit::CompressionEncoder::encodeType08(image);
	runDecoder(state, stream, image, [](const std::vector<uint8_t> &s, Span<uint8_t> out)
	{
		return Compression::decodeType08(s.data(), s.data() + s.size(), out);
	});
}

static void BM_DecodeRLE(benchmark::State &state)
{
	const std::vector<uint8_t> image = makeTiledImage(static_cast<int>(state.range(0)));
	const std::vector<uint8_t> stream = TestKit::CompressionEncoder::encodeRLE(image);
	runDecoder(state, stream, image, [](const std::vector<uint8_t> &s, Span<uint8_t> out)
	{
		return Compression::decodeRLE(s.data(), static_cast<int>(s.size()), out.getCount(), out);
	});
}

BENCHMARK(BM_Memcpy)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_DecodeType04)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_DecodeType08)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_DecodeRLE)->Arg(64 << 10)->Arg(1 << 20);
