#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "VfsFileReads.h"
#include "kit/BsaWriter.h"
#include "kit/TempDirectory.h"

namespace
{
	constexpr int ENTRY_COUNT = 5000;

	struct ArchiveFixture
	{
		TestKit::TempDirectory temp;
		std::vector<std::string> names;
		int64_t totalBytes = 0;

		ArchiveFixture()
		{
			TestKit::BsaWriter writer;
			for (int i = 0; i < ENTRY_COUNT; i++)
			{
				char name[32];
				std::snprintf(name, sizeof(name), "E%05d.DAT", i);
				const int size = 64 + ((i * 977) % 8000);
				writer.add(name, std::string(size, static_cast<char>('a' + (i % 26))));
				this->names.emplace_back(name);
				this->totalBytes += size;
			}

			this->temp.writeFile("GLOBAL.BSA", writer.build());
		}
	};

	ArchiveFixture &getFixture()
	{
		static ArchiveFixture fixture;
		return fixture;
	}

	void ReadArchiveEntries(benchmark::State &state)
	{
		const ArchiveFixture &fixture = getFixture();
		VfsFileReads::run(state, fixture.temp.getPath(), fixture.names, fixture.totalBytes, "Reading an entry failed.");
	}

	// The floor: the same bytes read in one go from the archive file.
	void ReadWholeArchiveBaseline(benchmark::State &state)
	{
		ArchiveFixture &fixture = getFixture();
		const std::string path = fixture.temp.file("GLOBAL.BSA");
		for (auto _ : state)
		{
			std::ifstream file(path, std::ios::binary);
			const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
			benchmark::DoNotOptimize(bytes.data());
		}

		state.SetBytesProcessed(state.iterations() * fixture.totalBytes);
	}
}

BENCHMARK(ReadArchiveEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWholeArchiveBaseline)->Unit(benchmark::kMillisecond);
