#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/IMGFile.h"
#include "kit/ByteFile.h"
#include "kit/ImgWriter.h"
#include "kit/TestPatterns.h"
#include "kit/Type08Writer.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	Bytes randomPixels(std::mt19937 &rng, int count)
	{
		// Runs make the compressors produce references as well as literals.
		Bytes pixels(static_cast<size_t>(count));
		uint8_t value = 0;
		for (uint8_t &p : pixels)
		{
			if ((rng() % 4) == 0)
			{
				value = static_cast<uint8_t>(rng());
			}

			p = value;
		}

		return pixels;
	}

	Bytes pixelsOf(const IMGFile &img)
	{
		const Buffer2D<uint8_t> &pixels = img.getPixels();
		return Bytes(pixels.begin(), pixels.end());
	}

	using TestKit::captureStderr;
}

TEST(IMGFileTest, HeaderedImagesRoundTrip)
{
	std::mt19937 rng(20);
	Bytes palette(768);
	for (size_t i = 0; i < palette.size(); i++)
	{
		palette[i] = static_cast<uint8_t>(i % 64);
	}

	for (const int compression : { 0, 4, 8 })
	{
		for (const bool withPalette : { false, true })
		{
			TestKit::ImgWriter::Image image;
			image.xOffset = 17 + compression;
			image.yOffset = 300;
			image.width = 37;
			image.height = 23;
			image.compression = compression;
			image.pixels = randomPixels(rng, image.width * image.height);
			if (withPalette)
			{
				image.palette = palette;
			}

			const Bytes file = TestKit::ImgWriter::write(image);
			IMGFile img;
			const std::string label = "compression " + std::to_string(compression) + (withPalette ? " with palette" : "");
			ASSERT_TRUE(img.initFromBytes("TEST.IMG", TestKit::asByteSpan(file))) << label;
			EXPECT_EQ(image.width, img.getWidth()) << label;
			EXPECT_EQ(image.height, img.getHeight()) << label;
			EXPECT_EQ(image.xOffset, img.getXOffset()) << label;
			EXPECT_EQ(image.yOffset, img.getYOffset()) << label;
			EXPECT_EQ(image.pixels, pixelsOf(img)) << label;
			ASSERT_EQ(withPalette, img.getPalette() != nullptr) << label;
			if (withPalette)
			{
				// Entry 5 is (15, 16, 17) in 6 bits.
				EXPECT_EQ(Color(60, 64, 68, 255), (*img.getPalette())[5]) << label;
			}
		}
	}
}

TEST(IMGFileTest, BuiltInPaletteConversion)
{
	Bytes palette(768, 0);
	const Bytes entry0 = { 63, 1, 2 }; // Not black, still transparent.
	const Bytes entry1 = { 0, 1, 63 };
	const Bytes entry2 = { 64, 200, 255 }; // Above 63 converts as 63.
	std::copy(entry0.begin(), entry0.end(), palette.begin());
	std::copy(entry1.begin(), entry1.end(), palette.begin() + 3);
	std::copy(entry2.begin(), entry2.end(), palette.begin() + 6);

	TestKit::ImgWriter::Image image;
	image.width = 2;
	image.height = 2;
	image.pixels = { 0, 1, 2, 3 };
	image.palette = palette;
	const Bytes file = TestKit::ImgWriter::write(image);

	Palette extracted;
	ASSERT_TRUE(IMGFile::extractPaletteFromBytes("PAL.IMG", TestKit::asByteSpan(file), extracted));
	EXPECT_EQ(Color(255, 4, 8, 0), extracted[0]);
	EXPECT_EQ(Color(0, 4, 255, 255), extracted[1]);
	EXPECT_EQ(Color(255, 255, 255, 255), extracted[2]);
	EXPECT_EQ(Color(0, 0, 0, 255), extracted[3]);

	image.palette.reset();
	const Bytes noPalette = TestKit::ImgWriter::write(image);
	bool result = true;
	const std::string errors = captureStderr([&]() { result = IMGFile::extractPaletteFromBytes("BARE.IMG", TestKit::asByteSpan(noPalette), extracted); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: \"BARE.IMG\" has no built-in palette to extract.")) << errors;
}

TEST(IMGFileTest, HeaderlessImagesByName)
{
	struct Case
	{
		const char *name;
		int width, height;
	};

	const Case cases[] = {
		{ "DOVRARW.IMG", 16, 16 }, { "CITY.IMG", 16, 11 }, { "DITHER.IMG", 8, 100 }, { "DITHER2.IMG", 8, 100 },
		{ "DUNGEON.IMG", 14, 8 }, { "NOCAMP.IMG", 25, 19 }, { "NOSPELL.IMG", 25, 19 }, { "P1.IMG", 320, 53 },
		{ "POPTALK.IMG", 320, 77 }, { "S2.IMG", 320, 36 }, { "SLIDER.IMG", 289, 7 }, { "TOWN.IMG", 9, 10 },
		{ "UPDOWN.IMG", 8, 16 }, { "VILLAGE.IMG", 8, 8 },
	};

	std::mt19937 rng(21);
	for (const Case &c : cases)
	{
		Bytes pixels(static_cast<size_t>(c.width * c.height));
		for (uint8_t &p : pixels)
		{
			p = static_cast<uint8_t>(rng());
		}

		// Trailing bytes past the table's size are ignored.
		Bytes file = TestKit::ImgWriter::writeHeaderless(pixels);
		file.push_back(0xAB);
		IMGFile img;
		ASSERT_TRUE(img.initFromBytes(c.name, TestKit::asByteSpan(file))) << c.name;
		EXPECT_EQ(c.width, img.getWidth()) << c.name;
		EXPECT_EQ(c.height, img.getHeight()) << c.name;
		EXPECT_EQ(0, img.getXOffset()) << c.name;
		EXPECT_EQ(pixels, pixelsOf(img)) << c.name;
		EXPECT_EQ(nullptr, img.getPalette()) << c.name;
	}

	// The tavern sign is padded into the right half of a 64 x 64 texture.
	Bytes tavern(32 * 34);
	for (size_t i = 0; i < tavern.size(); i++)
	{
		tavern[i] = static_cast<uint8_t>(1 + (i % 250));
	}

	IMGFile img;
	ASSERT_TRUE(img.initFromBytes("DZTTAV.IMG", TestKit::asByteSpan(tavern)));
	ASSERT_EQ(64, img.getWidth());
	ASSERT_EQ(64, img.getHeight());
	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 64; x++)
		{
			const int expected = ((x >= 32) && (y < 34)) ? tavern[static_cast<size_t>((y * 32) + (x - 32))] : 0;
			ASSERT_EQ(expected, img.getPixels().get(x, y)) << x << ", " << y;
		}
	}
}

TEST(IMGFileTest, SpecialSizesAndNames)
{
	// A 4096-byte file is raw 64 x 64 even when it starts like a header.
	TestKit::ImgWriter::Image image;
	image.width = 4;
	image.height = 4;
	image.pixels = Bytes(16, 9);
	Bytes file = TestKit::ImgWriter::write(image);
	file.resize(4096, 0x33);
	IMGFile raw;
	image.palette = Bytes(768, 1);
	ASSERT_TRUE(raw.initFromBytes("PAL.IMG", TestKit::asByteSpan(TestKit::ImgWriter::write(image))));
	image.palette.reset();
	ASSERT_TRUE(raw.initFromBytes("LOOKS.IMG", TestKit::asByteSpan(file)));
	EXPECT_EQ(nullptr, raw.getPalette()) << "a headerless image drops the earlier palette";
	EXPECT_EQ(64, raw.getWidth());
	EXPECT_EQ(file, pixelsOf(raw));

	// Names match exactly: a lower-case name is read with its header.
	image.width = 16;
	image.height = 11;
	image.xOffset = 5;
	image.pixels = Bytes(176, 4);
	const Bytes headered = TestKit::ImgWriter::write(image);
	IMGFile lower;
	ASSERT_TRUE(lower.initFromBytes("city.img", TestKit::asByteSpan(headered)));
	EXPECT_EQ(5, lower.getXOffset());
	EXPECT_EQ(image.pixels, pixelsOf(lower));
	IMGFile upper;
	ASSERT_TRUE(upper.initFromBytes("CITY.IMG", TestKit::asByteSpan(headered)));
	EXPECT_EQ(Bytes(headered.begin(), headered.begin() + 176), pixelsOf(upper));

	// The two placeholder fountains need no file.
	for (const char *name : { "SFOUNF1M.IMG", "SFOUNF1T.IMG" })
	{
		IMGFile placeholder;
		ASSERT_TRUE(placeholder.initFromBytes(name, Span<const std::byte>())) << name;
		EXPECT_EQ(Bytes({ 0 }), pixelsOf(placeholder)) << name;
	}

	// Type 08 with L = 2: an empty stream still fills the image (zero bits decode to 't').
	const Bytes emptyStream = { 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 2, 0, 0, 0 };
	IMGFile empty08;
	ASSERT_TRUE(empty08.initFromBytes("E.IMG", TestKit::asByteSpan(emptyStream)));
	EXPECT_EQ(Bytes({ 't' }), pixelsOf(empty08));

	// A stream whose last match runs past the image is cut at the image's end: 7 and a 60-byte match of it
	// make a 3 x 3 image.
	TestKit::Type08Writer type08;
	type08.literal(7);
	type08.match(1, 60);
	const Bytes stream = type08.finish();
	Bytes cutMatch = { 0, 0, 0, 0, 3, 0, 3, 0, 8, 0, static_cast<uint8_t>(2 + stream.size()), 0, 0, 0 };
	cutMatch.insert(cutMatch.end(), stream.begin(), stream.end());
	IMGFile cut08;
	ASSERT_TRUE(cut08.initFromBytes("CUT.IMG", TestKit::asByteSpan(cutMatch)));
	EXPECT_EQ(Bytes(9, 7), pixelsOf(cut08));
}

TEST(IMGFileTest, RejectsMalformedFiles)
{
	TestKit::ImgWriter::Image base;
	base.width = 8;
	base.height = 8;
	base.pixels = Bytes(64, 3);
	base.palette = Bytes(768, 10);
	const Bytes good = TestKit::ImgWriter::write(base);

	auto patched = [&good](size_t offset, std::initializer_list<uint8_t> values)
	{
		Bytes bytes = good;
		size_t i = offset;
		for (const uint8_t v : values)
		{
			bytes[i++] = v;
		}

		return bytes;
	};

	auto truncated = [&good](size_t count)
	{
		return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(count));
	};

	base.compression = 4;
	base.palette.reset();
	Bytes corrupt04 = TestKit::ImgWriter::write(base);
	corrupt04.push_back(0x00); // A flag byte with nothing after it.
	corrupt04[10] = static_cast<uint8_t>(corrupt04.size() - 12);

	struct Case
	{
		const char *name;
		const char *filename;
		Bytes file;
		const char *message;
	};

	const Case cases[] = {
		{ "header cut short", "BAD.IMG", truncated(11), "too short for an .IMG header" },
		{ "pixel data past the end", "BAD.IMG", patched(10, { 0xFF, 0x00 }), "runs past the end of the file" },
		{ "palette past the end", "BAD.IMG", truncated(good.size() - 1), "palette runs past the end" },
		{ "raw pixels past the end", "BAD.IMG", patched(4, { 0x00, 0x01, 0x10, 0x00 }), "raw pixels (256x16) run past the end" },
		{ "too large", "BAD.IMG", patched(4, { 0xFF, 0xFF, 0xFF, 0xFF }), "is too large (65535x65535)" },
		{ "type 08 without its prefix", "BAD.IMG", patched(8, { 8, 0, 1, 0 }), "shorter than its 2-byte prefix" },
		{ "unknown compression", "BAD.IMG", patched(8, { 5 }), "Warning: Unrecognized .IMG \"BAD.IMG\"." },
		{ "corrupt type 04 data", "BAD.IMG", corrupt04, "Could not decode \"BAD.IMG\"." },
		{ "headerless file too short", "VILLAGE.IMG", Bytes(10, 1), "\"VILLAGE.IMG\" has 10 bytes, needs 64 for 8x8." },
	};

	for (const Case &c : cases)
	{
		IMGFile img;
		ASSERT_TRUE(img.initFromBytes("KEEP.IMG", TestKit::asByteSpan(good)));
		bool result = true;
		const std::string errors = captureStderr([&]() { result = img.initFromBytes(c.filename, TestKit::asByteSpan(c.file)); });
		EXPECT_FALSE(result) << c.name;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ": " << errors;
		EXPECT_EQ(8, img.getWidth()) << c.name << ": the previous image stays";
		EXPECT_EQ(Bytes(64, 3), pixelsOf(img)) << c.name;
	}
}
