#include <algorithm>
#include <cstdlib>

#include "FontDefinition.h"
#include "TextRenderTabColorOverrideEntry.h"
#include "TextRenderUtils.h"

namespace
{
	constexpr char TAB = '\t';
	constexpr Color MISSING_COLOR_TABLE_COLOR(255, 0, 255, 255);
}

std::vector<int> TextRenderUtils::getLineFontCharIDs(std::string_view line, const FontDefinition &font)
{
	std::vector<int> ids(line.size(), -1);
	for (size_t i = 0; i < line.size(); i++)
	{
		const bool isColorCode = (i > 0) && (line[i - 1] == TAB);
		if (!isColorCode)
		{
			ids[i] = font.getCharacterIdOfByte(static_cast<unsigned char>(line[i]));
		}
	}

	return ids;
}

int TextRenderUtils::getLinePixelWidth(std::string_view line, const FontDefinition &font, const TextRenderShadowInfo *shadow)
{
	int width = 0;
	for (const int id : TextRenderUtils::getLineFontCharIDs(line, font))
	{
		if (id >= 0)
		{
			width += font.getCharacter(id).getWidth();
		}
	}

	if (shadow != nullptr)
	{
		width += std::abs(shadow->offsetX);
	}

	return width;
}

TextRenderTextureGenInfo TextRenderUtils::makeTextureGenInfo(std::string_view text, const FontDefinition &font,
	const TextRenderShadowInfo *shadow, int lineSpacing)
{
	int width = 0;
	int lineCount = 0;
	size_t lineStart = 0;
	while (true)
	{
		const size_t lineEnd = text.find('\n', lineStart);
		const std::string_view line = text.substr(lineStart, (lineEnd == std::string_view::npos) ? std::string_view::npos : lineEnd - lineStart);
		width = std::max(width, TextRenderUtils::getLinePixelWidth(line, font, shadow));
		lineCount++;
		if (lineEnd == std::string_view::npos)
		{
			break;
		}

		lineStart = lineEnd + 1;
	}

	int height = (lineCount * font.getCharacterHeight()) + (std::max(lineCount - 1, 0) * lineSpacing);
	if (shadow != nullptr)
	{
		height += std::abs(shadow->offsetY);
	}

	return TextRenderTextureGenInfo(width, height);
}

void TextRenderUtils::drawChar(const Buffer2D<bool> &glyph, int x, int y, const Color &color, Span2D<uint32_t> texels)
{
	const uint32_t bits = color.toBits();
	const int startX = std::max(0, -x);
	const int startY = std::max(0, -y);
	const int endX = std::min(glyph.getWidth(), texels.getWidth() - x);
	const int endY = std::min(glyph.getHeight(), texels.getHeight() - y);
	for (int gy = startY; gy < endY; gy++)
	{
		for (int gx = startX; gx < endX; gx++)
		{
			if (glyph.get(gx, gy))
			{
				texels.set(x + gx, y + gy, bits);
			}
		}
	}
}

void TextRenderUtils::drawTextLine(std::string_view line, const FontDefinition &font, int x, int y, const Color &textColor,
	const Palette *colorTable, const TextRenderShadowInfo *shadow, Span2D<uint32_t> texels)
{
	const int length = static_cast<int>(line.size());
	std::vector<TextRenderTabColorOverrideEntry> colorOverrides;
	for (int t = 0; t < length; t++)
	{
		if ((line[t] == TAB) && (t < (length - 1)))
		{
			const unsigned char code = static_cast<unsigned char>(line[t + 1]);
			const Color color = (colorTable != nullptr) ? (*colorTable)[code] : MISSING_COLOR_TABLE_COLOR;
			colorOverrides.emplace_back(t + 2, color);
			t += 2; // The byte after the code is never taken for a tab.
		}
	}

	const std::vector<int> ids = TextRenderUtils::getLineFontCharIDs(line, font);

	if (shadow != nullptr)
	{
		const int shadowX = x + std::max(shadow->offsetX, 0);
		const int shadowY = y + std::max(shadow->offsetY, 0);
		int pen = 0;
		for (const int id : ids)
		{
			if (id >= 0)
			{
				const Buffer2D<bool> &glyph = font.getCharacter(id);
				TextRenderUtils::drawChar(glyph, shadowX + pen, shadowY, shadow->color, texels);
				pen += glyph.getWidth();
			}
		}

		// The text sits where the shadow is not displaced to, so the pair stays right of and below (x, y).
		if (shadow->offsetY <= 0)
		{
			y += std::abs(shadow->offsetY);
		}

		if (shadow->offsetX <= 0)
		{
			x += std::abs(shadow->offsetX);
		}
	}

	Color color = textColor;
	int pen = 0;
	for (int k = 0; k < length; k++)
	{
		const int id = ids[k];
		if (id < 0)
		{
			continue;
		}

		const auto overrideIter = std::find_if(colorOverrides.begin(), colorOverrides.end(),
			[k](const TextRenderTabColorOverrideEntry &entry) { return entry.charIndex == k; });
		if (overrideIter != colorOverrides.end())
		{
			color = overrideIter->color;
		}

		const Buffer2D<bool> &glyph = font.getCharacter(id);
		TextRenderUtils::drawChar(glyph, x + pen, y, color, texels);
		pen += glyph.getWidth();
	}
}
