#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/DFAFile.h"
#include "kit/ByteFile.h"
#include "kit/DfaWriter.h"
#include "kit/GameFolder.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;
	using Chunk = TestKit::DfaWriter::Chunk;

	using TestKit::captureStderr;
	using TestKit::pixelsOf;
}

TEST(DFAFileTest, EveryFrameIsRebuiltFromTheBaseImage)
{
	std::mt19937 rng(114);
	constexpr int width = 31;
	constexpr int height = 17;
	std::vector<Bytes> frames(6, Bytes(width * height));
	for (uint8_t &p : frames[0])
	{
		p = static_cast<uint8_t>(rng() % 4); // Runs for the RLE coder.
	}

	for (size_t k = 1; k < frames.size(); k++)
	{
		frames[k] = frames[0];
		const int changes = static_cast<int>(rng() % 60);
		for (int i = 0; i < changes; i++)
		{
			frames[k][rng() % frames[k].size()] = static_cast<uint8_t>(rng());
		}
	}

	// The last pixel changes in one frame, so a chunk reaches the end of the image.
	frames[3].back() = static_cast<uint8_t>(frames[0].back() + 1);

	TestKit::GameFolder folder;
	folder.writeFile("HORSE.DFA", TestKit::DfaWriter::writeFrames(width, height, frames));
	DFAFile dfa;
	ASSERT_TRUE(dfa.init("HORSE.DFA"));
	ASSERT_EQ(6, dfa.getFrameCount());
	EXPECT_EQ(width, dfa.getWidth());
	EXPECT_EQ(height, dfa.getHeight());
	for (int k = 0; k < 6; k++)
	{
		EXPECT_EQ(frames[static_cast<size_t>(k)], pixelsOf(dfa, k)) << "frame " << k;
	}

	bool result = true;
	const std::string errors = captureStderr([&]() { result = dfa.init("NONE.DFA"); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: Could not read \"NONE.DFA\".")) << errors;
}

TEST(DFAFileTest, RecordLayout)
{
	const Bytes base = { 1, 2, 3, 4, 5, 6 };

	// Frame 1 changes pixel 0, frame 2 pixel 5: frame 2 keeps the base's pixel 0. Frame 3's empty record
	// and frame 4's empty chunk each take 4 bytes, so frame 5's chunk is found.
	const std::vector<std::vector<Chunk>> deltas = {
		{ Chunk { 0, { 90 } } },
		{ Chunk { 5, { 95 } } },
		{},
		{ Chunk { 2, {} } },
		{ Chunk { 1, { 71, 72 } }, Chunk { 4, { 74 } } },
	};

	const Bytes file = TestKit::DfaWriter::write(3, 2, base, deltas);
	DFAFile dfa;
	ASSERT_TRUE(dfa.initFromBytes("ANIM.DFA", TestKit::asByteSpan(file)));
	ASSERT_EQ(6, dfa.getFrameCount());
	EXPECT_EQ(base, pixelsOf(dfa, 0));
	EXPECT_EQ((Bytes { 90, 2, 3, 4, 5, 6 }), pixelsOf(dfa, 1));
	EXPECT_EQ((Bytes { 1, 2, 3, 4, 5, 95 }), pixelsOf(dfa, 2));
	EXPECT_EQ(base, pixelsOf(dfa, 3));
	EXPECT_EQ(base, pixelsOf(dfa, 4));
	EXPECT_EQ((Bytes { 1, 71, 72, 4, 74, 6 }), pixelsOf(dfa, 5));

	// One frame: bytes after the base image are not read.
	Bytes single = TestKit::DfaWriter::write(3, 2, base, {});
	single.insert(single.end(), { 0xFF, 0xFF, 0xFF });
	ASSERT_TRUE(dfa.initFromBytes("STILL.DFA", TestKit::asByteSpan(single)));
	ASSERT_EQ(1, dfa.getFrameCount());
	EXPECT_EQ(base, pixelsOf(dfa, 0));
}

TEST(DFAFileTest, MalformedFilesAreRejected)
{
	const Bytes base = { 1, 2, 3, 4, 5, 6 };
	const Bytes good = TestKit::DfaWriter::write(3, 2, base, { { Chunk { 4, { 7, 8 } } } });

	auto withU16 = [](Bytes bytes, size_t offset, int value)
	{
		bytes[offset] = static_cast<uint8_t>(value & 0xFF);
		bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
		return bytes;
	};

	const int baseSize = good[10];
	const size_t chunkOffset = 12 + static_cast<size_t>(baseSize) + 4;
	struct Case
	{
		const char *label;
		Bytes file;
		const char *message;
	};

	const Case cases[] = {
		{ "truncated header", Bytes(good.begin(), good.begin() + 11), "is too short for a .DFA header and base image (11 bytes)." },
		{ "no frames", withU16(good, 0, 0), "\"BAD.DFA\" has no frames." },
		{ "base image size past the end", withU16(good, 10, static_cast<int>(good.size())), "is too short for a .DFA header and base image" },
		{ "base image data cut short", withU16(good, 10, baseSize - 1), "Could not decode the base image of \"BAD.DFA\"." },
		{ "more records than the file holds", withU16(good, 0, 3), "frame 2's record runs past the end of the file." },
		{ "chunk data past the end", Bytes(good.begin(), good.end() - 1), "frame 1 chunk 0 runs past the end of the file." },
		{ "chunk past the image", withU16(good, chunkOffset, 5), "frame 1 chunk 0 writes pixels 5 to 6 of 6." },
		{ "frames too large", withU16(withU16(good, 6, 4000), 8, 4000), "is too large (2 frames of 4000x4000)." },
		{ "base image more than its data can give", withU16(good, 6, 300), "can't produce 300x2 pixels." },
		{ "frames without records", withU16(good, 0, 10), "has 10 frames, but the 10 bytes after its base image hold at most 2 more." },
	};

	for (const Case &c : cases)
	{
		DFAFile dfa;
		bool result = true;
		const std::string errors = captureStderr([&]() { result = dfa.initFromBytes("BAD.DFA", TestKit::asByteSpan(c.file)); });
		EXPECT_FALSE(result) << c.label;
		EXPECT_NE(std::string::npos, errors.find("Error: ")) << c.label;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.label << ": " << errors;
	}
}

TEST(DFAFileTest, FramesCantHoldMoreThanTheFileEncodes)
{
	// A 1024 x 1024 base image from 16 KiB of runs and empty 4-byte records, each repeating the 1 MiB base
	// image. Beyond one largest frame, frames can't hold more than 4096 bytes per byte of file.
	const auto write = [](uint8_t frameCount)
	{
		Bytes file = { frameCount, 0, 0, 0, 0, 0, 0x00, 0x04, 0x00, 0x04, 0x00, 0x40 };
		for (int i = 0; i < 8192; i++)
		{
			file.insert(file.end(), { 0xFF, static_cast<uint8_t>(i) });
		}

		file.insert(file.end(), static_cast<size_t>(4 * (frameCount - 1)), 0);
		return file;
	};

	DFAFile dfa;
	bool result = true;
	const std::string errors = captureStderr([&]() { result = dfa.initFromBytes("HELD.DFA", TestKit::asByteSpan(write(100))); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: \"HELD.DFA\" has 100 frames of 1024x1024, more than its 16792 bytes can encode."))
		<< errors;

	// Fewer frames of that size fit.
	ASSERT_TRUE(dfa.initFromBytes("HELD.DFA", TestKit::asByteSpan(write(10))));
	ASSERT_EQ(10, dfa.getFrameCount());
	EXPECT_EQ(8, dfa.getPixels(9).get(0, 1));
}
