#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/INFFile.h"
#include "kit/CommandRun.h"
#include "kit/ImgWriter.h"
#include "kit/InfWriter.h"
#include "kit/MifWriter.h"
#include "kit/RawTileWriter.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TempDirectory.h"

// The developer tool's entities command over a synthetic installation holding a two-chunk interior whose
// floor carries flats: a barrel at z = 63 (the first chunk) and a locked chest and an NPC past the border. The
// .MIF's columns run along z and its rows along x.
namespace
{
	constexpr int WIDTH = 128;
	constexpr int DEPTH = 64;

	std::vector<uint16_t> makeFloor()
	{
		std::vector<uint16_t> values(WIDTH * DEPTH, 0x0100);
		const auto placeFlat = [&values](int x, int z, int flatIndex)
		{ values[(z * WIDTH) + x] = static_cast<uint16_t>(0x0100 | (flatIndex + 1)); };
		placeFlat(63, 10, 0);
		placeFlat(64, 10, 1);
		placeFlat(70, 20, 3);
		return values;
	}

	std::string toText(const std::vector<uint8_t> &bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	class EntitiesCommandTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory game, temp;

		void SetUp() override
		{
			TestKit::SyntheticInstallation installation;
			TestKit::MifWriter::Level level;
			level.addText("INFO", "TEST.INF");
			level.addLayer("FLOR", makeFloor());
			level.addLayer("MAP1", std::vector<uint16_t>(WIDTH * DEPTH, 0));
			TestKit::MifWriter writer(WIDTH, DEPTH);
			writer.addLevel(level);
			installation.files["TEST.MIF"] = toText(writer.build());
			const std::string infText = TestKit::InfWriter::writePlain({ "@FLOORS", "FLOOR.IMG", "*CEILING", "CEIL.IMG", "@WALLS",
			                                                             "*WETCHASM", "WALL.IMG", "@FLATS", "BARREL.IMG", "*ITEM 7",
			                                                             "CHEST.IMG", "*ITEM 8", "OPEN.IMG", "*ITEM 16", "NPC.IMG" });
			installation.files["TEST.INF"] = TestKit::InfWriter::scramble(infText, INFFile::SCRAMBLE_KEY);

			// The water chasm's animated surface, which every interior's chasm kinds name.
			const std::vector<uint8_t> screen(320 * 100, 1);
			installation.files["WATERANI.RCI"] = toText(TestKit::RawTileWriter::writeRci({ screen, screen }));
			for (const char *name : { "BARREL.IMG", "CHEST.IMG", "OPEN.IMG", "NPC.IMG" })
			{
				TestKit::ImgWriter::Image image;
				image.width = 64;
				image.height = 96;
				image.pixels.assign(64 * 96, 1);
				installation.files[name] = toText(TestKit::ImgWriter::write(image));
			}

			std::string error;
			ASSERT_TRUE(installation.write(this->game.getPath(), true, &error)) << error;
		}

		TestKit::CommandRun run(const std::vector<std::string> &arguments) const
		{
			std::vector<std::string> all = { "entities", this->game.getPath() };
			all.insert(all.end(), arguments.begin(), arguments.end());
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, all, this->temp);
		}
	};
} // namespace

// Each entity takes a transform slot in a uniform buffer, which the tool's renderer holds in memory: no error line.
TEST_F(EntitiesCommandTest, ListsTheEntitiesOfOneChunk)
{
	TestKit::CommandRun run = this->run({ "TEST.MIF", "0", "0" });
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(std::string::npos, run.errors.find("Error")) << run.errors;
	EXPECT_NE(std::string::npos, run.output.find("Chunk (0, 0) of \"TEST.MIF\" level 0: 1 entities, 1 level definition(s)\n"))
	    << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" decoration def ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" at (10.500, ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find(", 63.500) ")) << run.output;

	run = this->run({ "TEST.MIF", "0", "1" });
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(std::string::npos, run.errors.find("Error")) << run.errors;
	EXPECT_NE(std::string::npos, run.output.find("Chunk (0, 1) of \"TEST.MIF\" level 0: 2 entities, 2 level definition(s)\n"))
	    << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" container def ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" locked ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" npc def ")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find(" name \"")) << run.output;
}

TEST_F(EntitiesCommandTest, RefusesChunksOutsideTheLevelAndBadArguments)
{
	TestKit::CommandRun run = this->run({ "TEST.MIF", "0", "2" });
	EXPECT_EQ(1, run.status);
	EXPECT_NE(std::string::npos, run.errors.find("Level 0 of \"TEST.MIF\" has chunks (0, 0) to (0, 1).")) << run.errors;

	run = this->run({ "TEST.MIF", "x", "0" });
	EXPECT_EQ(2, run.status);
	EXPECT_NE(std::string::npos, run.errors.find("Usage: gvtool entities")) << run.errors;

	run = this->run({ "MISSING.MIF", "0", "0" });
	EXPECT_EQ(1, run.status);
	EXPECT_NE(std::string::npos, run.errors.find("Couldn't build the interior \"MISSING.MIF\".")) << run.errors;
}
