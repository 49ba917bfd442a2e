#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/CFAFile.h"
#include "kit/ByteFile.h"
#include "kit/CfaWriter.h"
#include "kit/GameFolder.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	using TestKit::captureStderr;
	using TestKit::pixelsOf;
}

TEST(CFAFileTest, ThreeBitWorkedExample)
{
	const Bytes values = { 5, 4, 6, 4, 3, 4, 0, 0 };
	const Bytes row = { 0b10110011, 0b01000111, 0b00000000 };
	ASSERT_EQ(row, TestKit::CfaWriter::packRow(values, 3));

	TestKit::CfaWriter::Animation animation;
	animation.width = 8;
	animation.height = 1;
	animation.bitsPerPixel = 3;
	animation.lookup = { 10, 11, 12, 13, 14, 15, 16, 17 };
	animation.frames = { values };
	const Bytes file = TestKit::CfaWriter::write(animation);

	CFAFile cfa;
	ASSERT_TRUE(cfa.initFromBytes("LGLIT01.CFA", TestKit::asByteSpan(file)));
	ASSERT_EQ(1, cfa.getFrameCount());
	EXPECT_EQ((Bytes { 15, 14, 16, 14, 13, 14, 10, 10 }), pixelsOf(cfa, 0));
}

TEST(CFAFileTest, EveryBitDepthMatchesThePacker)
{
	std::mt19937 rng(113);
	for (int bits = 1; bits <= 8; bits++)
	{
		// Widths that end on a group boundary, inside a group, and inside a byte.
		for (const int width : { 1, 10, 24, 29 })
		{
			TestKit::CfaWriter::Animation animation;
			animation.width = width;
			animation.height = 5;
			animation.xOffset = 3 * bits;
			animation.yOffset = 200 + width;
			animation.bitsPerPixel = bits;
			if (bits < 8)
			{
				// Values may share a palette index; only the table decides.
				animation.lookup.resize(size_t(1) << bits);
				for (uint8_t &entry : animation.lookup)
				{
					entry = static_cast<uint8_t>(1 + (rng() % 200));
				}
			}

			for (int f = 0; f < 3; f++)
			{
				Bytes frame(static_cast<size_t>(width * animation.height));
				for (uint8_t &value : frame)
				{
					value = static_cast<uint8_t>(rng() & ((1u << bits) - 1));
				}

				animation.frames.push_back(frame);
			}

			const Bytes file = TestKit::CfaWriter::write(animation);
			const std::string label = std::to_string(bits) + " bits, width " + std::to_string(width);
			CFAFile cfa;
			ASSERT_TRUE(cfa.initFromBytes("CREATURE.CFA", TestKit::asByteSpan(file))) << label;
			ASSERT_EQ(3, cfa.getFrameCount()) << label;
			EXPECT_EQ(width, cfa.getWidth()) << label;
			EXPECT_EQ(5, cfa.getHeight()) << label;
			EXPECT_EQ(animation.xOffset, cfa.getXOffset()) << label;
			EXPECT_EQ(animation.yOffset, cfa.getYOffset()) << label;
			for (int f = 0; f < 3; f++)
			{
				Bytes expected = animation.frames[static_cast<size_t>(f)];
				if (bits < 8)
				{
					for (uint8_t &p : expected)
					{
						p = animation.lookup[p];
					}
				}

				EXPECT_EQ(expected, pixelsOf(cfa, f)) << label << " frame " << f;
			}
		}
	}
}

TEST(CFAFileTest, ShortPackedRowsDecodeWholeGroups)
{
	// 3 bits: 8 values per 3 bytes. Two row bytes still make one whole group (the third byte reads as 0);
	// pixels past that group are left clear.
	uint8_t lookup[8] = { 10, 11, 12, 13, 14, 15, 16, 17 };
	const uint8_t row[2] = { 0b10110011, 0b01000111 };
	uint8_t out[10] = { 99, 99, 99, 99, 99, 99, 99, 99, 0, 0 };
	CFAFile::demuxRow(Span<const uint8_t>(row, 2), 3, lookup, 10, out);
	EXPECT_EQ((Bytes { 15, 14, 16, 14, 13, 14, 10, 10, 0, 0 }), Bytes(out, out + 10));

	// 1 bit, 10 pixels from 2 bytes: the last 6 bits are ignored.
	const uint8_t bits[2] = { 0b10100101, 0b11111111 };
	uint8_t pixels[12] = {};
	CFAFile::demuxRow(Span<const uint8_t>(bits, 2), 1, lookup, 10, pixels);
	EXPECT_EQ((Bytes { 11, 10, 11, 10, 10, 11, 10, 11, 11, 11, 0, 0 }), Bytes(pixels, pixels + 12));
}

TEST(CFAFileTest, NoFramesAndMissingFile)
{
	TestKit::CfaWriter::Animation animation;
	animation.width = 4;
	animation.height = 4;
	animation.bitsPerPixel = 2;
	animation.lookup = { 1, 2, 3, 4 };
	CFAFile cfa;
	ASSERT_TRUE(cfa.initFromBytes("EMPTY.CFA", TestKit::asByteSpan(TestKit::CfaWriter::write(animation))));
	EXPECT_EQ(0, cfa.getFrameCount());

	TestKit::GameFolder folder;
	animation.frames = { Bytes(16, 3) };
	folder.writeFile("ONE.CFA", TestKit::CfaWriter::write(animation));
	ASSERT_TRUE(cfa.init("ONE.CFA"));
	EXPECT_EQ(Bytes(16, 4), pixelsOf(cfa, 0));

	bool result = true;
	const std::string errors = captureStderr([&]() { result = cfa.init("NONE.CFA"); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: Could not read \"NONE.CFA\".")) << errors;
}

TEST(CFAFileTest, UntrustworthyHeadersAreRejected)
{
	TestKit::CfaWriter::Animation animation;
	animation.width = 6;
	animation.height = 2;
	animation.bitsPerPixel = 4;
	animation.lookup = Bytes(16, 9);
	animation.frames = { Bytes(12, 1), Bytes(12, 2) };
	const Bytes file = TestKit::CfaWriter::write(animation);

	auto with = [&file](std::initializer_list<std::pair<size_t, int>> fields)
	{
		Bytes bytes = file;
		for (const auto &[offset, value] : fields)
		{
			bytes[offset] = static_cast<uint8_t>(value & 0xFF);
			if (offset != 10 && offset != 11)
			{
				bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
			}
		}

		return bytes;
	};

	const Bytes shortData(file.begin(), file.end() - 1);
	struct Case
	{
		const char *label;
		Bytes file;
		const char *message;
	};

	const Case cases[] = {
		{ "truncated header", Bytes(file.begin(), file.begin() + 13), "is too short for a .CFA header (13 bytes)." },
		{ "0 bits per pixel", with({ { 10, 0 } }), "has 0 bits per pixel, not 1 to 8." },
		{ "9 bits per pixel", with({ { 10, 9 } }), "has 9 bits per pixel, not 1 to 8." },
		{ "lookup table cut short", with({ { 12, 76 + 15 } }), "header size 91 does not hold a 16-entry lookup table" },
		{ "more bits need a longer table", with({ { 10, 5 } }), "header size 92 does not hold a 32-entry lookup table" },
		{ "data start past the end", with({ { 12, static_cast<int>(file.size()) + 1 } }), "does not hold a 16-entry lookup table inside the file" },
		{ "packed row wider than the row buffer", with({ { 4, 6 + 17 } }), "packed rows of 23 bytes are too wide for 6 pixels at 4 bits." },
		{ "8-bit row wider than the frame", with({ { 10, 8 }, { 4, 7 } }), "packed rows of 7 bytes are too wide for 6 pixels at 8 bits." },
		{ "RLE data ends early", shortData, "Could not decode \"BAD.CFA\"." },
		{ "packed rows too short for the width", with({ { 4, 2 } }),
			"packed rows of 2 bytes hold 4 values, fewer than its 6 pixels at 4 bits." },
		{ "8-bit rows narrower than the frame", with({ { 10, 8 }, { 4, 5 } }),
			"packed rows of 5 bytes hold 5 values, fewer than its 6 pixels at 8 bits." },
		{ "frames too large", with({ { 0, 4000 }, { 2, 4000 } }), "is too large (2 frames of 4000x4000)." },
	};

	for (const Case &c : cases)
	{
		CFAFile cfa;
		bool result = true;
		const std::string errors = captureStderr([&]() { result = cfa.initFromBytes("BAD.CFA", TestKit::asByteSpan(c.file)); });
		EXPECT_FALSE(result) << c.label;
		EXPECT_NE(std::string::npos, errors.find("Error: ")) << c.label;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.label << ": " << errors;
	}
}

TEST(CFAFileTest, SmallFilesCantClaimHugeFrames)
{
	// 79 bytes: 136 frames of 13 x 65,497 pixels whose packed rows are 0 bytes wide, one lookup entry per bit
	// value and a single byte of RLE data. Taken as it stands it would be 110 MiB of frames made of nothing.
	Bytes zeroWidthRows(79, 0);
	const auto put16 = [](Bytes &bytes, size_t offset, int value)
	{
		bytes[offset] = static_cast<uint8_t>(value & 0xFF);
		bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
	};

	put16(zeroWidthRows, 0, 13);
	put16(zeroWidthRows, 2, 65497);
	zeroWidthRows[10] = 1;
	zeroWidthRows[11] = 136;
	put16(zeroWidthRows, 12, 78);

	// Packed rows that fit their pixels but ask for far more than 3 bytes of RLE data can give: one 128-byte
	// run and nothing after it.
	Bytes tooLittleData = zeroWidthRows;
	put16(tooLittleData, 0, 8);
	put16(tooLittleData, 4, 1);
	tooLittleData.back() = 0xFF;
	tooLittleData.push_back(0x00);
	tooLittleData.push_back(0x00);

	const std::pair<Bytes, const char*> cases[] = {
		{ zeroWidthRows, "Error: \"HUGE.CFA\" packed rows of 0 bytes hold 0 values, fewer than its 13 pixels at 1 bits." },
		{ tooLittleData, "Error: \"HUGE.CFA\" RLE data of 3 bytes can't produce 8907592 bytes of packed rows (136 frames of 8x65497)." },
	};

	for (const auto &[file, message] : cases)
	{
		CFAFile cfa;
		bool result = true;
		const Bytes &bytes = file; // A lambda can't capture a structured binding in every compiler.
		const std::string errors = captureStderr([&]() { result = cfa.initFromBytes("HUGE.CFA", TestKit::asByteSpan(bytes)); });
		EXPECT_FALSE(result) << message;
		EXPECT_NE(std::string::npos, errors.find(message)) << errors;
		EXPECT_EQ(0, cfa.getFrameCount());
	}

	// Exactly as many packed bytes as the RLE data gives are accepted: 128 rows of 1 byte from one run.
	Bytes exact = tooLittleData;
	exact.resize(exact.size() - 1);
	put16(exact, 2, 16);
	exact[11] = 8;
	exact[76] = 5;
	CFAFile cfa;
	ASSERT_TRUE(cfa.initFromBytes("EXACT.CFA", TestKit::asByteSpan(exact)));
	EXPECT_EQ(8, cfa.getFrameCount());
	EXPECT_EQ(Bytes(8 * 16, 5), pixelsOf(cfa, 7));
}
