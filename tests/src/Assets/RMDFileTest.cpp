#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/RMDFile.h"
#include "kit/ByteFile.h"
#include "kit/RmdWriter.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::RmdWriter;

	constexpr int LAYER_VALUES = 64 * 64;
	constexpr uint16_t BLOCK_WORDS = LAYER_VALUES * 3;

	// Runs of equal values and varying stretches, so the run-coded form has both kinds of run.
	std::vector<uint16_t> makeLayer(uint16_t base)
	{
		std::vector<uint16_t> values(LAYER_VALUES);
		for (int i = 0; i < LAYER_VALUES; i++)
		{
			values[i] = ((i / 64) % 2 == 0) ? base : static_cast<uint16_t>(base + i);
		}

		return values;
	}

	bool readRmd(const std::vector<uint8_t> &bytes, RMDFile &rmd, std::string *errors = nullptr)
	{
		bool result = false;
		const std::string captured = TestKit::captureStderr([&]()
		{
			result = rmd.initFromBytes("WILD001.RMD", TestKit::asByteSpan(bytes));
		});
		if (errors != nullptr)
		{
			*errors = captured;
		}

		return result;
	}

	void expectLayers(const RMDFile &rmd, const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1, const std::vector<uint16_t> &map2)
	{
		const Span2D<const uint16_t> layers[] = { rmd.getFLOR(), rmd.getMAP1(), rmd.getMAP2() };
		const std::vector<uint16_t> *expected[] = { &flor, &map1, &map2 };
		for (int l = 0; l < 3; l++)
		{
			ASSERT_EQ(64, layers[l].getWidth());
			ASSERT_EQ(64, layers[l].getHeight());
			for (int z = 0; z < 64; z++)
			{
				for (int x = 0; x < 64; x++)
				{
					ASSERT_EQ((*expected[l])[(z * 64) + x], layers[l].get(x, z)) << "layer " << l << " at " << x << ", " << z;
				}
			}
		}
	}
}

TEST(RMDFileTest, StoredAndRunCodedFormsGiveSameLayers)
{
	std::vector<uint16_t> flor = makeLayer(0x0101);
	flor[0] = 0; // A stored file is known by FLOR's first element being 0, which it keeps.
	flor[1] = 0xBEEF;
	const std::vector<uint16_t> map1 = makeLayer(0x2000);
	const std::vector<uint16_t> map2 = makeLayer(0x8000);

	RMDFile stored;
	ASSERT_TRUE(readRmd(RmdWriter::writeStored(flor, map1, map2), stored));
	expectLayers(stored, flor, map1, map2);

	flor[0] = 7;
	const std::vector<uint8_t> runCoded = RmdWriter::writeRunCoded(flor, map1, map2);
	ASSERT_LT(runCoded.size(), static_cast<size_t>(RMDFile::BYTES_PER_FILE));
	RMDFile decoded;
	ASSERT_TRUE(readRmd(runCoded, decoded));
	expectLayers(decoded, flor, map1, map2);
}

// A zero-count run skips its word; runs stop once the block is full, whatever bytes follow.
TEST(RMDFileTest, RunEdgeCases)
{
	const std::vector<uint8_t> bytes = RmdWriter::writeRuns(BLOCK_WORDS, {
		{ 2, { 11, 12 } },
		{ 0, { 999 } },
		{ -(LAYER_VALUES - 2), { 5 } },
		{ -LAYER_VALUES, { 6 } },
		{ -(LAYER_VALUES - 1), { 7 } },
		{ 1, { 8 } },
		{ 3, { 1, 2, 3 } }, // Past the end of the block: never read.
	});

	RMDFile rmd;
	ASSERT_TRUE(readRmd(bytes, rmd));
	EXPECT_EQ(11, rmd.getFLOR().get(0, 0));
	EXPECT_EQ(12, rmd.getFLOR().get(1, 0));
	EXPECT_EQ(5, rmd.getFLOR().get(2, 0));
	EXPECT_EQ(5, rmd.getFLOR().get(63, 63));
	EXPECT_EQ(6, rmd.getMAP1().get(0, 0));
	EXPECT_EQ(6, rmd.getMAP1().get(63, 63));
	EXPECT_EQ(7, rmd.getMAP2().get(62, 63));
	EXPECT_EQ(8, rmd.getMAP2().get(63, 63));
}

TEST(RMDFileTest, MalformedFilesFailAndLeaveObjectUntouched)
{
	const std::vector<uint16_t> zeros(LAYER_VALUES, 0);
	std::vector<uint8_t> stored = RmdWriter::writeStored(zeros, zeros, zeros);
	std::vector<uint8_t> storedLong = stored;
	storedLong.push_back(0);
	std::vector<uint8_t> storedShort = stored;
	storedShort.pop_back();

	struct Case
	{
		const char *name;
		std::vector<uint8_t> bytes;
		const char *message;
	};

	const Case cases[] = {
		{ "empty", {}, "Invalid .RMD file (size: 0)." },
		{ "one byte", { 0 }, "Invalid .RMD file (size: 1)." },
		{ "stored long", storedLong, "Invalid .RMD file (size: 24577)." },
		{ "stored short", storedShort, "Invalid .RMD file (size: 24575)." },
		{ "partial block", RmdWriter::writeRuns(6, { { -6, { 1 } } }), "decodes to 6 words, a block has 12288" },
		{ "oversized block", RmdWriter::writeRuns(0xFFFF, { { -30000, { 1 } } }), "decodes to 65535 words" },
		{ "repeat past block", RmdWriter::writeRuns(BLOCK_WORDS, { { -32000, { 1 } } }), "Run at offset 2 of \"WILD001.RMD\" writes 19712 words past the block." },
		{ "literals past block", RmdWriter::writeRuns(BLOCK_WORDS, { { -12287, { 1 } }, { 2, { 1, 2 } } }), "Run at offset 6 of \"WILD001.RMD\" writes 1 words past the block." },
		{ "runs end early", RmdWriter::writeRuns(BLOCK_WORDS, { { -12000, { 1 } } }), "end with 12000 of 12288 words decoded" },
		{ "literals cut", RmdWriter::writeRuns(BLOCK_WORDS, { { 5, { 1, 2 } } }), "end with 5 of 12288" },
	};

	RMDFile rmd;
	std::vector<uint16_t> marked(LAYER_VALUES, 0);
	marked[LAYER_VALUES - 1] = 42;
	ASSERT_TRUE(readRmd(RmdWriter::writeStored(zeros, zeros, marked), rmd));
	for (const Case &c : cases)
	{
		std::string errors;
		EXPECT_FALSE(readRmd(c.bytes, rmd, &errors)) << c.name;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ": " << errors;
		EXPECT_EQ(42, rmd.getMAP2().get(63, 63)) << c.name;
	}
}
