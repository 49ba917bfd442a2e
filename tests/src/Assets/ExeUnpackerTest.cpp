#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeUnpacker.h"
#include "kit/BsaWriter.h"
#include "kit/ExePacker.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "vfs/Manager.h"

namespace
{
	std::string toString(Span<const std::byte> bytes)
	{
		return std::string(reinterpret_cast<const char*>(bytes.begin()), static_cast<size_t>(bytes.getCount()));
	}

	Span<const std::byte> asBytes(const std::string &text)
	{
		return Span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), static_cast<int>(text.size()));
	}

	// The ignored head followed by the given stream and a trailer for the unpacked size.
	std::string makeFile(const std::vector<uint8_t> &stream, int unpackedSize, uint16_t marker = 0xFFFF)
	{
		std::string file(752, '\0');
		file.append(stream.begin(), stream.end());
		const uint8_t trailer[] =
		{
			static_cast<uint8_t>(marker & 0xFF), static_cast<uint8_t>(marker >> 8),
			static_cast<uint8_t>((unpackedSize / 16) & 0xFF), static_cast<uint8_t>((unpackedSize / 16) >> 8),
			static_cast<uint8_t>((unpackedSize % 16) & 0xFF), static_cast<uint8_t>((unpackedSize % 16) >> 8),
			0, 0, 0, 0
		};

		file.append(std::begin(trailer), std::end(trailer));
		return file;
	}

	struct UnpackResult
	{
		bool success;
		std::string image;
		std::string log;
	};

	UnpackResult unpack(const std::string &file)
	{
		ExeUnpacker unpacker;
		UnpackResult result;
		result.log = TestKit::captureStderr([&]() { result.success = unpacker.initFromBytes(asBytes(file), "A.EXE"); });
		result.image = toString(unpacker.getData());
		return result;
	}
}

// Sixteen literals fill one bit word: flag bits 0 to 14 give keys 15 to 1, and the flag in bit 15 gives key
// 16 with its byte taken after the next word, which is fetched as soon as that bit is used.
TEST(ExeUnpacker, LiteralKeysFollowTheFlagBitsPosition)
{
	const std::vector<uint8_t> stream =
	{
		0x00, 0x00, // Sixteen literal flags.
		0xA5, 0xA4, 0xA7, 0xA6, 0xA1, 0xA0, 0xA3, 0xA2, 0xAD, 0xAC, 0xAF, 0xAE, 0xA9, 0xA8, 0xAB, // 0xAA ^ 15..1
		0x1D, 0x00, // Next word: copy flag, then the special code 011100.
		0xBA, // 0xAA ^ 16, the literal of bit 15.
		0xFF // Ends the stream.
	};

	const std::string file = makeFile(stream, 16);
	const UnpackResult result = unpack(file);
	ASSERT_TRUE(result.success) << result.log;
	EXPECT_EQ(result.image, std::string(16, '\xAA'));
	EXPECT_EQ(result.log, "");

	// The kit's packer writes exactly this stream.
	TestKit::ExePacker packer;
	for (int i = 0; i < 16; i++)
	{
		packer.literal(0xAA);
	}

	packer.end();
	EXPECT_EQ(packer.build(16), std::string("MZ") + file.substr(2));
}

TEST(ExeUnpacker, CopiesAndSpecialCodes)
{
	TestKit::ExePacker packer;
	packer.literal('A');
	packer.literal('B');
	packer.writeBits("1" "10"); // Length 2: no distance code, the low byte follows the length code at once.
	packer.writeByte(2);
	packer.writeBits("1" "0010" "1"); // Length 5, distance high part 0...
	packer.writeByte(1); // ...and low part 1: the byte before, five times.
	packer.writeBits("1" "011100");
	packer.writeByte(0xFE); // Writes nothing.
	packer.writeBits("1" "011100");
	packer.writeByte(0x00); // Length 25.
	packer.writeBits("1");
	packer.writeByte(9);
	packer.writeBits("1" "011100");
	packer.writeByte(0xFF); // Ends before the image is full.

	const UnpackResult result = unpack(packer.build(40));
	ASSERT_TRUE(result.success) << result.log;
	const std::string written = "AB" "AB" "BBBBB" "ABABBBBBB" "ABABBBBBB" "ABABBBB";
	EXPECT_EQ(result.image, written + std::string(40 - written.size(), '\0'));
}

TEST(ExeUnpacker, LongDistancesAndLengths)
{
	// Every length code and every distance high part, against a plain reference copy.
	std::mt19937 random(7);
	std::vector<uint8_t> image;
	TestKit::ExePacker packer;
	for (int i = 0; i < 8200; i++)
	{
		const uint8_t byte = static_cast<uint8_t>(random());
		image.push_back(byte);
		packer.literal(byte);
	}

	for (int high = 0; high < 32; high++)
	{
		for (int length = 3; length <= 278; length += 25)
		{
			const int distance = (high * 256) + static_cast<int>(random() % 256);
			const size_t start = image.size() - distance;
			for (int k = 0; k < length; k++)
			{
				image.push_back(image[start + k]);
			}

			packer.copy(length, distance);
		}
	}

	for (int length = 2; length <= 278; length++)
	{
		const int distance = (length == 2) ? 255 : 1 + (length * 29);
		const size_t start = image.size() - distance;
		for (int k = 0; k < length; k++)
		{
			image.push_back(image[start + k]);
		}

		packer.copy(length, distance);
	}

	packer.end();
	const UnpackResult result = unpack(packer.build(static_cast<int>(image.size())));
	ASSERT_TRUE(result.success) << result.log;
	EXPECT_EQ(result.image, std::string(image.begin(), image.end()));
}

TEST(ExeUnpacker, DamagedFilesFailWithoutAnImage)
{
	TestKit::ExePacker twoLiterals;
	twoLiterals.literal(1);
	twoLiterals.literal(2);
	twoLiterals.end();

	TestKit::ExePacker longCopy;
	longCopy.literal(1);
	longCopy.copy(4, 1);
	longCopy.end();

	TestKit::ExePacker unended;
	unended.literal(1);

	TestKit::ExePacker farCopy;
	farCopy.literal(1);
	farCopy.copy(3, 258);
	farCopy.end();

	struct Case
	{
		const char *what;
		std::string file;
		const char *message;
	};

	const Case cases[] =
	{
		{ "wrong marker", twoLiterals.build(2, 0xFFFE), "Error: Invalid last compressed word \"0xFFFE\"." },
		{ "marker printed without leading zeros", twoLiterals.build(2, 0x00AB), "Error: Invalid last compressed word \"0xAB\"." },
		{ "shorter than the trailer", std::string(9, '\xFF'), "Error: \"A.EXE\" is too short for a compressed executable (9 bytes)." },
		{ "no room for the first word", std::string(743, '\0') + "\xFF\xFF" + std::string(8, '\0'),
			"Error: Corrupt compressed data in \"A.EXE\": the stream runs past the end of the file." },
		{ "literal past the image", twoLiterals.build(1),
			"Error: Corrupt compressed data in \"A.EXE\": a literal at 1 lies outside the 1-byte image." },
		{ "copy past the image", longCopy.build(4),
			"Error: Corrupt compressed data in \"A.EXE\": a copy of 4 bytes at 1 runs past the 4-byte image." },
		{ "copy from before the image", farCopy.build(8),
			"Error: Corrupt compressed data in \"A.EXE\": a copy at 1 from distance 258 starts before the image." },
		{ "stream without an end", unended.build(100),
			"Error: Corrupt compressed data in \"A.EXE\": the stream runs past the end of the file." },
	};

	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.what);
		const UnpackResult result = unpack(test.file);
		EXPECT_FALSE(result.success);
		EXPECT_EQ(result.image, "");
		EXPECT_NE(result.log.find(test.message), std::string::npos) << result.log;
	}
}

TEST(ExeUnpacker, RoundTripsOneMebibyte)
{
	constexpr int SIZE = 1 << 20;
	std::mt19937 random(12345);

	std::vector<uint8_t> noise(SIZE);
	for (uint8_t &byte : noise)
	{
		byte = static_cast<uint8_t>(random());
	}

	// Text-like runs with small edits, zero-filled gaps and a repeating table.
	std::vector<uint8_t> repetitive;
	const std::string phrase = "The guard says: halt, traveller! ";
	while (repetitive.size() < SIZE)
	{
		const int kind = static_cast<int>(random() % 3);
		if (kind == 0)
		{
			std::string text = phrase;
			text[random() % text.size()] = static_cast<char>('a' + (random() % 26));
			repetitive.insert(repetitive.end(), text.begin(), text.end());
		}
		else if (kind == 1)
		{
			repetitive.insert(repetitive.end(), random() % 600, 0);
		}
		else
		{
			for (int i = 0; i < 64; i++)
			{
				repetitive.push_back(static_cast<uint8_t>(i * 3));
			}
		}
	}

	repetitive.resize(SIZE);

	for (const std::vector<uint8_t> *image : { &noise, &repetitive })
	{
		const std::string file = TestKit::ExePacker::pack(*image);
		const UnpackResult result = unpack(file);
		ASSERT_TRUE(result.success) << result.log;
		ASSERT_EQ(result.image.size(), image->size());
		EXPECT_TRUE(result.image == std::string(image->begin(), image->end()));
	}

	// The repetitive image must really have gone through copies.
	EXPECT_LT(TestKit::ExePacker::pack(repetitive).size(), static_cast<size_t>(SIZE / 8));
}

TEST(ExeUnpacker, ReadsThroughTheVirtualFileSystem)
{
	TestKit::TempDirectory temp;
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().build());
	const std::vector<uint8_t> image = { 'D', 'o', 'v', 'r', 'a', 'D', 'o', 'v', 'r', 'a' };
	temp.writeFile("A.EXE", TestKit::ExePacker::pack(image));

	VFS::Manager &vfs = VFS::Manager::get();
	vfs.clear();
	vfs.initialize(std::string(temp.getPath()));

	ExeUnpacker unpacker;
	ASSERT_TRUE(unpacker.init("A.EXE"));
	EXPECT_EQ(toString(unpacker.getData()), "DovraDovra");

	const std::string log = TestKit::captureStderr([&]() { EXPECT_FALSE(unpacker.init("ACD.EXE")); });
	EXPECT_NE(log.find("Error: Could not open \"ACD.EXE\"."), std::string::npos) << log;
	EXPECT_NE(log.find("Error: Could not read \"ACD.EXE\"."), std::string::npos) << log;
	EXPECT_EQ(unpacker.getData().getCount(), 0); // A failed init drops the earlier image.
	vfs.clear();
}
