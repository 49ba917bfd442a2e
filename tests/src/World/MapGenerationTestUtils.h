#ifndef MAP_GENERATION_TEST_UTILS_H
#define MAP_GENERATION_TEST_UTILS_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/MIFFile.h"
#include "kit/ByteFile.h"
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
		LayerFunction flor, map1, map2; // No MAP2 layer when map2 is empty.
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

	inline void initMif(MIFFile &mif, const std::string &name, const std::vector<uint8_t> &bytes)
	{
		ASSERT_TRUE(mif.initFromBytes(name.c_str(), TestKit::asByteSpan(bytes)));
	}
}

#endif
