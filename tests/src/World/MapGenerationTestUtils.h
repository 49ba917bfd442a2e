#ifndef MAP_GENERATION_TEST_UTILS_H
#define MAP_GENERATION_TEST_UTILS_H

#include <cstdint>
#include <functional>
#include <string>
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

	inline void initMif(MIFFile &mif, const std::string &name, const std::vector<uint8_t> &bytes)
	{
		ASSERT_TRUE(mif.initFromBytes(name.c_str(), TestKit::asByteSpan(bytes)));
	}
}

#endif
