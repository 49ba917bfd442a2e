#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/FontFile.h"
#include "kit/ByteFile.h"
#include "kit/FontWriter.h"
#include "kit/GameFolder.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;
	using GlyphRows = std::vector<std::vector<uint16_t>>;

	std::vector<std::string> drawingOf(const Span2D<const uint8_t> &glyph)
	{
		std::vector<std::string> lines;
		for (int y = 0; y < glyph.getHeight(); y++)
		{
			std::string line;
			for (int x = 0; x < glyph.getWidth(); x++)
			{
				line += (glyph.get(x, y) != 0) ? '#' : '.';
			}

			lines.push_back(line);
		}

		return lines;
	}

	using TestKit::captureStderr;
}

TEST(FontFileTest, GlyphWidthsAndPixels)
{
	constexpr int height = 3;
	GlyphRows rows(95, std::vector<uint16_t>(height, 0));
	rows[0] = { 0x4000, 0x0000, 0x4000 }; // '!' (index 1): ink in column 1, so 3 wide.
	rows[1] = { 0x8000, 0x0000, 0x0000 }; // Ink only in column 0: 2 wide.
	rows[2] = { 0x0001, 0x0000, 0x8001 }; // Ink in column 15: 17 wide, the last column blank.
	rows[3] = { 0xA000, 0x4000, 0xE000 }; // An ordinary glyph, 4 wide.
	rows[94] = { 0x0000, 0x0010, 0x0000 }; // Code 127: ink in column 11.

	TestKit::GameFolder folder;
	folder.writeFile("FONT_A.DAT", TestKit::FontWriter::write(height, rows));
	FontFile font;
	ASSERT_TRUE(font.init("FONT_A.DAT"));
	EXPECT_EQ(height, font.getCharacterHeight());

	EXPECT_EQ((std::vector<std::string> { "...", "...", "..." }), drawingOf(font.getGlyph(0)));
	EXPECT_EQ((std::vector<std::string> { ".#.", "...", ".#." }), drawingOf(font.getGlyph(1)));
	EXPECT_EQ((std::vector<std::string> { "#.", "..", ".." }), drawingOf(font.getGlyph(2)));
	EXPECT_EQ((std::vector<std::string> { "...............#.", ".................", "#..............#." }),
		drawingOf(font.getGlyph(3)));
	EXPECT_EQ((std::vector<std::string> { "#.#.", ".#..", "###." }), drawingOf(font.getGlyph(4)));
	EXPECT_EQ((std::vector<std::string> { ".", ".", "." }), drawingOf(font.getGlyph(5)));
	EXPECT_EQ(13, font.getGlyph(95).getWidth());

	bool result = true;
	const std::string errors = captureStderr([&]() { result = font.init("NONE.DAT"); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: Could not read \"NONE.DAT\".")) << errors;
}

TEST(FontFileTest, RowsAreFoundByOffset)
{
	// With h = 3 the file needs 95 + 190 x 3 = 665 bytes and index 2's first row is at offset 101.
	Bytes file(665, 0);
	file[0] = 3;
	file[101] = 0x00;
	file[102] = 0x40;
	FontFile font;
	ASSERT_TRUE(font.initFromBytes("FONT_S.DAT", TestKit::asByteSpan(file)));
	EXPECT_EQ((std::vector<std::string> { ".#.", "...", "..." }), drawingOf(font.getGlyph(2)));
	EXPECT_EQ(1, font.getGlyph(1).getWidth());
	EXPECT_EQ(1, font.getGlyph(0).getWidth());

	file.pop_back();
	bool result = true;
	const std::string errors = captureStderr([&]() { result = font.initFromBytes("FONT_S.DAT", TestKit::asByteSpan(file)); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: \"FONT_S.DAT\" has 664 bytes, needs 665")) << errors;

	// Even a font of no rows has the 95 bytes before them.
	const Bytes flat(94, 0);
	const std::string flatErrors = captureStderr([&]() { result = font.initFromBytes("FLAT.DAT", TestKit::asByteSpan(flat)); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, flatErrors.find("Error: \"FLAT.DAT\" has 94 bytes, needs 95")) << flatErrors;

	const std::string empty = captureStderr([&]() { result = font.initFromBytes("EMPTY.DAT", Span<const std::byte>()); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, empty.find("Error: \"EMPTY.DAT\" is empty.")) << empty;
}

TEST(FontFileTest, HeightsZeroAndSixteen)
{
	FontFile font;
	const Bytes flat = TestKit::FontWriter::write(0, GlyphRows(95));
	ASSERT_TRUE(font.initFromBytes("FLAT.DAT", TestKit::asByteSpan(flat)));
	EXPECT_EQ(0, font.getCharacterHeight());
	for (int i = 0; i < FontFile::GLYPH_COUNT; i++)
	{
		EXPECT_EQ(1, font.getGlyph(i).getWidth()) << i;
		EXPECT_EQ(0, font.getGlyph(i).getHeight()) << i;
	}

	GlyphRows rows(95, std::vector<uint16_t>(16, 0));
	rows[0][15] = 0x0100; // Bottom row, column 7.
	const Bytes tall = TestKit::FontWriter::write(16, rows);
	ASSERT_TRUE(font.initFromBytes("TALL.DAT", TestKit::asByteSpan(tall)));
	const Span2D<const uint8_t> glyph = font.getGlyph(1);
	EXPECT_EQ(9, glyph.getWidth());
	EXPECT_EQ(16, glyph.getHeight());
	EXPECT_EQ(1, glyph.get(7, 15));
	EXPECT_EQ(16, font.getGlyph(0).getHeight());
	EXPECT_EQ(9, font.getGlyph(0).getWidth());
}

TEST(FontFileDeathTest, HeightAboveSixteenStopsTheProgram)
{
	Debug::setMessageBoxEnabled(false);
	const Bytes file = TestKit::FontWriter::write(17, GlyphRows(95, std::vector<uint16_t>(17, 0)));
	FontFile font;
	EXPECT_EXIT(font.initFromBytes("HUGE.DAT", TestKit::asByteSpan(file)), testing::ExitedWithCode(1), "Index '16' out of bounds\\.");
}
