#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/COLFile.h"
#include "Assets/PaletteLoader.h"
#include "kit/ByteFile.h"
#include "kit/ColWriter.h"
#include "kit/FlcWriter.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	Bytes rampColors()
	{
		// Entry i is (i, 255 - i, i / 2), except entry 0, which is magenta.
		Bytes colors(768);
		for (int i = 0; i < 256; i++)
		{
			colors[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i);
			colors[static_cast<size_t>(i * 3 + 1)] = static_cast<uint8_t>(255 - i);
			colors[static_cast<size_t>(i * 3 + 2)] = static_cast<uint8_t>(i / 2);
		}

		colors[0] = 255;
		colors[1] = 0;
		colors[2] = 255;
		return colors;
	}

	using TestKit::captureStderr;

	bool isGrayscaleFallback(const Palette &palette)
	{
		for (int i = 0; i < 256; i++)
		{
			const uint8_t v = static_cast<uint8_t>(i);
			if (!(palette[static_cast<size_t>(i)] == Color(v, v, v, 255)))
			{
				return false;
			}
		}

		return true;
	}
}

TEST(PaletteLoaderTest, ColPalette)
{
	TestKit::GameFolder folder;
	Bytes file = TestKit::ColWriter::write(rampColors());
	file.insert(file.end(), 10, 0xAB); // Bytes past the palette are not read.
	folder.writeFile("PAL.COL", file);

	Buffer<Palette> palettes;
	ASSERT_TRUE(PaletteLoader::tryLoadPalettes("PAL.COL", &palettes));
	ASSERT_EQ(1, palettes.getCount());
	EXPECT_EQ(Color(255, 0, 255, 0), palettes[0][0]);
	EXPECT_EQ(Color(1, 254, 0, 255), palettes[0][1]);
	EXPECT_EQ(Color(200, 55, 100, 255), palettes[0][200]);
	EXPECT_EQ(Color(255, 0, 127, 255), palettes[0][255]);
}

TEST(PaletteLoaderTest, BrokenColFilesFallBackToGrayscale)
{
	const Bytes colors = rampColors();
	const Bytes good = TestKit::ColWriter::write(colors);
	struct Case
	{
		const char *name;
		Bytes file;
		const char *warning;
	};

	const Case cases[] = {
		{ "SHORT.COL", Bytes(good.begin(), good.begin() + 775), "Could not read \"SHORT.COL\", got 775 bytes." },
		{ "EMPTY.COL", Bytes(), "Could not read \"EMPTY.COL\", got 0 bytes." },
		{ "LENGTH.COL", TestKit::ColWriter::write(colors, 4294967295u), "Invalid length for palette \"LENGTH.COL\" (4294967295 bytes)." },
		{ "VERSION.COL", TestKit::ColWriter::write(colors, 776, 0xb124), "Invalid version for palette \"VERSION.COL\", 0xB124." },
		{ "VERSION0.COL", TestKit::ColWriter::write(colors, 776, 0x5), "Invalid version for palette \"VERSION0.COL\", 0x5." },
		// The length is checked first.
		{ "BOTH.COL", TestKit::ColWriter::write(colors, 777, 0), "Invalid length for palette \"BOTH.COL\" (777 bytes)." },
	};

	TestKit::GameFolder folder;
	for (const Case &c : cases)
	{
		folder.writeFile(c.name, c.file);
	}

	for (const Case &c : cases)
	{
		Buffer<Palette> palettes;
		bool result = false;
		const std::string log = captureStderr([&]() { result = PaletteLoader::tryLoadPalettes(c.name, &palettes); });
		ASSERT_TRUE(result) << c.name;
		ASSERT_EQ(1, palettes.getCount()) << c.name;
		EXPECT_TRUE(isGrayscaleFallback(palettes[0])) << c.name;
		EXPECT_NE(std::string::npos, log.find(std::string("Warning: ") + c.warning)) << c.name << ": " << log;
		EXPECT_EQ(std::string::npos, log.find("Error: ")) << c.name << ": " << log;
		EXPECT_EQ(std::string::npos, log.find("Invalid version", log.find("Invalid length"))) << c.name << ": " << log;
	}

	// A missing palette is not an error for the caller either.
	Buffer<Palette> palettes;
	bool result = false;
	const std::string log = captureStderr([&]() { result = PaletteLoader::tryLoadPalettes("NONE.COL", &palettes); });
	ASSERT_TRUE(result);
	ASSERT_EQ(1, palettes.getCount());
	EXPECT_TRUE(isGrayscaleFallback(palettes[0]));
	EXPECT_NE(std::string::npos, log.find("Warning: Could not open \"NONE.COL\".")) << log;
}

TEST(PaletteLoaderTest, ImageBuiltInPalette)
{
	TestKit::GameFolder folder;
	TestKit::ImgWriter::Image image;
	image.width = 2;
	image.height = 2;
	image.compression = 4;
	image.pixels = { 1, 2, 3, 4 };
	Bytes palette(768, 0);
	const Bytes components = { 31, 32, 62, 40, 63, 0 };
	std::copy(components.begin(), components.end(), palette.begin());
	image.palette = palette;
	folder.writeFile("SCREEN.MNU", TestKit::ImgWriter::write(image));
	image.palette.reset();
	folder.writeFile("BARE.IMG", TestKit::ImgWriter::write(image));

	Buffer<Palette> palettes;
	ASSERT_TRUE(PaletteLoader::tryLoadPalettes("SCREEN.MNU", &palettes));
	ASSERT_EQ(1, palettes.getCount());
	EXPECT_EQ(Color(125, 129, 250, 0), palettes[0][0]);
	EXPECT_EQ(Color(161, 255, 0, 255), palettes[0][1]);

	struct Case
	{
		const char *name;
		const char *error;
	};

	const Case cases[] = {
		{ "BARE.IMG", "Error: \"BARE.IMG\" has no built-in palette to extract." },
		{ "NONE.IMG", "Error: Could not read \"NONE.IMG\"." },
	};

	for (const Case &c : cases)
	{
		bool result = true;
		const std::string log = captureStderr([&]() { result = PaletteLoader::tryLoadPalettes(c.name, &palettes); });
		EXPECT_FALSE(result) << c.name;
		const size_t error = log.find(c.error);
		EXPECT_NE(std::string::npos, error) << log;
		EXPECT_NE(std::string::npos, log.find(std::string("Warning: Couldn't extract .IMG palette from \"") + c.name + "\".", error)) << log;
		// A failed load leaves the output as it was.
		ASSERT_EQ(1, palettes.getCount());
		EXPECT_EQ(Color(161, 255, 0, 255), palettes[0][1]);
	}
}

TEST(PaletteLoaderTest, AnimationPalettePerFrame)
{
	TestKit::GameFolder folder;
	const Bytes image(4, 1);
	Bytes red(768, 0), blue(768, 0);
	red[3] = 200;
	blue[5] = 100;

	// Each frame chunk but the last makes a frame.
	TestKit::FlcWriter same(2, 2, 70);
	for (int i = 0; i < 4; i++)
	{
		same.beginFrame();
		if (i == 0)
		{
			same.addColor256(red);
		}

		same.addByteRun(image);
		same.endFrame();
	}

	folder.writeFile("SAME.FLC", same.finish());

	TestKit::FlcWriter changing(2, 2, 70);
	for (int i = 0; i < 3; i++)
	{
		changing.beginFrame();
		changing.addColor256((i == 0) ? red : blue);
		changing.addByteRun(image);
		changing.endFrame();
	}

	folder.writeFile("change.cel", changing.finish());

	Buffer<Palette> palettes;
	ASSERT_TRUE(PaletteLoader::tryLoadPalettes("SAME.FLC", &palettes));
	ASSERT_EQ(3, palettes.getCount());
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(Color(200, 0, 0, 255), palettes[i][1]) << i;
	}

	ASSERT_TRUE(PaletteLoader::tryLoadPalettes("change.cel", &palettes));
	ASSERT_EQ(2, palettes.getCount());
	EXPECT_EQ(Color(200, 0, 0, 255), palettes[0][1]);
	EXPECT_EQ(Color(0, 0, 100, 255), palettes[1][1]);

	// A frame drawn before any palette, and an animation of no frames, give no usable palette.
	TestKit::FlcWriter early(2, 2, 70);
	for (int i = 0; i < 2; i++)
	{
		early.beginFrame();
		early.addByteRun(image);
		early.endFrame();
	}

	folder.writeFile("EARLY.FLC", early.finish());
	TestKit::FlcWriter empty(2, 2, 70);
	empty.beginFrame();
	empty.addColor256(red);
	empty.endFrame();
	folder.writeFile("EMPTY.FLC", empty.finish());

	for (const char *name : { "EARLY.FLC", "EMPTY.FLC", "NONE.FLC" })
	{
		bool result = true;
		const std::string log = captureStderr([&]() { result = PaletteLoader::tryLoadPalettes(name, &palettes); });
		EXPECT_FALSE(result) << name;
		EXPECT_NE(std::string::npos, log.find(std::string("Warning: Couldn't init .FLC/.CEL file \"") + name + "\".")) << log;
		EXPECT_EQ(2, palettes.getCount()) << name;
	}
}

TEST(PaletteLoaderTest, ExtensionPicksTheSource)
{
	struct Match
	{
		const char *filename, *extension;
		bool matches;
	};

	const Match matches[] = {
		{ "PAL.COL", "COL", true }, { "pal.col", "COL", true }, { "a.b.Img", "IMG", true }, { "PAL.COLX", "COL", false },
		{ "PALCOL", "COL", false }, { "PAL.CO", "COL", false }, { "COL.", "COL", false }, { ".col", "COL", true },
	};

	for (const Match &m : matches)
	{
		EXPECT_EQ(m.matches, PaletteLoader::matchesExtension(m.filename, m.extension)) << m.filename;
	}

	Buffer<Palette> palettes;
	for (const char *name : { "ICON.BMP", "NOEXT" })
	{
		bool result = true;
		const std::string log = captureStderr([&]() { result = PaletteLoader::tryLoadPalettes(name, &palettes); });
		EXPECT_FALSE(result) << name;
		EXPECT_NE(std::string::npos, log.find(std::string("Warning: Unrecognized palette file \"") + name + "\".")) << log;
	}
}
