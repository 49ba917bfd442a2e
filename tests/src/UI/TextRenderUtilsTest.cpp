#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/FontFile.h"
#include "UI/FontDefinition.h"
#include "UI/TextRenderUtils.h"
#include "kit/FontWriter.h"

namespace
{
	constexpr Color RED(200, 0, 0, 255);
	constexpr Color GREEN(0, 200, 0, 255);
	constexpr Color SHADOW(10, 10, 10, 255);
	constexpr Color MAGENTA(255, 0, 255, 255);
	constexpr uint32_t BACKGROUND = 0x01020304;

	// Three rows high. '!' is 1 ink + 1 blank wide (so the space is 2), 'A' 4, 'B' 3, 'C' 2, 'D' 3, every
	// other character a single blank column.
	FontDefinition makeFont()
	{
		std::vector<std::vector<uint16_t>> rows(95, std::vector<uint16_t>(3, 0));
		rows['!' - 33] = { 0x8000, 0x8000, 0x8000 };
		rows['A' - 33] = { 0x4000, 0xA000, 0xE000 }; // .#. / #.# / ###
		rows['B' - 33] = { 0xC000, 0xC000, 0xC000 };
		rows['C' - 33] = { 0x8000, 0x8000, 0x8000 };
		rows['D' - 33] = { 0xC000, 0x4000, 0xC000 }; // ## / .# / ##
		const std::vector<uint8_t> bytes = TestKit::FontWriter::write(3, rows);

		FontFile file;
		EXPECT_TRUE(file.initFromBytes("T.DAT", Span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()),
			static_cast<int>(bytes.size()))));
		FontDefinition font;
		EXPECT_TRUE(font.init(file, "T.DAT"));
		return font;
	}

	// A picture of the texels: '.' background, 'R' red, 'G' green, 'S' shadow, 'M' magenta, '?' other.
	std::vector<std::string> picture(const Buffer2D<uint32_t> &texels)
	{
		std::vector<std::string> lines;
		for (int y = 0; y < texels.getHeight(); y++)
		{
			std::string line;
			for (int x = 0; x < texels.getWidth(); x++)
			{
				const uint32_t texel = texels.get(x, y);
				line += (texel == BACKGROUND) ? '.' : (texel == RED.toBits()) ? 'R' : (texel == GREEN.toBits()) ? 'G' :
					(texel == SHADOW.toBits()) ? 'S' : (texel == MAGENTA.toBits()) ? 'M' : '?';
			}

			lines.push_back(line);
		}

		return lines;
	}
}

TEST(TextRenderUtilsTest, MeasuresLinesAndTexts)
{
	const FontDefinition font = makeFont();
	const TextRenderShadowInfo shadow(-3, 1, SHADOW);

	EXPECT_EQ((std::vector<int> { 'A' - 32, -1, -1, -1, 'B' - 32 }), TextRenderUtils::getLineFontCharIDs("A\t\x05\x05" "B", font));

	struct WidthCase
	{
		std::string line;
		const TextRenderShadowInfo *shadow;
		int width;
	};

	const WidthCase widthCases[] =
	{
		{ "AB", nullptr, 7 },
		{ "AB\t\x05" "CD", nullptr, 12 }, // The tab and its code add nothing.
		{ "AB\t", nullptr, 7 }, // A trailing tab adds nothing.
		{ "\tA", nullptr, 0 }, // The byte after a tab is a code, not a letter.
		{ "A\xC8" "B", nullptr, 7 }, // Bytes above 127 have no glyph.
		{ "A B!", nullptr, 11 },
		{ "", nullptr, 0 },
		{ "AB", &shadow, 10 }
	};

	for (const WidthCase &widthCase : widthCases)
	{
		SCOPED_TRACE(widthCase.line);
		EXPECT_EQ(widthCase.width, TextRenderUtils::getLinePixelWidth(widthCase.line, font, widthCase.shadow));
	}

	struct SizeCase
	{
		std::string text;
		std::optional<TextRenderShadowInfo> shadow;
		int lineSpacing;
		int width, height;
	};

	const SizeCase sizeCases[] =
	{
		{ "AB\n\nCD", TextRenderShadowInfo(2, -1, SHADOW), 2, 9, (3 * 3) + (2 * 2) + 1 },
		{ "AB\n", std::nullopt, 2, 7, 8 }, // The trailing break makes an empty second line.
		{ "", std::nullopt, 5, 0, 3 },
		{ "C\nAB", TextRenderShadowInfo(0, 4, SHADOW), 0, 7, 10 }
	};

	for (const SizeCase &sizeCase : sizeCases)
	{
		SCOPED_TRACE(sizeCase.text);
		const TextRenderShadowInfo *shadowPtr = sizeCase.shadow.has_value() ? &*sizeCase.shadow : nullptr;
		const TextRenderTextureGenInfo info = TextRenderUtils::makeTextureGenInfo(sizeCase.text, font, shadowPtr, sizeCase.lineSpacing);
		EXPECT_EQ(sizeCase.width, info.width);
		EXPECT_EQ(sizeCase.height, info.height);
	}
}

TEST(TextRenderUtilsTest, DrawsLinesWithColourCodesShadowsAndClipping)
{
	const FontDefinition font = makeFont();
	Palette table;
	table.fill(Color(1, 1, 1, 1));
	table[5] = GREEN;
	const TextRenderShadowInfo shadow(-1, 2, SHADOW);

	struct DrawCase
	{
		const char *name;
		std::string line;
		int x, y;
		const Palette *table;
		const TextRenderShadowInfo *shadow;
		std::vector<std::string> expected;
	};

	const DrawCase cases[] =
	{
		{ "colour code from the table", "AB\t\x05" "CD", 1, 1, &table, nullptr,
			{ "..............", "..R..RR.G.GG..", ".R.R.RR.G..G..", ".RRR.RR.G.GG..", ".............." } },
		{ "colour code without a table", "AB\t\x05" "CD", 1, 1, nullptr, nullptr,
			{ "..............", "..R..RR.M.MM..", ".R.R.RR.M..M..", ".RRR.RR.M.MM..", ".............." } },
		{ "trailing tab", "AB\t", 1, 1, &table, nullptr,
			{ "..............", "..R..RR.......", ".R.R.RR.......", ".RRR.RR.......", ".............." } },
		// The shadow goes down by 2 from (1, 0); the text moves right by 1 and covers the shadow.
		{ "shadow", "AB", 1, 0, nullptr, &shadow,
			{ "...R..RR......", "..R.R.RR......", "..RRRSRR......", ".S.S.SS.......", ".SSS.SS......." } },
		{ "clipped left and top", "A", -2, -1, nullptr, nullptr,
			{ "R.............", "R.............", "..............", "..............", ".............." } },
		{ "clipped right and bottom", "AD", 9, 3, nullptr, nullptr,
			{ "..............", "..............", "..............", "..........R..R", ".........R.R.." } }
	};

	for (const DrawCase &drawCase : cases)
	{
		SCOPED_TRACE(drawCase.name);
		Buffer2D<uint32_t> texels(14, 5);
		texels.fill(BACKGROUND);
		TextRenderUtils::drawTextLine(drawCase.line, font, drawCase.x, drawCase.y, RED, drawCase.table, drawCase.shadow,
			Span2D<uint32_t>(texels));
		EXPECT_EQ(drawCase.expected, picture(texels));
	}
}
