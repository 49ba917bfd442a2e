#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/MIFFile.h"
#include "kit/BsaWriter.h"
#include "kit/ByteFile.h"
#include "kit/MifWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/Type08Writer.h"
#include "vfs/Manager.h"

namespace
{
	using TestKit::MifWriter;

	std::vector<uint16_t> makeLayer(int width, int depth, uint16_t base)
	{
		std::vector<uint16_t> values;
		for (int z = 0; z < depth; z++)
		{
			for (int x = 0; x < width; x++)
			{
				values.push_back(static_cast<uint16_t>(base + (z * 0x100) + x));
			}
		}

		return values;
	}

	void expectLayer(Span2D<const uint16_t> layer, int width, int depth, uint16_t base)
	{
		ASSERT_EQ(width, layer.getWidth());
		ASSERT_EQ(depth, layer.getHeight());
		for (int z = 0; z < depth; z++)
		{
			for (int x = 0; x < width; x++)
			{
				EXPECT_EQ(base + (z * 0x100) + x, layer.get(x, z)) << x << ", " << z;
			}
		}
	}

	std::vector<uint16_t> withExtraValues(std::vector<uint16_t> values)
	{
		values.insert(values.end(), { 0xDEAD, 0xBEEF });
		return values;
	}

	bool readMif(const std::vector<uint8_t> &bytes, MIFFile &mif, std::string *errors = nullptr)
	{
		bool result = false;
		const std::string captured = TestKit::captureStderr([&]() { result = mif.initFromBytes("TEST.MIF", TestKit::asByteSpan(bytes)); });
		if (errors != nullptr)
		{
			*errors = captured;
		}

		return result;
	}
}

TEST(MIFFileTest, EveryTagReadsFieldExact)
{
	constexpr int width = 5;
	constexpr int depth = 3;

	MifWriter::Level level0;
	level0.addText("NAME", "First", 12)
		.addText("INFO", "CRYPT1.INF", 16)
		.addNumf(3)
		.addLayer("FLOR", makeLayer(width, depth, 0x1000))
		.addLayer("MAP1", makeLayer(width, depth, 0x2000))
		.addLayer("MAP2", withExtraValues(makeLayer(width, depth, 0x3000))) // Decodes to more than the layer needs.
		.add("FLAT", { 1, 2, 3 })
		.add("INNS", { 4 })
		.add("LOOT", { 5, 6 })
		.add("STOR", { 7, 8, 9, 10 })
		.add("TARG", { 10, 11, 12, 13, 99 })
		.add("LOCK", { 20, 21, 22, 23, 24, 25, 99 })
		.add("TRIG", { 30, 31, 0xFF, 2, 34, 35, 7, 0xFF, 99 })
		.addText("NAME", "Renamed"); // A repeated tag keeps the last.

	MifWriter::Level level1;
	level1.addText("NAME", "Second").add("TARG", { 1 }).add("LOCK", { 1, 2 }).add("TRIG", { 1, 2, 3 });

	const std::vector<uint8_t> bytes = MifWriter(width, depth)
		.setEntryLevel(1)
		.setStartPoint(0, 128, 256)
		.setStartPoint(3, 0xFFFF, 1)
		.setHeaderPadding(7)
		.addLevel(level0)
		.addLevel(level1)
		.build();

	MIFFile mif;
	ASSERT_TRUE(readMif(bytes, mif));
	EXPECT_EQ("TEST.MIF", mif.getName());
	EXPECT_EQ(width, mif.getWidth());
	EXPECT_EQ(depth, mif.getDepth());
	EXPECT_EQ(1, mif.getEntryLevelIndex());
	EXPECT_EQ(Int2(128, 256), mif.getStartPoint(0));
	EXPECT_EQ(Int2(0, 0), mif.getStartPoint(1));
	EXPECT_EQ(Int2(0xFFFF, 1), mif.getStartPoint(3));
	ASSERT_EQ(2, mif.getLevelCount());

	const MIFLevel &first = mif.getLevel(0);
	EXPECT_EQ("Renamed", first.getName());
	EXPECT_EQ("CRYPT1.INF", first.getInfo());
	EXPECT_EQ(3, first.getNumf());
	expectLayer(first.getFLOR(), width, depth, 0x1000);
	expectLayer(first.getMAP1(), width, depth, 0x2000);
	expectLayer(first.getMAP2(), width, depth, 0x3000);

	const auto toVector = [](Span<const uint8_t> span) { return std::vector<uint8_t>(span.begin(), span.end()); };
	EXPECT_EQ(std::vector<uint8_t>({ 1, 2, 3 }), toVector(first.getFLAT()));
	EXPECT_EQ(std::vector<uint8_t>({ 4 }), toVector(first.getINNS()));
	EXPECT_EQ(std::vector<uint8_t>({ 5, 6 }), toVector(first.getLOOT()));
	EXPECT_EQ(std::vector<uint8_t>({ 7, 8, 9, 10 }), toVector(first.getSTOR()));

	ASSERT_EQ(2, first.getTargets().getCount());
	EXPECT_EQ(12, first.getTargets()[1].x);
	EXPECT_EQ(13, first.getTargets()[1].y);
	ASSERT_EQ(2, first.getLocks().getCount());
	EXPECT_EQ(20, first.getLocks()[0].x);
	EXPECT_EQ(24, first.getLocks()[1].y);
	EXPECT_EQ(25, first.getLocks()[1].lockLevel);
	ASSERT_EQ(2, first.getTriggers().getCount());
	EXPECT_EQ(31, first.getTriggers()[0].y);
	EXPECT_EQ(-1, first.getTriggers()[0].textIndex);
	EXPECT_EQ(2, first.getTriggers()[0].soundIndex);
	EXPECT_EQ(34, first.getTriggers()[1].x);
	EXPECT_EQ(7, first.getTriggers()[1].textIndex);
	EXPECT_EQ(-1, first.getTriggers()[1].soundIndex);

	// Records shorter than one entry give empty lists; missing layers stay 0 x 0.
	const MIFLevel &second = mif.getLevel(1);
	EXPECT_EQ("Second", second.getName());
	EXPECT_EQ("", second.getInfo());
	EXPECT_EQ(0, second.getNumf());
	EXPECT_EQ(0, second.getTargets().getCount());
	EXPECT_EQ(0, second.getLocks().getCount());
	EXPECT_EQ(0, second.getTriggers().getCount());
	EXPECT_EQ(0, second.getFLAT().getCount());
	for (const Span2D<const uint16_t> layer : { second.getFLOR(), second.getMAP1(), second.getMAP2() })
	{
		EXPECT_EQ(0, layer.getWidth());
		EXPECT_EQ(0, layer.getHeight());
	}
}

TEST(MIFFileTest, FileWithoutLevels)
{
	MIFFile mif;
	ASSERT_TRUE(readMif(MifWriter(64, 32).setStartPoint(2, 9, 10).build(), mif));
	EXPECT_EQ(64, mif.getWidth());
	EXPECT_EQ(32, mif.getDepth());
	EXPECT_EQ(Int2(9, 10), mif.getStartPoint(2));
	EXPECT_EQ(0, mif.getLevelCount());

	// A header that claims more data than the file has leaves no room for levels either.
	std::vector<uint8_t> bytes = MifWriter(2, 2).addLevel(MifWriter::Level().addText("NAME", "X")).build();
	bytes[4] = 0xFF;
	bytes[5] = 0x7F;
	ASSERT_TRUE(readMif(bytes, mif));
	EXPECT_EQ(0, mif.getLevelCount());

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(static_cast<void>(mif.getLevel(0)), testing::ExitedWithCode(1), "Index '0' out of bounds\\.");
}

// Sizes near the 16-bit limit: a sub-chunk of 65530 data bytes takes 65536 bytes, which must not wrap to 0
// (the reader would never move on); the level chunk's largest size ends the level right after it.
TEST(MIFFileTest, SubChunksNearSizeLimit)
{
	MifWriter::Level level;
	level.addText("NAME", "Big").add("FLAT", std::vector<uint8_t>(65530, 0xAB)).setDeclaredSize(0xFFFF);

	const std::vector<uint8_t> bytes = MifWriter(1, 1)
		.addLevel(level)
		.addLevel(MifWriter::Level().addText("NAME", "Next"))
		.build();

	MIFFile mif;
	ASSERT_TRUE(readMif(bytes, mif));
	ASSERT_EQ(2, mif.getLevelCount());
	EXPECT_EQ("Big", mif.getLevel(0).getName());
	EXPECT_EQ(65530, mif.getLevel(0).getFLAT().getCount());
	EXPECT_EQ(0xAB, mif.getLevel(0).getFLAT()[65529]);
	EXPECT_EQ("Next", mif.getLevel(1).getName());
}

// An unknown tag ends its level with what was read so far; reading goes on at that tag as if it began the
// next level chunk.
TEST(MIFFileTest, UnknownTagEndsLevel)
{
	// The unknown sub-chunk's data is two sub-chunks, which the reader then takes as the next level's.
	const std::vector<uint8_t> nested = MifWriter::Level().addText("NAME", "Inner").addText("INFO", "INNER.INF").build();
	const std::vector<uint8_t> unknownData(nested.begin() + 6, nested.end());

	MifWriter::Level level;
	level.addText("NAME", "Outer").add("ZZZZ", unknownData);

	MIFFile mif;
	std::string errors;
	ASSERT_TRUE(readMif(MifWriter(1, 1).addLevel(level).build(), mif, &errors));
	EXPECT_NE(std::string::npos, errors.find("Warning: Unrecognized .MIF tag \"ZZZZ\".")) << errors;
	ASSERT_EQ(2, mif.getLevelCount());
	EXPECT_EQ("Outer", mif.getLevel(0).getName());
	EXPECT_EQ("", mif.getLevel(0).getInfo());
	EXPECT_EQ("Inner", mif.getLevel(1).getName());
	EXPECT_EQ("INNER.INF", mif.getLevel(1).getInfo());
}

// Only an interior enters at the entry level, and it judges the level itself: a city block or any other file
// whose entry level is past its last level reads, keeping the level as stored.
TEST(MIFFileTest, AnEntryLevelPastTheLastLevelIsKept)
{
	MIFFile mif;
	std::string errors;
	ASSERT_TRUE(readMif(MifWriter(4, 2).setEntryLevel(2).addLevel({}).addLevel({}).build(), mif, &errors)) << errors;
	EXPECT_EQ(2, mif.getEntryLevelIndex());
	EXPECT_EQ(2, mif.getLevelCount());
}

TEST(MIFFileTest, MalformedFilesFailAndLeaveObjectUntouched)
{
	const auto withLevel = [](const MifWriter::Level &level) { return MifWriter(4, 2).addLevel(level).build(); };
	const auto cut = [](std::vector<uint8_t> bytes, size_t removed)
	{
		bytes.resize(bytes.size() - removed);
		return bytes;
	};

	struct Case
	{
		const char *name;
		std::vector<uint8_t> bytes;
		const char *message;
	};

	const Case cases[] = {
		{ "empty", {}, "Invalid .MIF file \"TEST.MIF\" (0 bytes, the header needs 31)." },
		{ "short header", cut(MifWriter(1, 1).build(), 1), "(30 bytes, the header needs 31)" },
		{ "level header cut", MifWriter(1, 1).addRaw({ 'L', 'E', 'V', 'L', 0 }).build(), "Level chunk at offset 31" },
		{ "tag cut", MifWriter(1, 1).addRaw({ 'L', 'E', 'V', 'L', 4, 0, 'N', 'A' }).build(), "Sub-chunk at offset 37" },
		{ "data past end", cut(withLevel(MifWriter::Level().add("FLAT", { 1, 2, 3 })), 1), "sub-chunk \"FLAT\" at offset 37" },
		{ "numf without byte", withLevel(MifWriter::Level().add("NUMF", {})), "sub-chunk \"NUMF\"" },
		{ "layer without size", withLevel(MifWriter::Level().add("MAP1", { 1 })), "sub-chunk \"MAP1\"" },
		{ "layer too small", withLevel(MifWriter::Level().addLayer("FLOR", std::vector<uint16_t>(7, 1))), "Layer of 4 x 2 needs 16 bytes but decodes to 14." },
		// No layer (16 bits of decoded size) could cover it; a map of that size would be gigabytes.
		{ "larger than a layer", MifWriter(256, 128).build(), "\"TEST.MIF\" is 256 x 128 voxels, more than a layer's 65535 bytes can hold." },
	};

	MIFFile mif;
	ASSERT_TRUE(readMif(MifWriter(7, 9).build(), mif));
	for (const Case &c : cases)
	{
		std::string errors;
		EXPECT_FALSE(readMif(c.bytes, mif, &errors)) << c.name;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ": " << errors;
		EXPECT_EQ(7, mif.getWidth()) << c.name;
	}
}

TEST(MIFFileTest, LayerStreamsLastMatchIsCutAtTheLayersEnd)
{
	// Decoded size 16, but the stream's last match runs to 24 bytes: the layer is complete at 16.
	TestKit::Type08Writer type08;
	for (int i = 0; i < 14; i++)
	{
		type08.literal(static_cast<uint8_t>(i));
	}

	type08.match(1, 10);
	std::vector<uint8_t> layer = { 16, 0 };
	const std::vector<uint8_t> stream = type08.finish();
	layer.insert(layer.end(), stream.begin(), stream.end());

	MIFFile mif;
	std::string errors;
	ASSERT_TRUE(readMif(MifWriter(4, 2).addLevel(MifWriter::Level().add("MAP2", layer)).build(), mif, &errors)) << errors;
	const Span2D<const uint16_t> map2 = mif.getLevel(0).getMAP2();
	ASSERT_EQ(4, map2.getWidth());
	ASSERT_EQ(2, map2.getHeight());
	EXPECT_EQ(0x0100, map2.get(0, 0));
	EXPECT_EQ(0x0B0A, map2.get(1, 1));
	EXPECT_EQ(0x0D0C, map2.get(2, 1));
	EXPECT_EQ(0x0D0D, map2.get(3, 1));
}

TEST(MIFFileTest, LayersCantDecodeToMoreThanTheFileEncodes)
{
	// 128 x 128 layers of 32 KiB from empty streams: sub-chunks of 8 bytes. Beyond one layer's worth, a file's
	// layers can't decode to more than type 08's 48 bytes per byte of the file.
	MifWriter::Level level;
	for (const char *tag : { "FLOR", "MAP1" })
	{
		level.add(tag, { 0x00, 0x80 });
	}

	MIFFile mif;
	std::string errors;
	ASSERT_TRUE(readMif(MifWriter(128, 128).addLevel(level).build(), mif, &errors)) << errors;
	EXPECT_EQ(128, mif.getLevel(0).getMAP1().getWidth());

	level.add("MAP2", { 0x00, 0x80 });
	EXPECT_FALSE(readMif(MifWriter(128, 128).addLevel(level).build(), mif, &errors));
	EXPECT_NE(std::string::npos,
		errors.find("Error: Layers up to offset 53 of \"TEST.MIF\" decode to 98304 bytes, more than its 61 bytes can encode.")) << errors;
}

TEST(MIFFileTest, ReadsThroughFileSystem)
{
	TestKit::TempDirectory temp;
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter()
		.add("ARCH.MIF", TestKit::asString(MifWriter(3, 4).addLevel(MifWriter::Level().addText("INFO", "A.INF")).build()))
		.build());
	VFS::Manager::get().clear();
	VFS::Manager::get().initialize(std::string(temp.getPath()));

	MIFFile mif;
	ASSERT_TRUE(mif.init("ARCH.MIF"));
	EXPECT_EQ("ARCH.MIF", mif.getName());
	EXPECT_EQ("A.INF", mif.getLevel(0).getInfo());

	const std::string errors = TestKit::captureStderr([&]() { EXPECT_FALSE(mif.init("NONE.MIF")); });
	EXPECT_NE(std::string::npos, errors.find("Error: Could not read \"NONE.MIF\".")) << errors;
	EXPECT_EQ("ARCH.MIF", mif.getName());
	VFS::Manager::get().clear();
}
