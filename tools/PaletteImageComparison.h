#ifndef PALETTE_IMAGE_COMPARISON_H
#define PALETTE_IMAGE_COMPARISON_H

#include <cstdint>
#include <vector>

// Two palette-index pictures of one scene drawn by two renderers, compared pixel by pixel. The renderers may
// disagree by design where coverage or a texel boundary falls between pixel centres, which moves a value by
// one pixel; and, under lights, where a light percent rounds across a light-table row. A pixel where the
// second picture differs is explained when it lies within one pixel of a triangle edge (given as a mask), when
// its value is found within one pixel in the first (the reference: a texel boundary), or (with lights) when it
// is the same texel's entry one light-table row away from such a value. Header-only so that the developer tool
// and the tests judge alike.
class PaletteImageComparison
{
public:
	enum class Pixel : uint8_t
	{
		Same,
		Explained,
		Unexplained
	};

	// What two renderers of one scene must share: with the ambient light alone, and lit by lights (with any
	// dithering).
	static constexpr double MIN_SAME_PERCENT_AMBIENT = 98.0;
	static constexpr double MIN_SAME_PERCENT_LIGHTS = 95.0;

	int width = 0, height = 0;
	std::vector<Pixel> pixels;
	int sameCount = 0, explainedCount = 0, unexplainedCount = 0;

	// The light table's texels row by row, rowCount rows of 256; empty when no light rows are allowed. The edge
	// mask is empty or one flag per pixel.
	PaletteImageComparison(const std::vector<uint8_t> &first, const std::vector<uint8_t> &second, int width, int height,
	                       const std::vector<uint8_t> &lightTableTexels, const std::vector<bool> &edgeMask = {})
	{
		this->width = width;
		this->height = height;
		this->pixels.assign(static_cast<size_t>(width) * height, Pixel::Unexplained);

		// Pairs of palette indices that are one texel's entries on neighbouring light-table rows.
		constexpr int COLUMNS = 256;
		std::vector<bool> isRowApart(COLUMNS * COLUMNS, false);
		const int rowCount = static_cast<int>(lightTableTexels.size()) / COLUMNS;
		for (int row = 0; (row + 1) < rowCount; row++)
		{
			for (int column = 0; column < COLUMNS; column++)
			{
				const int a = lightTableTexels[(row * COLUMNS) + column];
				const int b = lightTableTexels[((row + 1) * COLUMNS) + column];
				isRowApart[(a * COLUMNS) + b] = true;
				isRowApart[(b * COLUMNS) + a] = true;
			}
		}

		auto isExplained = [&](int x, int y)
		{
			const int value = second[x + (y * width)];
			for (int dy = -1; dy <= 1; dy++)
			{
				for (int dx = -1; dx <= 1; dx++)
				{
					const int nx = x + dx, ny = y + dy;
					if ((nx < 0) || (nx >= width) || (ny < 0) || (ny >= height))
					{
						continue;
					}

					const int otherValue = first[nx + (ny * width)];
					if ((otherValue == value) || isRowApart[(otherValue * COLUMNS) + value])
					{
						return true;
					}
				}
			}

			return false;
		};

		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				const size_t index = static_cast<size_t>(x + (y * width));
				Pixel &pixel = this->pixels[index];
				if (first[index] == second[index])
				{
					pixel = Pixel::Same;
					this->sameCount++;
				}
				else if ((!edgeMask.empty() && edgeMask[index]) || isExplained(x, y))
				{
					pixel = Pixel::Explained;
					this->explainedCount++;
				}
				else
				{
					this->unexplainedCount++;
				}
			}
		}
	}

	double getSamePercent() const
	{
		const int total = this->width * this->height;
		return (total > 0) ? ((100.0 * this->sameCount) / total) : 100.0;
	}

	// At least the given share of pixels the same and every other one explained.
	bool isWithin(double minSamePercent) const { return (this->getSamePercent() >= minSamePercent) && (this->unexplainedCount == 0); }
};

#endif
