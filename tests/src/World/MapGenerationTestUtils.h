#ifndef MAP_GENERATION_TEST_UTILS_H
#define MAP_GENERATION_TEST_UTILS_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/MIFFile.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/DovraRandom.h"
#include "World/MapGenerationLibraries.h"
#include "kit/ByteFile.h"
#include "kit/CityGenerationNames.h"
#include "kit/GameTables.h"
#include "kit/LevelLayerKit.h"
#include "kit/MifWriter.h"

namespace MapGenerationTest
{
	using LayerFunction = std::function<uint16_t(int x, int y)>;

	inline std::vector<uint16_t> makeLayer(int width, int depth, const LayerFunction &value)
	{
		std::vector<uint16_t> values;
		for (int y = 0; y < depth; y++)
		{
			for (int x = 0; x < width; x++)
			{
				values.push_back(value(x, y));
			}
		}

		return values;
	}

	// A one-level .MIF file's bytes; MAP2 is left out when no function is given.
	inline std::vector<uint8_t> writeMif(int width, int depth, const LayerFunction &flor, const LayerFunction &map1,
	                                     const LayerFunction &map2, const std::string &infName = "TEST.INF")
	{
		TestKit::MifWriter::Level level;
		level.addText("INFO", infName);
		level.addLayer("FLOR", makeLayer(width, depth, flor));
		level.addLayer("MAP1", makeLayer(width, depth, map1));
		if (map2)
		{
			level.addLayer("MAP2", makeLayer(width, depth, map2));
		}

		TestKit::MifWriter writer(static_cast<uint16_t>(width), static_cast<uint16_t>(depth));
		writer.addLevel(level);
		return writer.build();
	}

	// One level of a multi-level .MIF file.
	struct MifLevelSpec
	{
		std::string infName;
		LayerFunction flor, map1, map2;               // No MAP2 layer when map2 is empty.
		std::vector<uint8_t> lockBytes, triggerBytes; // LOCK and TRIG records as stored.
	};

	inline std::vector<uint8_t> writeMifLevels(int width, int depth, const std::vector<MifLevelSpec> &levels, uint8_t entryLevel = 0,
	                                           const std::vector<std::pair<uint16_t, uint16_t>> &startPoints = {})
	{
		TestKit::MifWriter writer(static_cast<uint16_t>(width), static_cast<uint16_t>(depth));
		writer.setEntryLevel(entryLevel);
		for (int i = 0; i < static_cast<int>(startPoints.size()); i++)
		{
			writer.setStartPoint(i, startPoints[static_cast<size_t>(i)].first, startPoints[static_cast<size_t>(i)].second);
		}

		for (const MifLevelSpec &spec : levels)
		{
			TestKit::MifWriter::Level level;
			level.addText("INFO", spec.infName);
			level.addLayer("FLOR", makeLayer(width, depth, spec.flor));
			level.addLayer("MAP1", makeLayer(width, depth, spec.map1));
			if (spec.map2)
			{
				level.addLayer("MAP2", makeLayer(width, depth, spec.map2));
			}

			if (!spec.lockBytes.empty())
			{
				level.add("LOCK", spec.lockBytes);
			}

			if (!spec.triggerBytes.empty())
			{
				level.add("TRIG", spec.triggerBytes);
			}

			writer.addLevel(level);
		}

		return writer.build();
	}

	inline std::vector<uint8_t> toBytes(const std::string &text)
	{
		return std::vector<uint8_t>(text.begin(), text.end());
	}

	// Executable tables with every building-name list filled ("TP3", "TS7", ...), the interior file prefixes
	// and the mages guild name.
	inline const ExeData &getExeData()
	{
		static ExeData data;
		static const bool filled = [&]()
		{
			auto &cityGen = data.cityGeneration;
			const auto fill = [](auto &list, const std::string &prefix)
			{
				for (size_t i = 0; i < list.size(); i++)
				{
					list[i] = prefix + std::to_string(i);
				}
			};

			fill(cityGen.tavernPrefixes, "TP");
			fill(cityGen.tavernSuffixes, "TS");
			fill(cityGen.tavernMarineSuffixes, "TM");
			fill(cityGen.equipmentPrefixes, "EP");
			fill(cityGen.equipmentSuffixes, "ES");
			fill(cityGen.templePrefixes, "Temple");
			fill(cityGen.temple1Suffixes, "A");
			fill(cityGen.temple2Suffixes, "B");
			fill(cityGen.temple3Suffixes, "C");
			cityGen.magesGuildMenuName = "Mages Guild";
			TestKit::plantMenuMifPrefixes(data.locations);
			data.locations.finalDungeonMifName = "finaldun.mif";
			TestKit::plantSkyFilenames(data.locations);
			return true;
		}();

		static_cast<void>(filled);
		return data;
	}

	inline MapGenerationLibraries makeLibraries(Span<const MIFFile> cityBlockMifs = Span<const MIFFile>(),
	                                            Span<const RMDFile> wildBlocks = Span<const RMDFile>())
	{
		// The kit's, with building-name lists of their own.
		MapGenerationLibraries libraries = TestKit::makeKitMapLibraries(cityBlockMifs, wildBlocks);
		libraries.exeData = &getExeData();
		return libraries;
	}

	inline void initMif(MIFFile &mif, const std::string &name, const std::vector<uint8_t> &bytes)
	{
		ASSERT_TRUE(mif.initFromBytes(name.c_str(), TestKit::asByteSpan(bytes)));
	}
} // namespace MapGenerationTest

#endif
