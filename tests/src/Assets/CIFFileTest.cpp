#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/CIFFile.h"
#include "kit/ByteFile.h"
#include "kit/CifWriter.h"
#include "kit/GameFolder.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	Bytes randomRuns(std::mt19937 &rng, int count)
	{
		// Runs give the compressors repeats and references as well as literals.
		Bytes pixels(static_cast<size_t>(count));
		uint8_t value = 0;
		for (uint8_t &p : pixels)
		{
			if ((rng() % 3) == 0)
			{
				value = static_cast<uint8_t>(rng());
			}

			p = value;
		}

		return pixels;
	}

	using TestKit::captureStderr;
	using TestKit::pixelsOf;
}

TEST(CIFFileTest, EveryKindRoundTrips)
{
	std::mt19937 rng(112);
	for (const int kind : { 0, 2, 4, 8 })
	{
		// Offsets both zero and not; sizes including a one-pixel and a one-row image.
		std::vector<TestKit::CifWriter::Image> images(4);
		const int sizes[4][2] = { { 23, 17 }, { 1, 1 }, { 40, 1 }, { 9, 30 } };
		for (size_t i = 0; i < images.size(); i++)
		{
			images[i].xOffset = (i % 2 == 0) ? 0 : static_cast<int>(100 + i);
			images[i].yOffset = (i % 2 == 0) ? 0 : 65535;
			images[i].width = sizes[i][0];
			images[i].height = sizes[i][1];
			images[i].pixels = randomRuns(rng, images[i].width * images[i].height);
		}

		const Bytes file = TestKit::CifWriter::write(images, kind);
		CIFFile cif;
		ASSERT_TRUE(cif.initFromBytes("ICONS.CIF", TestKit::asByteSpan(file))) << "kind " << kind;
		ASSERT_EQ(4, cif.getImageCount()) << "kind " << kind;
		for (int i = 0; i < 4; i++)
		{
			const TestKit::CifWriter::Image &image = images[static_cast<size_t>(i)];
			EXPECT_EQ(image.width, cif.getWidth(i)) << "kind " << kind << " image " << i;
			EXPECT_EQ(image.height, cif.getHeight(i)) << "kind " << kind << " image " << i;
			EXPECT_EQ(Int2(image.xOffset, image.yOffset), cif.getOffset(i)) << "kind " << kind << " image " << i;
			EXPECT_EQ(image.pixels, pixelsOf(cif, i)) << "kind " << kind << " image " << i;
		}
	}
}

TEST(CIFFileTest, FirstRecordsLowByteDecodesEveryRecord)
{
	std::mt19937 rng(113);
	std::vector<TestKit::CifWriter::Image> images(2);
	for (TestKit::CifWriter::Image &image : images)
	{
		image.width = 12;
		image.height = 7;
		image.pixels = randomRuns(rng, 84);
	}

	// The second record claims raw but holds RLE like the first.
	images[1].flags = 0;
	const Bytes rle = TestKit::CifWriter::write(images, 2);
	CIFFile cif;
	ASSERT_TRUE(cif.initFromBytes("A.CIF", TestKit::asByteSpan(rle)));
	ASSERT_EQ(2, cif.getImageCount());
	EXPECT_EQ(images[1].pixels, pixelsOf(cif, 1));

	// A high byte does not change the kind.
	images[0].flags = 0x0104;
	images[1].flags = 0x0300;
	const Bytes type04 = TestKit::CifWriter::write(images, 4);
	ASSERT_TRUE(cif.initFromBytes("B.CIF", TestKit::asByteSpan(type04)));
	ASSERT_EQ(2, cif.getImageCount());
	EXPECT_EQ(images[0].pixels, pixelsOf(cif, 0));
	EXPECT_EQ(images[1].pixels, pixelsOf(cif, 1));

	images[0].flags = 0x0101;
	const Bytes unknown = TestKit::CifWriter::write(images, 0);
	bool result = true;
	const std::string errors = captureStderr([&]() { result = cif.initFromBytes("C.CIF", TestKit::asByteSpan(unknown)); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: Unrecognized flags 257.")) << errors;
}

TEST(CIFFileTest, HeaderlessFilesByExactName)
{
	struct Case
	{
		const char *name;
		int width, height;
	};

	const Case cases[] = {
		{ "BRASS.CIF", 8, 8 }, { "BRASS2.CIF", 8, 8 }, { "MARBLE.CIF", 3, 3 },
		{ "MARBLE2.CIF", 3, 3 }, { "PARCH.CIF", 20, 20 }, { "SCROLL.CIF", 20, 20 },
	};

	std::mt19937 rng(114);
	for (const Case &c : cases)
	{
		std::vector<Bytes> tiles(9);
		for (Bytes &tile : tiles)
		{
			tile.resize(static_cast<size_t>(c.width * c.height));
			for (uint8_t &p : tile)
			{
				p = static_cast<uint8_t>(rng());
			}
		}

		// Byte 8 would be an unknown kind in a headered file.
		tiles[0][8 % tiles[0].size()] = 0x55;
		Bytes file = TestKit::CifWriter::writeHeaderless(tiles);
		CIFFile cif;
		ASSERT_TRUE(cif.initFromBytes(c.name, TestKit::asByteSpan(file))) << c.name;
		ASSERT_EQ(9, cif.getImageCount()) << c.name;
		for (int i = 0; i < 9; i++)
		{
			EXPECT_EQ(c.width, cif.getWidth(i)) << c.name;
			EXPECT_EQ(c.height, cif.getHeight(i)) << c.name;
			EXPECT_EQ(Int2(0, 0), cif.getOffset(i)) << c.name;
			EXPECT_EQ(tiles[static_cast<size_t>(i)], pixelsOf(cif, i)) << c.name << " image " << i;
		}

		file.pop_back();
		bool result = true;
		const std::string errors = captureStderr([&]() { result = cif.initFromBytes(c.name, TestKit::asByteSpan(file)); });
		EXPECT_FALSE(result) << c.name;
		EXPECT_NE(std::string::npos, errors.find(std::string("Error: \"") + c.name + "\"")) << errors;
	}
}

TEST(CIFFileTest, OverrideNeedsTheExactNameThroughTheFileSystem)
{
	// One raw record of 3588 x 1: 3600 bytes, as many as the parchment's nine 20 x 20 tiles.
	std::mt19937 rng(115);
	TestKit::CifWriter::Image image;
	image.xOffset = 7;
	image.yOffset = 9;
	image.width = 3588;
	image.height = 1;
	image.pixels = randomRuns(rng, 3588);
	const Bytes file = TestKit::CifWriter::write({ image }, 0);
	ASSERT_EQ(3600u, file.size());

	TestKit::GameFolder folder;
	folder.writeFile("PARCH.CIF", file);

	CIFFile exact;
	ASSERT_TRUE(exact.init("PARCH.CIF"));
	ASSERT_EQ(9, exact.getImageCount());
	EXPECT_EQ(Bytes(file.begin() + 400, file.begin() + 800), pixelsOf(exact, 1));

	// The lower-case name still finds the file, but reads it as headered.
	CIFFile lower;
	ASSERT_TRUE(lower.init("parch.cif"));
	ASSERT_EQ(1, lower.getImageCount());
	EXPECT_EQ(Int2(7, 9), lower.getOffset(0));
	EXPECT_EQ(image.pixels, pixelsOf(lower, 0));

	CIFFile missing;
	bool result = true;
	const std::string errors = captureStderr([&]() { result = missing.init("NONE.CIF"); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: Could not read \"NONE.CIF\".")) << errors;
}

TEST(CIFFileTest, EmptyFileAndShortRawRecord)
{
	CIFFile cif;
	ASSERT_TRUE(cif.initFromBytes("EMPTY.CIF", Span<const std::byte>()));
	EXPECT_EQ(0, cif.getImageCount());

	// A raw record shorter than its image leaves the rest cleared.
	const Bytes file = { 0, 0, 0, 0, 3, 0, 2, 0, 0, 0, 4, 0, 9, 8, 7, 6 };
	ASSERT_TRUE(cif.initFromBytes("SHORT.CIF", TestKit::asByteSpan(file)));
	ASSERT_EQ(1, cif.getImageCount());
	EXPECT_EQ((Bytes { 9, 8, 7, 6, 0, 0 }), pixelsOf(cif, 0));
}

TEST(CIFFileTest, SmallFilesCantClaimManyLargeImages)
{
	// Records of 12 bytes claiming 1024 x 1024 raw pixels each: one largest image may be mostly default fill,
	// but beyond it a file's images can't hold more than RLE's 64 pixels per byte of the file.
	Bytes record = { 0, 0, 0, 0, 0x00, 0x04, 0x00, 0x04, 0, 0, 0, 0 };
	Bytes file;
	for (int i = 0; i < 64; i++)
	{
		file.insert(file.end(), record.begin(), record.end());
	}

	CIFFile cif;
	bool result = true;
	const std::string errors = captureStderr([&]() { result = cif.initFromBytes("MANY.CIF", TestKit::asByteSpan(file)); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos,
		errors.find("Error: \"MANY.CIF\" record at offset 12 brings its images to 2097152 pixels, more than 768 bytes can encode."))
		<< errors;

	ASSERT_TRUE(cif.initFromBytes("ONE.CIF", TestKit::asByteSpan(record)));
	ASSERT_EQ(1, cif.getImageCount());
	EXPECT_EQ(1024, cif.getWidth(0));
	EXPECT_EQ(0, cif.getPixels(0).get(1023, 1023));
}

TEST(CIFFileTest, MalformedRecordsAreRejected)
{
	TestKit::CifWriter::Image image;
	image.width = 4;
	image.height = 4;
	image.pixels = Bytes(16, 3);
	const Bytes raw = TestKit::CifWriter::write({ image }, 0);
	const Bytes rle = TestKit::CifWriter::write({ image }, 2);

	auto withU16 = [](Bytes bytes, size_t offset, int value)
	{
		bytes[offset] = static_cast<uint8_t>(value & 0xFF);
		bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
		return bytes;
	};

	Bytes trailingPartialHeader = raw;
	trailingPartialHeader.insert(trailingPartialHeader.end(), { 1, 2, 3, 4, 5 });
	Bytes rleOverflow = withU16(rle, 6, 1); // The run of 16 no longer fits 4 x 1.
	const Bytes type08Prefix = { 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 1, 0, 0 };

	struct Case
	{
		const char *label;
		Bytes file;
		const char *message;
	};

	const Case cases[] = {
		{ "header shorter than the flags", Bytes { 1, 2, 3, 4, 5, 6, 7 }, "is too short for a .CIF record header (7 bytes)." },
		{ "partial header after a record", trailingPartialHeader, "record at offset 28 has a partial header (5 bytes)." },
		{ "data past the end", withU16(raw, 10, 17), "17 data bytes run past the end of the file." },
		{ "raw data longer than the image", withU16(raw, 6, 3), "raw record at offset 0 has 16 bytes for 4x3 pixels." },
		{ "RLE output overflow", rleOverflow, "Could not decode \"BAD.CIF\" record at offset 0." },
		{ "type 08 without its prefix", type08Prefix, "shorter than its 2-byte prefix." },
		{ "image too large", withU16(withU16(raw, 4, 2000), 6, 2000), "is too large (2000x2000)." },
	};

	for (const Case &c : cases)
	{
		CIFFile cif;
		bool result = true;
		const std::string errors = captureStderr([&]() { result = cif.initFromBytes("BAD.CIF", TestKit::asByteSpan(c.file)); });
		EXPECT_FALSE(result) << c.label;
		EXPECT_NE(std::string::npos, errors.find("Error: ")) << c.label;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.label << ": " << errors;
	}
}

TEST(CIFFileDeathTest, ImageIndexOutsideTheFile)
{
	Debug::setMessageBoxEnabled(false);
	CIFFile cif;
	const Bytes file = { 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 5 };
	ASSERT_TRUE(cif.initFromBytes("ONE.CIF", TestKit::asByteSpan(file)));
	EXPECT_EXIT(cif.getPixels(1), testing::ExitedWithCode(1), "Index '1' out of bounds\\.");
}
