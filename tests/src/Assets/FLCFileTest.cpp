#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/FLCFile.h"
#include "kit/ByteFile.h"
#include "kit/FlcWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	using TestKit::captureStderr;

	Bytes framePixels(const FLCFile &flc, int index)
	{
		const Buffer2D<uint8_t> &image = flc.getFrame(index).image;
		return Bytes(image.begin(), image.end());
	}

	Bytes makePalette(int seed)
	{
		Bytes rgb(768);
		for (size_t i = 0; i < rgb.size(); i++)
		{
			rgb[i] = static_cast<uint8_t>((i * 7) + static_cast<size_t>(seed) * 31);
		}

		return rgb;
	}

	void putU16(Bytes &bytes, int value)
	{
		bytes.push_back(static_cast<uint8_t>(value & 0xFF));
		bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
	}

	// A sequence of images whose changes exercise every delta encoding: untouched lines, repeated pairs,
	// literal pairs, gaps wider than one skip byte and a changed last pixel.
	std::vector<Bytes> makeImages(int width, int height, int count, uint32_t seed)
	{
		std::mt19937 rng(seed);
		std::vector<Bytes> images;
		Bytes image(static_cast<size_t>(width * height));
		for (uint8_t &p : image)
		{
			p = static_cast<uint8_t>((rng() % 3 == 0) ? rng() : 5);
		}

		images.push_back(image);
		for (int i = 1; i < count; i++)
		{
			for (int y = 0; y < height; y++)
			{
				if ((rng() % 3) == 0)
				{
					continue; // Unchanged line.
				}

				uint8_t *row = image.data() + (static_cast<size_t>(y) * width);
				const int kind = static_cast<int>(rng() % 3);
				const int start = static_cast<int>(rng() % static_cast<uint32_t>(width));
				const int length = 1 + static_cast<int>(rng() % static_cast<uint32_t>(width - start));
				for (int x = start; x < (start + length); x++)
				{
					row[x] = (kind == 0) ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(40 + i);
				}

				if (kind == 2)
				{
					row[width - 1] = static_cast<uint8_t>(rng());
					row[0] = static_cast<uint8_t>(rng());
				}
			}

			images.push_back(image);
		}

		return images;
	}

	// Frames: palette A with a whole image, deltas, palette B with a delta, a whole image, then the
	// delta back to the first image that closes the loop.
	Bytes writeAnimation(int width, int height, const std::vector<Bytes> &images)
	{
		TestKit::FlcWriter writer(width, height, 70);
		writer.addPrefixChunk({ 1, 2, 3, 4 });
		for (size_t i = 0; i < images.size(); i++)
		{
			writer.beginFrame();
			if ((i == 0) || (i == 2))
			{
				writer.addColor256(makePalette(static_cast<int>(i)));
			}

			if ((i == 0) || (i == 3))
			{
				writer.addByteRun(images[i]);
			}
			else
			{
				writer.addDeltaFlc(images[i - 1], images[i]);
			}

			writer.endFrame();
		}

		writer.beginFrame();
		writer.addDeltaFlc(images.back(), images.front());
		writer.endFrame();
		return writer.finish();
	}

	bool findFfmpeg(std::string &path)
	{
		const char *env = std::getenv("PATH");
		std::stringstream dirs((env != nullptr) ? env : "/usr/bin");
		std::string dir;
		while (std::getline(dirs, dir, ':'))
		{
			const std::filesystem::path candidate = std::filesystem::path(dir) / "ffmpeg";
			std::error_code code;
			if (std::filesystem::is_regular_file(candidate, code))
			{
				path = candidate.string();
				return true;
			}
		}

		return false;
	}
}

TEST(FLCFileTest, DecodesFramesAndPalettes)
{
	struct Size
	{
		int width, height;
	};

	// Wide enough for gaps past one skip byte, odd widths whose last pair is half outside, one line.
	for (const Size size : { Size { 320, 24 }, Size { 37, 9 }, Size { 5, 1 } })
	{
		const std::vector<Bytes> images = makeImages(size.width, size.height, 6, 30);
		const Bytes file = writeAnimation(size.width, size.height, images);
		FLCFile flc;
		const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
		ASSERT_TRUE(flc.initFromBytes("TEST.FLC", TestKit::asByteSpan(file))) << label;
		EXPECT_EQ(size.width, flc.getWidth()) << label;
		EXPECT_EQ(size.height, flc.getHeight()) << label;
		EXPECT_DOUBLE_EQ(0.07, flc.getSecondsPerFrame()) << label;
		ASSERT_EQ(static_cast<int>(images.size()), flc.getFrameCount()) << label << ": the loop frame is dropped";
		for (int i = 0; i < flc.getFrameCount(); i++)
		{
			EXPECT_EQ(images[static_cast<size_t>(i)], framePixels(flc, i)) << label << " frame " << i;
			EXPECT_EQ((i < 2) ? 0 : 1, flc.getFrame(i).paletteIndex) << label << " frame " << i;
		}

		ASSERT_EQ(2, flc.getPaletteCount()) << label;
		const Bytes rgb = makePalette(2);
		EXPECT_EQ(Color(rgb[3], rgb[4], rgb[5], 255), flc.getPalette(1)[1]) << label;
		EXPECT_EQ(Color(rgb[765], rgb[766], rgb[767], 255), flc.getPalette(1)[255]) << label;
	}
}

TEST(FLCFileTest, SpecialFramesAndWords)
{
	const int width = 6;
	const int height = 5;
	const Bytes blank(width * height, 0);
	Bytes first(width * height);
	for (size_t i = 0; i < first.size(); i++)
	{
		first[i] = static_cast<uint8_t>(10 + i);
	}

	// No chunks at all, and a single frame (the loop frame, dropped).
	TestKit::FlcWriter empty(width, height, 100);
	FLCFile flc;
	ASSERT_TRUE(flc.initFromBytes("E.FLC", TestKit::asByteSpan(empty.finish())));
	EXPECT_EQ(0, flc.getFrameCount());

	TestKit::FlcWriter single(width, height, 100);
	single.beginFrame();
	single.addByteRun(first);
	single.endFrame();
	ASSERT_TRUE(flc.initFromBytes("S.FLC", TestKit::asByteSpan(single.finish())));
	EXPECT_EQ(0, flc.getFrameCount());

	// Hand-made delta data: L counts packet lines only; skip words and last-pixel words don't count.
	Bytes delta;
	putU16(delta, 2); // L.
	putU16(delta, 0xFFFE); // Skip two lines: y = 2.
	putU16(delta, 0x8000 | 0x77); // Last pixel of line 2.
	putU16(delta, 2); // Two packets on line 2.
	delta.insert(delta.end(), { 1, 1, 0xA1, 0xA2 }); // x = 1: one literal pair.
	delta.insert(delta.end(), { 1, 0xFE, 0xB1, 0xB2 }); // x = 4: the pair repeated twice, cut at the line end.
	putU16(delta, 1); // Line 3, one packet.
	delta.insert(delta.end(), { 200, 1, 0xC1, 0xC2 }); // Skip past the line: nothing written.

	Bytes unknown = { 9, 9, 9 };
	TestKit::FlcWriter writer(width, height, 70);
	writer.beginFrame();
	writer.addByteRun(first); // Before any palette.
	writer.endFrame();
	writer.beginFrame();
	writer.addColor256(makePalette(1));
	writer.addSubChunk(7, { 0, 0 }); // L = 0: an unchanged copy.
	writer.addSubChunk(12, unknown); // Unknown sub-chunk types are ignored.
	writer.endFrame();
	writer.beginFrame();
	writer.addColor256(makePalette(2));
	writer.addSubChunk(7, delta);
	writer.endFrame();
	writer.beginFrame();
	writer.addSubChunk(7, { 0, 0 }); // The loop frame.
	writer.endFrame();

	ASSERT_TRUE(flc.initFromBytes("W.FLC", TestKit::asByteSpan(writer.finish())));
	ASSERT_EQ(3, flc.getFrameCount());
	EXPECT_EQ(-1, flc.getFrame(0).paletteIndex);
	EXPECT_EQ(0, flc.getFrame(1).paletteIndex);
	EXPECT_EQ(1, flc.getFrame(2).paletteIndex);
	EXPECT_EQ(first, framePixels(flc, 0));
	EXPECT_EQ(first, framePixels(flc, 1));

	Bytes expected = first;
	uint8_t *line2 = expected.data() + (2 * width);
	line2[5] = 0x77;
	line2[1] = 0xA1;
	line2[2] = 0xA2;
	line2[4] = 0xB1;
	line2[5] = 0xB2;
	EXPECT_EQ(expected, framePixels(flc, 2));

	// A delta past the data's end leaves the remaining lines empty.
	Bytes shortDelta;
	putU16(shortDelta, 40);
	putU16(shortDelta, 1);
	shortDelta.insert(shortDelta.end(), { 0, 1, 0xD1, 0xD2 });
	TestKit::FlcWriter shortWriter(width, height, 70);
	shortWriter.beginFrame();
	shortWriter.addSubChunk(7, shortDelta);
	shortWriter.endFrame();
	shortWriter.beginFrame();
	shortWriter.addSubChunk(7, { 0, 0 }); // The loop frame.
	shortWriter.endFrame();
	ASSERT_TRUE(flc.initFromBytes("D.FLC", TestKit::asByteSpan(shortWriter.finish())));
	ASSERT_EQ(1, flc.getFrameCount());
	Bytes expectedShort = blank;
	expectedShort[0] = 0xD1;
	expectedShort[1] = 0xD2;
	EXPECT_EQ(expectedShort, framePixels(flc, 0));
}

TEST(FLCFileTest, RejectsMalformedFiles)
{
	const int width = 4;
	const int height = 2;
	auto withSubChunk = [&](uint16_t type, const Bytes &data)
	{
		TestKit::FlcWriter writer(width, height, 70);
		writer.beginFrame();
		writer.addSubChunk(type, data);
		writer.endFrame();
		return writer.finish();
	};

	auto withChunk = [&](uint32_t size, uint16_t type, const Bytes &payload)
	{
		TestKit::FlcWriter writer(width, height, 70);
		writer.addRawChunk(size, type, payload);
		return writer.finish();
	};

	Bytes badMagic = TestKit::FlcWriter(width, height, 70).finish();
	badMagic[4] = 0x11;

	Bytes twoPackets;
	putU16(twoPackets, 2);

	Bytes frameWithLongSub;
	putU16(frameWithLongSub, 1); // One sub-chunk...
	frameWithLongSub.resize(10, 0);
	frameWithLongSub.insert(frameWithLongSub.end(), { 100, 0, 0, 0, 15, 0 }); // ...of 100 bytes in a 22-byte frame.

	Bytes hugeHeader = TestKit::FlcWriter(width, height, 70).finish();
	hugeHeader[8] = hugeHeader[9] = hugeHeader[10] = hugeHeader[11] = 0xFF;

	Bytes deltaLineOutside;
	putU16(deltaLineOutside, 1);
	putU16(deltaLineOutside, 0xFFFE); // y = 2 = height.
	putU16(deltaLineOutside, 1);
	deltaLineOutside.insert(deltaLineOutside.end(), { 0, 1, 1, 1 });

	Bytes deltaLastPixelOutside;
	putU16(deltaLastPixelOutside, 1);
	putU16(deltaLastPixelOutside, 0xFFFE);
	putU16(deltaLastPixelOutside, 0x8001);

	Bytes deltaZeroType;
	putU16(deltaZeroType, 1);
	putU16(deltaZeroType, 1);
	deltaZeroType.insert(deltaZeroType.end(), { 0, 0, 1, 1 });

	Bytes deltaCut;
	putU16(deltaCut, 1);
	putU16(deltaCut, 1);
	deltaCut.insert(deltaCut.end(), { 0, 3, 1, 1 }); // Three pairs promised, one given.

	struct Case
	{
		const char *name;
		Bytes file;
		const char *message;
	};

	const Case cases[] = {
		{ "header cut short", Bytes(10, 0), "too short for a FLIC header" },
		{ "wrong magic", badMagic, "Unsupported file type \"44817\"." },
		{ "frames too large", hugeHeader, "frames are too large (65535x65535)" },
		{ "unknown chunk type", withChunk(6, 0x1234, {}), "Unrecognized frame type \"4660\"." },
		{ "chunk size 0", withChunk(0, 0xF100, {}), "has a bad size (0 of 6 bytes left)" },
		{ "chunk past the end", withChunk(50, 0xF100, { 1, 2 }), "has a bad size (50 of 8 bytes left)" },
		{ "frame chunk shorter than its header", withChunk(8, 0xF1FA, { 0, 0 }), "shorter than its header" },
		{ "sub-chunk past its frame", withChunk(22, 0xF1FA, frameWithLongSub), "(100 of 6 bytes left in its frame)" },
		{ "palette of two packets", withSubChunk(4, twoPackets), "Unusual palette element count \"2\"." },
		{ "palette cut short", withSubChunk(4, { 1, 0, 0, 0, 5 }), "palette chunk is too short" },
		{ "byte run count zero", withSubChunk(15, { 1, 0 }), "Byte run error (packet cannot be zero)." },
		{ "byte run past the line", withSubChunk(15, { 1, 5, 9 }), "byte run passes the end of line 0" },
		{ "byte run data cut short", withSubChunk(15, { 1, 0xFC, 1, 2 }), "byte run data ends at line 0" },
		{ "delta type zero", withSubChunk(7, deltaZeroType), "Delta packet type cannot be zero." },
		{ "delta line outside", withSubChunk(7, deltaLineOutside), "delta line 2 is outside the image" },
		{ "delta last pixel outside", withSubChunk(7, deltaLastPixelOutside), "last pixel of line 2 outside the image" },
		{ "delta data cut short", withSubChunk(7, deltaCut), "delta data ends inside line 0" },
	};

	for (const Case &c : cases)
	{
		FLCFile flc;
		bool result = true;
		const std::string errors = captureStderr([&]() { result = flc.initFromBytes("BAD.FLC", TestKit::asByteSpan(c.file)); });
		EXPECT_FALSE(result) << c.name;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.name << ": " << errors;
	}

	// A palette of two packets also says the palette could not be read.
	FLCFile flc;
	const std::string errors = captureStderr([&]() { (void)flc.initFromBytes("P.FLC", TestKit::asByteSpan(withSubChunk(4, twoPackets))); });
	EXPECT_NE(std::string::npos, errors.find("Error: Could not read .FLC palette.")) << errors;
}

TEST(FLCFileTest, FramesMatchAnIndependentDecoder)
{
	std::string ffmpeg;
	if (!findFfmpeg(ffmpeg))
	{
		FAIL() << "ffmpeg is not installed (scripts/install-deps.sh --tests installs it).";
	}

	// An even width that is not a multiple of 64 (wide enough for skips past one skip byte), no
	// last-pixel words, palettes before the images: the cases where both decoders are meant to agree.
	const int width = 330;
	const int height = 20;
	const std::vector<Bytes> images = makeImages(width, height, 6, 31);
	const Bytes file = writeAnimation(width, height, images);

	FLCFile flc;
	ASSERT_TRUE(flc.initFromBytes("CMP.FLC", TestKit::asByteSpan(file)));

	TestKit::TempDirectory temp;
	const std::string input = temp.writeFile("in.flc", TestKit::asString(file));
	const std::string output = temp.file("out.rgb");
	const std::string command = "\"" + ffmpeg + "\" -nostdin -v error -f flic -i \"" + input +
		"\" -fps_mode passthrough -f rawvideo -pix_fmt rgb24 \"" + output + "\"";
	ASSERT_EQ(0, std::system(command.c_str())) << command;

	std::ifstream ifs(output, std::ios::binary);
	const Bytes rgb((std::istreambuf_iterator<char>(ifs)), std::istreambuf_iterator<char>());
	const size_t frameSize = static_cast<size_t>(width * height * 3);
	ASSERT_EQ(0u, rgb.size() % frameSize);

	// The independent decoder also shows the loop frame, which returns to the first image.
	ASSERT_EQ(static_cast<size_t>(flc.getFrameCount() + 1), rgb.size() / frameSize);
	for (int i = 0; i <= flc.getFrameCount(); i++)
	{
		const int ours = (i < flc.getFrameCount()) ? i : 0;
		const FLCFile::Frame &frame = flc.getFrame(ours);
		const Palette &palette = flc.getPalette((i < flc.getFrameCount()) ? frame.paletteIndex : flc.getPaletteCount() - 1);
		Bytes expected;
		for (const uint8_t index : frame.image)
		{
			const Color &color = palette[index];
			expected.insert(expected.end(), { color.r, color.g, color.b });
		}

		const Bytes actual(rgb.begin() + static_cast<std::ptrdiff_t>(i * frameSize), rgb.begin() + static_cast<std::ptrdiff_t>((i + 1) * frameSize));
		EXPECT_EQ(expected, actual) << "frame " << i;
	}
}

TEST(FLCFileTest, FramesCantHoldMoreThanTheFileEncodes)
{
	// 2048 x 2048 frames from delta sub-chunks of 8 bytes that change nothing: each repeats 4 MiB. Beyond one
	// largest frame, frames can't hold more than 4096 bytes per byte of file.
	const auto write = [](int deltaCount)
	{
		TestKit::FlcWriter writer(2048, 2048, 70);
		writer.beginFrame();
		for (int i = 0; i < deltaCount; i++)
		{
			writer.addSubChunk(7, { 0, 0 });
		}

		writer.endFrame();
		return writer.finish();
	};

	// 160 bytes: 4 MiB + 4096 x 160 = 4,849,664 bytes of frames, short of the second frame.
	const Bytes file = write(2);
	ASSERT_EQ(160u, file.size());
	FLCFile flc;
	bool result = true;
	const std::string errors = captureStderr([&]() { result = flc.initFromBytes("HELD.FLC", TestKit::asByteSpan(file)); });
	EXPECT_FALSE(result);
	EXPECT_NE(std::string::npos, errors.find("Error: \"HELD.FLC\" has more frame data than 4849664 bytes.")) << errors;

	// One such frame is the largest frame, and fits; the loop frame is then dropped.
	ASSERT_TRUE(flc.initFromBytes("ONE.FLC", TestKit::asByteSpan(write(1))));
	EXPECT_EQ(0, flc.getFrameCount());
}
