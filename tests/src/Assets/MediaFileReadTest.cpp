#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/FLCFile.h"
#include "Assets/IMGFile.h"
#include "Assets/LGTFile.h"
#include "Assets/RCIFile.h"
#include "Assets/SETFile.h"
#include "Assets/TXTFile.h"
#include "kit/BsaWriter.h"
#include "kit/ByteFile.h"
#include "kit/FlcWriter.h"
#include "kit/ImgWriter.h"
#include "kit/RawTileWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "vfs/Manager.h"

namespace
{
	// Every media reader through the virtual file system: a file from the game folder, one from the
	// archive, and the error lines of a missing file.
	class MediaFileReadTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory temp;

		void SetUp() override
		{
			TestKit::ImgWriter::Image image;
			image.width = 3;
			image.height = 2;
			image.compression = 4;
			image.pixels = { 1, 2, 3, 4, 5, 6 };
			image.palette = std::vector<uint8_t>(768, 63);
			const std::vector<uint8_t> img = TestKit::ImgWriter::write(image);

			this->temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().add("ARCH.IMG", TestKit::asString(img)).build());
			this->temp.writeFile("LOOSE.IMG", TestKit::asString(img));

			TestKit::FlcWriter flc(2, 2, 50);
			for (int i = 0; i < 2; i++)
			{
				flc.beginFrame();
				flc.addByteRun({ 9, 9, 9, static_cast<uint8_t>(i) });
				flc.endFrame();
			}

			this->temp.writeFile("ANIM.FLC", TestKit::asString(flc.finish()));
			this->temp.writeFile("WALL.SET", TestKit::asString(TestKit::RawTileWriter::writeSet({ std::vector<uint8_t>(4096, 8) })));
			this->temp.writeFile("WATER.RCI", TestKit::asString(TestKit::RawTileWriter::writeRci({ std::vector<uint8_t>(32000, 7) })));
			this->temp.writeFile("SKY.TXT", TestKit::asString(TestKit::RawTileWriter::writeTxt(std::vector<uint16_t>(16384, 0x1234))));
			this->temp.writeFile("NORMAL.LGT",
				TestKit::asString(TestKit::RawTileWriter::writeLgt(std::vector<std::vector<uint8_t>>(13, std::vector<uint8_t>(256, 6)))));

			VFS::Manager::get().clear();
			VFS::Manager::get().initialize(std::string(this->temp.getPath()));
		}

		void TearDown() override
		{
			VFS::Manager::get().clear();
		}
	};
}

TEST_F(MediaFileReadTest, ReadsFilesAndReportsMissingOnes)
{
	IMGFile loose, archived;
	ASSERT_TRUE(loose.init("LOOSE.IMG"));
	ASSERT_TRUE(archived.init("ARCH.IMG"));
	EXPECT_EQ(6, archived.getPixels().get(2, 1));
	ASSERT_NE(nullptr, archived.getPalette());
	Palette palette;
	ASSERT_TRUE(IMGFile::extractPalette("ARCH.IMG", palette));
	EXPECT_EQ(Color(255, 255, 255, 255), palette[1]);

	FLCFile flc;
	ASSERT_TRUE(flc.init("ANIM.FLC"));
	EXPECT_EQ(1, flc.getFrameCount());
	SETFile set;
	ASSERT_TRUE(set.init("WALL.SET"));
	EXPECT_EQ(1, set.getImageCount());
	RCIFile rci;
	ASSERT_TRUE(rci.init("WATER.RCI"));
	EXPECT_EQ(7, rci.getPixels(0).get(319, 99));
	TXTFile txt;
	ASSERT_TRUE(txt.init("SKY.TXT"));
	EXPECT_EQ(0x1234, txt.getPixels().get(127, 127));
	LGTFile lgt;
	ASSERT_TRUE(lgt.init("NORMAL.LGT"));
	EXPECT_EQ(6, lgt.getLightTables().get(255, 12));

	// The placeholder images need no file.
	IMGFile placeholder;
	EXPECT_TRUE(placeholder.init("SFOUNF1T.IMG"));

	struct Missing
	{
		const char *name;
		std::function<bool()> read;
		const char *message;
	};

	const Missing cases[] = {
		{ "img", [] { IMGFile f; return f.init("NONE.IMG"); }, "Could not read \"NONE.IMG\"." },
		{ "palette", [] { Palette p; return IMGFile::extractPalette("NONE.IMG", p); }, "Could not read \"NONE.IMG\"." },
		{ "flc", [] { FLCFile f; return f.init("NONE.FLC"); }, "Could not read \"NONE.FLC\"." },
		{ "set", [] { SETFile f; return f.init("NONE.SET"); }, "Could not open \"NONE.SET\"." },
		{ "rci", [] { RCIFile f; return f.init("NONE.RCI"); }, "Could not read \"NONE.RCI\"." },
		{ "txt", [] { TXTFile f; return f.init("NONE.TXT"); }, "Could not open \"NONE.TXT\"." },
		{ "lgt", [] { LGTFile f; return f.init("NONE.LGT"); }, "Could not read \"NONE.LGT\"." },
	};

	for (const Missing &c : cases)
	{
		bool result = true;
		const std::string errors = TestKit::captureStderr([&]() { result = c.read(); });
		EXPECT_FALSE(result) << c.name;
		EXPECT_NE(std::string::npos, errors.find(std::string("Error: ") + c.message)) << c.name << ": " << errors;
	}
}
