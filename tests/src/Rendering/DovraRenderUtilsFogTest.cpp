#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Rendering/DovraRenderUtils.h"
#include "Rendering/FogState.h"

#include "utilities/Buffer2D.h"

namespace
{
	using DovraRenderUtils::FOG_HEIGHT;
	using DovraRenderUtils::FOG_WIDTH;

	struct Corner
	{
		int16_t x, y, z;
	};

	// Inputs of one fog texture: the tables are zero except where a case sets them.
	struct FogInputs
	{
		FogState state;
		std::vector<uint16_t> fogTxt = std::vector<uint16_t>(DovraRenderUtils::FOG_TXT_SAMPLE_COUNT, 0x4000);
		Buffer<uint8_t> fogLgt = Buffer<uint8_t>(13 * 256);
		std::shared_ptr<ExeData> exeData = std::make_shared<ExeData>(); // Large; shared by copies.

		// The view direction's two table entries for the current direction index.
		void setDirection(int16_t a, int16_t b)
		{
			this->exeData->math.cosineTable[static_cast<size_t>(511 - this->state.directionIndex)] = a;
			this->exeData->math.cosineTable[static_cast<size_t>(639 - this->state.directionIndex)] = b;
		}

		void setCorners(const std::array<Corner, 4> &corners)
		{
			for (size_t i = 0; i < 4; i++)
			{
				this->exeData->weather.fogTxtSampleHelper[i * 6] = corners[i].x;
				this->exeData->weather.fogTxtSampleHelper[(i * 6) + 1] = corners[i].y;
				this->exeData->weather.fogTxtSampleHelper[(i * 6) + 2] = corners[i].z;
			}
		}

		void setAllCorners(Corner corner)
		{
			this->setCorners({ corner, corner, corner, corner });
		}

		Buffer2D<uint8_t> populate(uint8_t prefill = 0xEE) const
		{
			Buffer2D<uint8_t> texels(FOG_WIDTH, FOG_HEIGHT);
			texels.fill(prefill);
			DovraRenderUtils::populateFogTexture(this->state, Span<const uint16_t>(this->fogTxt.data(), static_cast<int>(this->fogTxt.size())),
				this->fogLgt, *this->exeData, Span2D<uint8_t>(texels.begin(), FOG_WIDTH, FOG_HEIGHT));
			return texels;
		}
	};

	// With a = 0 and b = 16384 a corner's turned x and z are half its own; with the y of every corner 1 the
	// vertical value is -1024 on every sample, which scales the turned coordinates by 3060 before the sample
	// index takes bits 6 to 12 of them.
	FogInputs makeFlatInputs()
	{
		FogInputs inputs;
		inputs.setDirection(0, 16384);
		inputs.setAllCorners({ 0, 1, 0 });
		return inputs;
	}

	std::vector<uint8_t> rowOf(const Buffer2D<uint8_t> &texels, int y)
	{
		return std::vector<uint8_t>(texels.begin() + (y * FOG_WIDTH), texels.begin() + ((y + 1) * FOG_WIDTH));
	}

	// Eight texels per sample column: the same texel for columns 0 to 38 and the given eight for column 39.
	std::vector<uint8_t> makeRow(uint8_t texel, const std::array<uint8_t, 8> &lastColumn)
	{
		std::vector<uint8_t> row(FOG_WIDTH, texel);
		std::copy(lastColumn.begin(), lastColumn.end(), row.end() - 8);
		return row;
	}
}

TEST(DovraRenderUtilsFogTest, ConstantSamplesAndTheZeroedRow)
{
	// Every sample 0x4000 except sample row 9, which is zeroed: bands 8 and 9 (pixel rows 64 to 79) ramp down
	// to it and back, the rest is level 0x40, texel 0x41. Along a pixel row only the last column
	// interpolates, toward the first sample of the next sample row.
	const FogInputs inputs = makeFlatInputs();
	const Buffer2D<uint8_t> texels = inputs.populate();

	const std::vector<uint8_t> flat(FOG_WIDTH, 0x41);
	for (const int y : { 0, 1, 63, 80, 100, 143, 144, 145 })
	{
		EXPECT_EQ(flat, rowOf(texels, y)) << "row " << y;
	}

	// Band 8, pixel rows 0 and 1: samples 0x4000 and 0x3800, the last column falling by an eighth per texel.
	EXPECT_EQ(makeRow(0x41, { 0x41, 0x39, 0x31, 0x29, 0x21, 0x19, 0x11, 0x09 }), rowOf(texels, 64));
	EXPECT_EQ(makeRow(0x39, { 57, 50, 43, 36, 29, 22, 15, 8 }), rowOf(texels, 65));

	// Band 9, pixel rows 0 and 7: from the zeroed row upward; its last column rises toward 0x4000.
	EXPECT_EQ(makeRow(1, { 1, 9, 17, 25, 33, 41, 49, 57 }), rowOf(texels, 72));
	EXPECT_EQ(makeRow(57, { 57, 58, 59, 60, 61, 62, 63, 64 }), rowOf(texels, 79));
}

TEST(DovraRenderUtilsFogTest, SpecialSamplesAndLevels)
{
	struct LevelCase
	{
		const char *label;
		int16_t cornerY;
		uint16_t sample;
		uint8_t texel; // Of the top rows.
	};

	const LevelCase cases[] =
	{
		{ "vertical value with integer part 0 samples 3072", 0, 0x4000, 0x0D },
		{ "level 255 wraps to texel 0", 1, 0xFF00, 0x00 },
		{ "level 0 is texel 1", 1, 0x0000, 0x01 }
	};

	for (const LevelCase &levelCase : cases)
	{
		FogInputs inputs = makeFlatInputs();
		inputs.setAllCorners({ 0, levelCase.cornerY, 0 });
		std::fill(inputs.fogTxt.begin(), inputs.fogTxt.end(), levelCase.sample);
		const Buffer2D<uint8_t> texels = inputs.populate();
		EXPECT_EQ(std::vector<uint8_t>(FOG_WIDTH, levelCase.texel), rowOf(texels, 0)) << levelCase.label;
	}

	// Low bytes carry from texel to texel and from column to column: 0x1234 + 0x34 + 0x34 ... crosses into
	// 0x13 at the fifth texel of the first column and the second texel of the next.
	FogInputs carry = makeFlatInputs();
	std::fill(carry.fogTxt.begin(), carry.fogTxt.end(), 0x1234);
	const std::vector<uint8_t> row = rowOf(carry.populate(), 0);
	EXPECT_EQ((std::vector<uint8_t> { 0x13, 0x13, 0x13, 0x13, 0x14, 0x13, 0x13, 0x13, 0x13, 0x14 }),
		std::vector<uint8_t>(row.begin(), row.begin() + 10));
}

TEST(DovraRenderUtilsFogTest, SampleIndexFollowsStateDirectionAndCorners)
{
	struct IndexCase
	{
		const char *label;
		FogState state;
		int16_t a, b;
		Corner corner;
		int expectedIndex; // Of the sample every sample position takes.
	};

	const IndexCase cases[] =
	{
		{ "origin", { 0, 0, 0, 0 }, 0, 16384, { 0, 1, 0 }, 0 },
		{ "fog X moves a row per 64", { 64, 0, 0, 0 }, 0, 16384, { 0, 1, 0 }, 128 },
		{ "fog X below a step", { 63, 0, 0, 0 }, 0, 16384, { 0, 1, 0 }, 0 },
		{ "fog X wraps after 128 rows", { 8192 + 64, 0, 0, 0 }, 0, 16384, { 0, 1, 0 }, 128 },
		{ "fog Z moves a column per 64", { 0, 192, 0, 0 }, 0, 16384, { 0, 1, 0 }, 3 },
		{ "phase moves both", { 0, 0, 0, 64 }, 0, 16384, { 0, 1, 0 }, 129 },
		{ "turned x: 3060 / 64 rows", { 0, 0, 0, 0 }, 0, 16384, { 2, 1, 0 }, 47 * 128 },
		{ "turned z: 3060 / 64 columns", { 0, 0, 0, 0 }, 0, 16384, { 0, 1, 2 }, 47 },
		{ "direction index picks the entries", { 0, 0, 100, 0 }, 0, 16384, { 2, 1, 0 }, 47 * 128 },
		{ "a = -32768 negates to 32767", { 0, 0, 0, 0 }, -32768, 0, { 0, 1, 1 }, 0 },
		{ "a = -16384 negates to 16384", { 0, 0, 0, 0 }, -16384, 0, { 0, 1, 2 }, 47 * 128 }
	};

	for (const IndexCase &indexCase : cases)
	{
		FogInputs inputs;
		inputs.state = indexCase.state;
		inputs.setDirection(indexCase.a, indexCase.b);
		inputs.setAllCorners(indexCase.corner);
		inputs.fogTxt[static_cast<size_t>(indexCase.expectedIndex)] = 0x7700;
		const Buffer2D<uint8_t> texels = inputs.populate();
		EXPECT_EQ(std::vector<uint8_t>(FOG_WIDTH, 0x78), rowOf(texels, 0)) << indexCase.label;
	}
}

TEST(DovraRenderUtilsFogTest, RowsInterpolateBetweenTheEdges)
{
	// Left corners at x 0, right corners at x 78 (turned: 39): sample column c lies c / 39 of the way, so
	// its turned x is c and its sample row (3060 c >> 6) mod 128. The first texel of each column shows
	// that sample's level exactly (the carried low byte never reaches the next level).
	FogInputs inputs = makeFlatInputs();
	inputs.setCorners({ Corner { 0, 1, 0 }, Corner { 78, 1, 0 }, Corner { 0, 1, 0 }, Corner { 78, 1, 0 } });
	for (int row = 0; row < 128; row++)
	{
		inputs.fogTxt[static_cast<size_t>(row * 128)] = static_cast<uint16_t>(row << 8);
	}

	const std::vector<uint8_t> row0 = rowOf(inputs.populate(), 0);
	for (int c = 0; c < 40; c++)
	{
		const int sampleRow = ((3060 * c) >> 6) & 127;
		EXPECT_EQ(sampleRow + 1, row0[static_cast<size_t>(c * 8)]) << "column " << c;
	}
}

TEST(DovraRenderUtilsFogTest, WritesEveryTexelTheSameWay)
{
	// Irregular tables and a sloping view; two runs over differently prefilled outputs must agree.
	FogInputs inputs;
	inputs.state = { 1234, 4321, 77, 96 };
	for (size_t i = 0; i < inputs.fogTxt.size(); i++)
	{
		inputs.fogTxt[i] = static_cast<uint16_t>((i * 40503u) ^ (i >> 3));
	}

	for (size_t i = 0; i < inputs.exeData->math.cosineTable.size(); i++)
	{
		inputs.exeData->math.cosineTable[i] = static_cast<int16_t>((i * 2654435761u) >> 16);
	}

	inputs.setCorners({ Corner { -300, 200, 400 }, Corner { 300, 180, 410 }, Corner { -250, -60, 90 }, Corner { 260, -40, 100 } });
	const Buffer2D<uint8_t> first = inputs.populate(0x00);
	const Buffer2D<uint8_t> second = inputs.populate(0xFF);
	EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
}

TEST(DovraRenderUtilsFogTest, BadOutputsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	const FogInputs inputs = makeFlatInputs();
	const Span<const uint16_t> fogTxt(inputs.fogTxt.data(), static_cast<int>(inputs.fogTxt.size()));
	const ExeData &exeData = *inputs.exeData;
	Buffer2D<uint8_t> texels(FOG_WIDTH + 1, FOG_HEIGHT + 1);

	EXPECT_EXIT(DovraRenderUtils::populateFogTexture(inputs.state, fogTxt, inputs.fogLgt, exeData,
		Span2D<uint8_t>(texels.begin(), FOG_WIDTH + 1, FOG_HEIGHT)), testing::ExitedWithCode(1),
		"Assertion failed: outPixels\\.getWidth\\(\\) == DovraRenderUtils::FOG_WIDTH");
	EXPECT_EXIT(DovraRenderUtils::populateFogTexture(inputs.state, fogTxt, inputs.fogLgt, exeData,
		Span2D<uint8_t>(texels.begin(), FOG_WIDTH, FOG_HEIGHT + 1)), testing::ExitedWithCode(1),
		"Assertion failed: outPixels\\.getHeight\\(\\) == DovraRenderUtils::FOG_HEIGHT");
	EXPECT_EXIT(DovraRenderUtils::populateFogTexture(inputs.state, fogTxt, inputs.fogLgt, exeData,
		Span2D<uint8_t>(texels.begin(), FOG_WIDTH, FOG_HEIGHT, 1, 0, FOG_WIDTH - 1, FOG_HEIGHT)), testing::ExitedWithCode(1),
		"Assertion failed: this->isContiguous");

	const Buffer<uint8_t> unloaded;
	EXPECT_EXIT(DovraRenderUtils::populateFogTexture(inputs.state, fogTxt, unloaded, exeData,
		Span2D<uint8_t>(texels.begin(), FOG_WIDTH, FOG_HEIGHT)), testing::ExitedWithCode(1), "Assertion failed: fogLgt\\.isValid\\(\\)");
}
