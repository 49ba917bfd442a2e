#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/ExeUnpacker.h"
#include "kit/ExePacker.h"

namespace
{
	constexpr int IMAGE_SIZE = 1 << 20;

	// Like an executable: runs of code-like noise, repeated tables and zero-filled gaps.
	std::vector<uint8_t> makeImage()
	{
		std::mt19937 random(99);
		std::vector<uint8_t> image;
		while (image.size() < IMAGE_SIZE)
		{
			const int kind = static_cast<int>(random() % 3);
			const int length = 16 + static_cast<int>(random() % 240);
			if (kind == 0)
			{
				for (int i = 0; i < length; i++)
				{
					image.push_back(static_cast<uint8_t>(random()));
				}
			}
			else if ((kind == 1) && (image.size() > 4096))
			{
				const size_t start = image.size() - 1 - (random() % 4000);
				for (int i = 0; i < length; i++)
				{
					image.push_back(image[start + i]);
				}
			}
			else
			{
				image.insert(image.end(), length, 0);
			}
		}

		image.resize(IMAGE_SIZE);
		return image;
	}

	const std::string &getPackedFile()
	{
		static const std::string file = TestKit::ExePacker::pack(makeImage());
		return file;
	}

	void UnpackOneMebibyte(benchmark::State &state)
	{
		const std::string &file = getPackedFile();
		const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()));
		for (auto _ : state)
		{
			ExeUnpacker unpacker;
			if (!unpacker.initFromBytes(bytes, "A.EXE"))
			{
				state.SkipWithError("Unpacking failed.");
				break;
			}

			benchmark::DoNotOptimize(unpacker.getData().get());
		}

		state.SetBytesProcessed(state.iterations() * IMAGE_SIZE);
		state.counters["packedBytes"] = static_cast<double>(file.size());
	}

	// The floor: producing the same amount of output with a plain copy.
	void CopyOneMebibyteBaseline(benchmark::State &state)
	{
		const std::vector<uint8_t> source = makeImage();
		std::vector<uint8_t> destination(IMAGE_SIZE);
		for (auto _ : state)
		{
			std::memcpy(destination.data(), source.data(), IMAGE_SIZE);
			benchmark::DoNotOptimize(destination.data());
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * IMAGE_SIZE);
	}
}

BENCHMARK(UnpackOneMebibyte)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyOneMebibyteBaseline)->Unit(benchmark::kMillisecond);
