#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/MIFFile.h"
#include "MapGenerationTestUtils.h"
#include "Math/DovraRandom.h"
#include "World/DovraCityUtils.h"
#include "WorldTestUtils.h"

#include "debug/Debug.h"

using WorldTest::captureStderr;

namespace
{
	std::vector<uint8_t> makeCellRange(int first, int end)
	{
		std::vector<uint8_t> cells;
		for (int i = first; i < end; i++)
		{
			cells.push_back(static_cast<uint8_t>(i));
		}

		return cells;
	}

	std::optional<DovraCityBlockPlan> makePlan(uint32_t seed, int blocksPerSide, const std::vector<uint8_t> &reserved,
	                                           uint32_t *outState = nullptr)
	{
		DovraRandom random(seed);
		std::optional<DovraCityBlockPlan> plan = DovraCityUtils::generateCityPlan(
		    blocksPerSide, Span<const uint8_t>(reserved.data(), static_cast<int>(reserved.size())), random);
		if (outState != nullptr)
		{
			*outState = random.getState();
		}

		return plan;
	}

	std::map<MIFUtils::BlockType, int> countBlockTypes(const DovraCityBlockPlan &plan)
	{
		std::map<MIFUtils::BlockType, int> counts;
		for (const DovraCityBlockPlan::Cell &cell : plan.cells)
		{
			counts[cell.blockType]++;
		}

		return counts;
	}

	void expectUniqueBlocksOnce(const DovraCityBlockPlan &plan)
	{
		const std::map<MIFUtils::BlockType, int> counts = countBlockTypes(plan);
		for (const MIFUtils::BlockType blockType : { MIFUtils::BlockType::MG, MIFUtils::BlockType::TS })
		{
			EXPECT_EQ(1, counts.count(blockType) ? counts.at(blockType) : 0) << static_cast<int>(blockType);
		}

		for (const MIFUtils::BlockType blockType :
		     { MIFUtils::BlockType::EQ, MIFUtils::BlockType::NB, MIFUtils::BlockType::TP, MIFUtils::BlockType::TV })
		{
			EXPECT_LE(1, counts.count(blockType) ? counts.at(blockType) : 0) << static_cast<int>(blockType);
		}

		EXPECT_EQ(0U, counts.count(MIFUtils::BlockType::Empty));
	}
} // namespace

TEST(DovraCityUtilsTest, GoldenCityPlans)
{
	struct GoldenCase
	{
		uint32_t seed;
		int blocksPerSide;
		std::vector<uint8_t> reserved;
		const char *expectedText;
		uint32_t expectedState; // Building names go on from here.
	};

	// A village whose reserved list covers 10 of its 16 cells gets the six unique blocks and nothing else. In
	// the 3 x 3 cases the first draw of seed 1 is (7143469 >> 16) mod 9 = 109 mod 9 = 1, a reserved cell, so
	// EQ goes to the next draw's cell.
	const GoldenCase cases[] = { { 0x00100020, 4, makeCellRange(0, 10),
		                           "reserved reserved reserved reserved\n"
		                           "reserved reserved reserved reserved\n"
		                           "reserved reserved TSBD10B  NBBD2A\n"
		                           "EQBD4C   MGBD9A   TPBD6A   TVBD12B\n",
		                           1179452320 },
		                         { 1,
		                           3,
		                           { 0, 1, 2 },
		                           "reserved reserved reserved\n"
		                           "EQBD3B   TPBD1B   MGBD2D\n"
		                           "TSBD9D   NBBD3B   TVBD4A\n",
		                           2342873421 },
		                         { 0x00020003,
		                           3,
		                           {},
		                           "MGBD8A   BSBD15C  BSBD10D\n"
		                           "EQBD3D   TSBD1B   TPBD1A\n"
		                           "TPBD8D   NBBD6B   TVBD4A\n",
		                           3083081271 } };

	for (const GoldenCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.seed);
		uint32_t state = 0;
		const std::optional<DovraCityBlockPlan> plan = makePlan(testCase.seed, testCase.blocksPerSide, testCase.reserved, &state);
		ASSERT_TRUE(plan.has_value());
		EXPECT_EQ(testCase.expectedText, DovraCityUtils::makeCityPlanText(*plan));
		EXPECT_EQ(testCase.expectedState, state);
		expectUniqueBlocksOnce(*plan);

		// The same request gives the same plan.
		const std::optional<DovraCityBlockPlan> again = makePlan(testCase.seed, testCase.blocksPerSide, testCase.reserved);
		ASSERT_TRUE(again.has_value());
		EXPECT_EQ(DovraCityUtils::makeCityPlanText(*plan), DovraCityUtils::makeCityPlanText(*again));
	}
}

TEST(DovraCityUtilsTest, ReservedCellsAndImpossibleGrids)
{
	// Reserved bytes at or beyond the cell count are ignored.
	const std::optional<DovraCityBlockPlan> plain = makePlan(0x00050007, 4, {});
	const std::optional<DovraCityBlockPlan> outOfRange = makePlan(0x00050007, 4, { 16, 200, 255 });
	ASSERT_TRUE(plain.has_value() && outOfRange.has_value());
	EXPECT_EQ(DovraCityUtils::makeCityPlanText(*plain), DovraCityUtils::makeCityPlanText(*outOfRange));

	// Five free cells can't take six unique blocks; no grid at all can't either.
	struct FailCase
	{
		int blocksPerSide;
		std::vector<uint8_t> reserved;
		const char *expectedError;
	};

	const FailCase failCases[] = { { 3, { 0, 1, 2, 3 }, "Error: Can't place the city's 6 unique blocks in 5 free cells." },
		                           { 2, {}, "Error: Can't place the city's 6 unique blocks in 4 free cells." },
		                           { 0, {}, "Error: Can't make a city of 0 blocks per side." } };

	for (const FailCase &failCase : failCases)
	{
		std::optional<DovraCityBlockPlan> plan;
		const std::string log = captureStderr([&]() { plan = makePlan(1, failCase.blocksPerSide, failCase.reserved); });
		EXPECT_FALSE(plan.has_value());
		EXPECT_NE(std::string::npos, log.find(failCase.expectedError)) << log;
	}
}

TEST(DovraCityUtilsTest, StuckGeneratorStillFillsEveryCell)
{
	// State 0 draws cell 0 for ever; the blocks take the next free cells instead, with one warning naming
	// the seed. The first block's draw of cell 0 finds it reserved too.
	std::optional<DovraCityBlockPlan> plan;
	std::string log = captureStderr([&]() { plan = makePlan(0, 4, { 0, 2 }); });
	ASSERT_TRUE(plan.has_value());
	EXPECT_EQ("reserved EQBD1A   reserved MGBD1A\n"
	          "NBBD1A   TPBD1A   TVBD1A   TSBD1A\n"
	          "BSBD1A   BSBD1A   BSBD1A   BSBD1A\n"
	          "BSBD1A   BSBD1A   BSBD1A   BSBD1A\n",
	          DovraCityUtils::makeCityPlanText(*plan));
	EXPECT_EQ(1, WorldTest::countOccurrences(log, "Warning: ")) << log;
	const std::string warning = "Warning: City plan from seed 0: 14 of the blocks found no free cell in 16384 draws and took the next one.";
	EXPECT_NE(std::string::npos, log.find(warning)) << log;

	// A seed that reaches every cell says nothing.
	log = captureStderr([&]() { plan = makePlan(1, 4, { 0, 2 }); });
	ASSERT_TRUE(plan.has_value());
	EXPECT_EQ("", log);
}

TEST(DovraCityUtilsTest, VariationRollsOfZeroGiveOne)
{
	// Variation 0 never appears: a roll of 0 or 1 gives 1, so 1 comes about twice as often as 2.
	int ones = 0;
	int twos = 0;
	for (uint32_t seed = 1; seed <= 300; seed++)
	{
		const std::optional<DovraCityBlockPlan> plan = makePlan(seed * 65537, 6, {});
		ASSERT_TRUE(plan.has_value());
		for (const DovraCityBlockPlan::Cell &cell : plan->cells)
		{
			ASSERT_GE(cell.variation, 1);
			ASSERT_LT(cell.variation, MIFUtils::getCityBlockVariations(cell.blockType));
			ones += (cell.variation == 1) ? 1 : 0;
			twos += (cell.variation == 2) ? 1 : 0;
		}
	}

	EXPECT_GT(ones, (twos * 3) / 2);
	EXPECT_LT(ones, (twos * 5) / 2);
}

TEST(DovraCityUtilsTest, BlocksAreCopiedIntoTheirCells)
{
	const std::optional<DovraCityBlockPlan> plan = makePlan(1, 3, { 0, 1, 2 });
	ASSERT_TRUE(plan.has_value());

	// One 20 x 20 block file per placed cell; the values name the cell and the voxel. Cell 4 has no MAP2.
	std::vector<MIFFile> mifs(static_cast<size_t>(plan->cells.size()));
	for (int cellIndex = 0; cellIndex < static_cast<int>(plan->cells.size()); cellIndex++)
	{
		const DovraCityBlockPlan::Cell &cell = plan->cells[static_cast<size_t>(cellIndex)];
		if (!DovraCityBlockPlan::isPlaced(cell))
		{
			continue;
		}

		const uint16_t tag = static_cast<uint16_t>(cellIndex << 12);
		const MapGenerationTest::LayerFunction map2 = (cellIndex == 4) ? MapGenerationTest::LayerFunction() : [tag](int x, int y) {
			return static_cast<uint16_t>(tag + 0x800 + (y * 20) + x);
		};
		MapGenerationTest::initMif(mifs[static_cast<size_t>(cellIndex)], plan->getMifName(cell),
		                           MapGenerationTest::writeMif(
		                               20, 20, [tag](int x, int y) { return static_cast<uint16_t>(tag + (y * 20) + x); },
		                               [tag](int x, int y) { return static_cast<uint16_t>(tag + 0x400 + (y * 20) + x); }, map2));
	}

	const Int2 origin(2, 1);
	Buffer2D<uint16_t> flor(64, 64), map1(64, 64), map2(64, 64);
	flor.fill(0xEEEE);
	map1.fill(0xEEEE);
	map2.fill(0xEEEE);
	ASSERT_TRUE(
	    DovraCityUtils::writeCityBlocks(*plan, origin, Span<const MIFFile>(mifs.data(), static_cast<int>(mifs.size())), flor, map1, map2));

	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 64; x++)
		{
			const int cellX = x - origin.x;
			const int cellY = y - origin.y;
			uint16_t expectedFlor = 0xEEEE, expectedMap1 = 0xEEEE, expectedMap2 = 0xEEEE;
			if ((cellX >= 0) && (cellY >= 20) && (cellX < 60) && (cellY < 60))
			{
				const int cellIndex = ((cellY / 20) * 3) + (cellX / 20);
				const int inner = ((cellY % 20) * 20) + (cellX % 20);
				expectedFlor = static_cast<uint16_t>((cellIndex << 12) + inner);
				expectedMap1 = static_cast<uint16_t>(expectedFlor + 0x400);
				expectedMap2 = (cellIndex == 4) ? 0 : static_cast<uint16_t>(expectedFlor + 0x800);
			}

			ASSERT_EQ(expectedFlor, flor.get(x, y)) << x << ", " << y;
			ASSERT_EQ(expectedMap1, map1.get(x, y)) << x << ", " << y;
			ASSERT_EQ(expectedMap2, map2.get(x, y)) << x << ", " << y;
		}
	}

	// A block that would reach past the layers, and a missing block file, fail with an error line.
	bool result = true;
	std::string log = captureStderr(
	    [&]()
	    {
		    result = DovraCityUtils::writeCityBlocks(*plan, Int2(5, 5), Span<const MIFFile>(mifs.data(), static_cast<int>(mifs.size())),
		                                             Span2D<uint16_t>(flor.get(), 64, 64), Span2D<uint16_t>(map1.get(), 64, 64),
		                                             Span2D<uint16_t>(map2.get(), 64, 64));
	    });

	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, log.find("doesn't fit in the city's 64 x 64 voxels.")) << log;

	mifs.pop_back();
	log = captureStderr(
	    [&]()
	    {
		    result = DovraCityUtils::writeCityBlocks(*plan, origin, Span<const MIFFile>(mifs.data(), static_cast<int>(mifs.size())), flor,
		                                             map1, map2);
	    });

	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, log.find("Error: Could not find .MIF file \"TVBD4A.MIF\".")) << log;
}

TEST(DovraCityUtilsTest, PalaceGraphicsAreRevisedOnTheFirstEdgeFound)
{
	constexpr int W = 10;
	constexpr int D = 12;

	struct PalaceCase
	{
		const char *name;
		std::vector<std::pair<Int2, uint16_t>> marks;    // Voxels set before the revision.
		std::vector<std::pair<Int2, uint16_t>> expected; // Voxels that must hold a new value after it.
	};

	const PalaceCase cases[] = {
		{ "north with gate 3 inward",
		  { { Int2(4, 0), 0x9123 }, { Int2(4, 3), 0xA000 } },
		  { { Int2(4, 0), 0xA5B4 }, { Int2(5, 0), 0xA5B5 }, { Int2(4, 3), 0xA1B3 }, { Int2(5, 3), 0xA1B3 } } },
		{ "south with gate 2 inward",
		  { { Int2(3, D - 1), 0x9000 }, { Int2(3, D - 3), 0xAFFF } },
		  { { Int2(3, D - 1), 0xA535 }, { Int2(4, D - 1), 0xA534 }, { Int2(3, D - 3), 0xA133 }, { Int2(4, D - 3), 0xA133 } } },
		{ "west with gate 1 inward",
		  { { Int2(0, 5), 0x9000 }, { Int2(1, 5), 0xA000 } },
		  { { Int2(0, 5), 0xA575 }, { Int2(0, 6), 0xA574 }, { Int2(1, 5), 0xA173 }, { Int2(1, 6), 0xA173 } } },
		{ "east with gate 7 inward",
		  { { Int2(W - 1, 2), 0x9000 }, { Int2(W - 8, 2), 0xA000 } },
		  { { Int2(W - 1, 2), 0xA5F4 }, { Int2(W - 1, 3), 0xA5F5 }, { Int2(W - 8, 2), 0xA1F3 }, { Int2(W - 8, 3), 0xA1F3 } } },
		{ "gate 8 inward is too far",
		  { { Int2(4, 0), 0x9000 }, { Int2(4, 8), 0xA000 } },
		  { { Int2(4, 0), 0xA5B4 }, { Int2(5, 0), 0xA5B5 }, { Int2(4, 8), 0xA000 } } },
		{ "south edge wins over a west edge found later",
		  { { Int2(0, 1), 0x9000 }, { Int2(8, D - 1), 0x9000 } },
		  { { Int2(8, D - 1), 0xA535 }, { Int2(9, D - 1), 0xA534 }, { Int2(0, 1), 0x9000 } } },
		{ "corners are not searched", { { Int2(0, 0), 0x9000 }, { Int2(W - 1, D - 1), 0x9000 } }, {} }
	};

	for (const PalaceCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		Buffer2D<uint16_t> map1(W, D);
		map1.fill(0x1111);
		for (const auto &[voxel, value] : testCase.marks)
		{
			map1.set(voxel.x, voxel.y, value);
		}

		Buffer2D<uint16_t> expected(W, D);
		std::copy(map1.begin(), map1.end(), expected.begin());
		for (const auto &[voxel, value] : testCase.expected)
		{
			expected.set(voxel.x, voxel.y, value);
		}

		const std::string log = captureStderr([&]() { DovraCityUtils::revisePalaceGraphics(map1); });
		EXPECT_TRUE(std::equal(map1.begin(), map1.end(), expected.begin()));
		EXPECT_EQ(testCase.expected.empty(), log.find("Warning: No palace graphics found to revise.") != std::string::npos) << log;
	}
}

TEST(DovraCityUtilsTest, InfNamesByClimateAndWeather)
{
	struct InfCase
	{
		DovraClimateType climate;
		WeatherType weatherType;
		const char *expected;
	};

	const InfCase cases[] = { { DovraClimateType::Temperate, WeatherType::Clear, "TCN.INF" },
		                      { DovraClimateType::Temperate, WeatherType::Rain, "TCW.INF" },
		                      { DovraClimateType::Desert, WeatherType::Overcast, "DCR.INF" },
		                      { DovraClimateType::Mountain, WeatherType::Snow, "MCS.INF" },
		                      { DovraClimateType::Desert, WeatherType::Snow, "DCN.INF" } };

	for (const InfCase &testCase : cases)
	{
		std::string name;
		const std::string log = captureStderr([&]() { name = DovraCityUtils::makeCityInfName(testCase.climate, testCase.weatherType); });
		EXPECT_EQ(testCase.expected, name);
		const bool desertSnow = (testCase.climate == DovraClimateType::Desert) && (testCase.weatherType == WeatherType::Snow);
		EXPECT_EQ(desertSnow, log.find("Warning: Deserts do not have snow templates.") != std::string::npos) << log;
	}

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(DovraCityUtils::makeCityInfName(static_cast<DovraClimateType>(3), WeatherType::Clear), testing::ExitedWithCode(1),
	            "Not implemented: 3");
	EXPECT_EXIT(DovraCityUtils::makeCityInfName(DovraClimateType::Temperate, static_cast<WeatherType>(4)), testing::ExitedWithCode(1),
	            "Not implemented: 4");
}
