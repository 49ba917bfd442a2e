#include <cstdint>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/DovraLevelLibrary.h"
#include "VfsFileReads.h"
#include "kit/BsaWriter.h"
#include "kit/ByteFile.h"
#include "kit/MifWriter.h"
#include "kit/RmdWriter.h"
#include "kit/TempDirectory.h"
#include "vfs/Manager.h"

namespace
{
	// City blocks of 20 x 20 voxels and wilderness blocks shaped like the game's: mostly repeated ground and
	// empty air with scattered walls, all inside the archive.
	struct LevelFixture
	{
		TestKit::TempDirectory temp;
		std::vector<std::string> names;
		int64_t totalBytes = 0;
		uint32_t seed = 12345;

		uint16_t next(int range)
		{
			this->seed = (this->seed * 1103515245u) + 12345u;
			return static_cast<uint16_t>((this->seed >> 16) % static_cast<uint32_t>(range));
		}

		std::vector<uint16_t> makeLayer(int count, uint16_t ground, int wallChance)
		{
			std::vector<uint16_t> values(static_cast<size_t>(count), ground);
			for (uint16_t &value : values)
			{
				if (this->next(100) < wallChance)
				{
					value = static_cast<uint16_t>(0x8000 | this->next(64));
				}
			}

			return values;
		}

		LevelFixture()
		{
			TestKit::BsaWriter archive;
			const auto add = [this, &archive](const std::string &name, const std::vector<uint8_t> &bytes)
			{
				archive.add(name, TestKit::asString(bytes));
				this->names.push_back(name);
				this->totalBytes += static_cast<int64_t>(bytes.size());
			};

			constexpr int BLOCK_SIZE = 20;
			for (const std::string &name : DovraLevelLibrary::makeCityBlockMifNames())
			{
				TestKit::MifWriter::Level level;
				level.addText("NAME", name, 16)
					.addText("INFO", "CITY.INF", 16)
					.addNumf(1)
					.addLayer("FLOR", this->makeLayer(BLOCK_SIZE * BLOCK_SIZE, 0x0100, 10))
					.addLayer("MAP1", this->makeLayer(BLOCK_SIZE * BLOCK_SIZE, 0, 35))
					.addLayer("MAP2", this->makeLayer(BLOCK_SIZE * BLOCK_SIZE, 0, 15))
					.add("FLAT", std::vector<uint8_t>(48, 7))
					.add("LOCK", std::vector<uint8_t>(12, 3))
					.add("TRIG", std::vector<uint8_t>(16, 2));
				add(name, TestKit::MifWriter(BLOCK_SIZE, BLOCK_SIZE).setStartPoint(0, 1280, 1280).addLevel(level).build());
			}

			constexpr int LAYER_VALUES = 64 * 64;
			for (int n = 1; n <= DovraLevelLibrary::WILDERNESS_BLOCK_COUNT; n++)
			{
				add(DovraLevelLibrary::makeWildernessBlockName(n), TestKit::RmdWriter::writeRunCoded(this->makeLayer(LAYER_VALUES, 0x0200, 3),
					this->makeLayer(LAYER_VALUES, 0, 6), this->makeLayer(LAYER_VALUES, 0, 2)));
			}

			this->temp.writeFile("GLOBAL.BSA", archive.build());
		}
	};

	LevelFixture &getFixture()
	{
		static LevelFixture fixture;
		return fixture;
	}

	void InitLevelLibrary(benchmark::State &state)
	{
		LevelFixture &fixture = getFixture();
		VFS::Manager &vfs = VFS::Manager::get();
		vfs.clear();
		vfs.initialize(std::string(fixture.temp.getPath()));

		for (auto _ : state)
		{
			DovraLevelLibrary library;
			if (!library.init())
			{
				state.SkipWithError("Loading the level library failed.");
				break;
			}

			benchmark::DoNotOptimize(library.getCityBlockMifs().begin());
		}

		vfs.clear();
		state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.names.size()));
		state.SetBytesProcessed(state.iterations() * fixture.totalBytes);
	}

	// The floor: the same 438 files read whole through the file system, not decoded.
	void ReadLevelFilesBaseline(benchmark::State &state)
	{
		const LevelFixture &fixture = getFixture();
		VfsFileReads::run(state, fixture.temp.getPath(), fixture.names, fixture.totalBytes, "Reading a level file failed.");
	}
}

BENCHMARK(InitLevelLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLevelFilesBaseline)->Unit(benchmark::kMillisecond);
