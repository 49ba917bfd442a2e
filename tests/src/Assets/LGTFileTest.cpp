#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/LGTFile.h"
#include "kit/ByteFile.h"
#include "kit/RawTileWriter.h"
#include "kit/TestPatterns.h"

TEST(LGTFileTest, ThirteenTablesOrRefused)
{
	std::vector<std::vector<uint8_t>> tables(13, std::vector<uint8_t>(256));
	for (size_t k = 0; k < tables.size(); k++)
	{
		for (size_t i = 0; i < 256; i++)
		{
			tables[k][i] = static_cast<uint8_t>((i * (k + 1)) >> 2);
		}
	}

	std::vector<uint8_t> file = TestKit::RawTileWriter::writeLgt(tables);
	file.push_back(0x99); // Trailing bytes are ignored.
	LGTFile lgt;
	ASSERT_TRUE(lgt.initFromBytes("NORMAL.LGT", TestKit::asByteSpan(file)));
	const Buffer2D<uint8_t> &table = lgt.getLightTables();
	ASSERT_EQ(256, table.getWidth());
	ASSERT_EQ(13, table.getHeight());
	for (int k = 0; k < 13; k++)
	{
		EXPECT_EQ(tables[static_cast<size_t>(k)], std::vector<uint8_t>(&table.get(0, k), &table.get(0, k) + 256)) << k;
	}

	file.resize(3327);
	const std::string errors = TestKit::captureStderr([&]() { EXPECT_FALSE(lgt.initFromBytes("SHORT.LGT", TestKit::asByteSpan(file))); });
	EXPECT_NE(std::string::npos, errors.find("Error: \"SHORT.LGT\" has 3327 bytes, needs 3328 for 13 light tables.")) << errors;
}
