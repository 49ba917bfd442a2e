#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/WAVFile.h"
#include "kit/ByteFile.h"
#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/WavWriter.h"

namespace
{
	using Bytes = std::vector<uint8_t>;
	using TestKit::WavWriter;

	Bytes samplesOf(WAVFile &wav)
	{
		const Span<uint8_t> data = wav.getAudioData();
		return Bytes(data.begin(), data.end());
	}

	std::vector<int16_t> asSigned16(const Bytes &bytes)
	{
		std::vector<int16_t> samples(bytes.size() / 2);
		std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
		return samples;
	}

	template <typename T> Bytes bytesOf(const std::vector<T> &values)
	{
		Bytes bytes(values.size() * sizeof(T));
		std::memcpy(bytes.data(), values.data(), bytes.size());
		return bytes;
	}

	bool decode(WAVFile &wav, const Bytes &file, std::string &log)
	{
		bool result = false;
		log = TestKit::captureStderr([&] { result = wav.initFromBytes("TEST.WAV", TestKit::asByteSpan(file)); });
		return result;
	}
} // namespace

TEST(WAVFileTest, EightAndSixteenBitSamplesStayAsTheyAre)
{
	const Bytes u8 = { 0, 1, 128, 255, 7 };
	const Bytes s16 = bytesOf<int16_t>({ -32768, 32767, 0, 1, -1, 1234 });
	struct Case
	{
		int channels;
		int bits;
		Bytes data;
		Bytes expected; // Whole frames only.
	};

	const Case cases[] = { { 1, 8, u8, u8 }, { 2, 8, u8, Bytes(u8.begin(), u8.begin() + 4) }, { 1, 16, s16, s16 }, { 2, 16, s16, s16 } };
	for (const Case &c : cases)
	{
		WAVFile wav;
		std::string log;
		ASSERT_TRUE(decode(wav, WavWriter::write(WavWriter::FORMAT_PCM, c.channels, 22050, c.bits, c.data), log)) << log;
		EXPECT_EQ(c.expected, samplesOf(wav)) << c.channels << " x " << c.bits;
		EXPECT_EQ(22050, wav.getSampleRate());
		EXPECT_EQ(c.channels, wav.getChannelCount());
		EXPECT_EQ(c.bits, wav.getBitsPerSample());
	}
}

// 24-bit, 32-bit and float samples become 16-bit: rounded half up, clipped, and a NaN is silence.
TEST(WAVFileTest, WiderSamplesBecomeSigned16)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const Bytes floats = bytesOf<float>({ -1.0f, 1.0f, 0.5f, 2.0f, -3.0f, nan, 0.25f / 32768.0f, 0.75f / 32768.0f });
	const Bytes s32 = bytesOf<int32_t>({ INT32_MAX, INT32_MIN, 0x00017FFF, 0x00018000, -0x00008000, -0x00008001 });
	const Bytes s24 = { 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x80, 0x00, 0x01 }; // 0x7FFFFF, -0x800000, 0x010080.
	struct Case
	{
		uint16_t formatTag;
		int bits;
		Bytes data;
		std::vector<int16_t> expected;
	};

	const Case cases[] = { { WavWriter::FORMAT_IEEE_FLOAT, 32, floats, { -32768, 32767, 16384, 32767, -32768, 0, 0, 1 } },
		                   { WavWriter::FORMAT_PCM, 32, s32, { 32767, -32768, 1, 2, 0, -1 } },
		                   { WavWriter::FORMAT_PCM, 24, s24, { 32767, -32768, 257 } } };
	for (const Case &c : cases)
	{
		WAVFile wav;
		std::string log;
		ASSERT_TRUE(decode(wav, WavWriter::write(c.formatTag, 1, 8000, c.bits, c.data), log)) << c.bits << "\n" << log;
		EXPECT_EQ(c.expected, asSigned16(samplesOf(wav))) << c.formatTag << " " << c.bits;
		EXPECT_EQ(16, wav.getBitsPerSample());
	}
}

// Chunk sizes beyond the end of the file (the RIFF chunk's, the data's) are cut to it rather than allocated
// by SDL: the samples that are there decode, as from a truncated file.
TEST(WAVFileTest, ChunkSizesBeyondTheFileAreCutToIt)
{
	const Bytes samples = { 10, 20, 30, 40, 50, 60, 70 };
	Bytes file = WavWriter::write(WavWriter::FORMAT_PCM, 1, 11025, 8, samples);
	for (const size_t sizeOffset : { size_t(4), file.size() - samples.size() - 4 })
	{
		file[sizeOffset] = 0xF0;
		file[sizeOffset + 1] = 0xFF;
		file[sizeOffset + 2] = 0xFF;
		file[sizeOffset + 3] = 0xFF;
	}

	// SDL also takes the chunks without the RIFF chunk around them.
	const Bytes withoutRiff(file.begin() + 8, file.end());
	for (const Bytes &bytes : { file, withoutRiff })
	{
		WAVFile wav;
		std::string log;
		ASSERT_TRUE(decode(wav, bytes, log)) << log;
		EXPECT_EQ(samples, samplesOf(wav));
	}
}

TEST(WAVFileTest, RefusedFilesNameTheReason)
{
	WAVFile wav;
	std::string log;
	EXPECT_FALSE(decode(wav, WavWriter::write(WavWriter::FORMAT_PCM, 3, 8000, 16, Bytes(12, 0)), log));
	EXPECT_THAT(log, testing::HasSubstr("Error: Unsupported .WAV channel count (3) in \"TEST.WAV\".\n"));

	for (const Bytes &file : { Bytes(), Bytes { 'R', 'I', 'F', 'F', 1, 2 }, WavWriter::write(0x1234, 1, 8000, 8, Bytes(4, 0)) })
	{
		EXPECT_FALSE(decode(wav, file, log));
		EXPECT_THAT(log, testing::ContainsRegex("Error: Couldn't load \\.WAV file \"TEST\\.WAV\" \\(.+\\)\\.\n")) << log;
		EXPECT_EQ(0, wav.getAudioData().getCount());
	}
}

// sox's own files: 8- and 16-bit samples arrive as sox reads them; wider ones as sox turns them into
// 16-bit, within one step.
TEST(WAVFileTest, AgreesWithSoxOnItsFiles)
{
	const TestKit::TempDirectory temp;
	struct Case
	{
		const char *name;
		std::vector<std::string> format;
		bool isExact;
	};

	const Case cases[] = { { "u8", { "-b", "8", "-e", "unsigned-integer", "-c", "1" }, true },
		                   { "s16", { "-b", "16", "-e", "signed-integer", "-c", "1" }, true },
		                   { "stereo", { "-b", "16", "-e", "signed-integer", "-c", "2" }, true },
		                   { "s24", { "-b", "24", "-e", "signed-integer", "-c", "1" }, false },
		                   { "s32", { "-b", "32", "-e", "signed-integer", "-c", "2" }, false },
		                   { "float", { "-b", "32", "-e", "floating-point", "-c", "1" }, false } };
	for (const Case &c : cases)
	{
		const std::string path = temp.file(std::string(c.name) + ".wav");
		std::vector<std::string> create = { "-n", "-r", "16000" };
		create.insert(create.end(), c.format.begin(), c.format.end());
		create.insert(create.end(), { path, "synth", "0.2", "sine", "300", "sine", "2100", "gain", "-2" });
		const TestKit::CommandRun made = TestKit::CommandRun::run("sox", create, temp);
		ASSERT_EQ(0, made.status) << "sox is not installed or failed (scripts/install-deps.sh --tests installs it).\n" << made.errors;

		std::vector<std::string> read = { "-D", path };
		if (!c.isExact)
		{
			read.insert(read.end(), { "-b", "16", "-e", "signed-integer" });
		}

		read.insert(read.end(), { "-t", "raw", "-" });
		const TestKit::CommandRun raw = TestKit::CommandRun::run("sox", read, temp);
		ASSERT_EQ(0, raw.status) << raw.errors;

		std::ifstream stream(path, std::ios::binary);
		const Bytes file((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
		WAVFile wav;
		std::string log;
		ASSERT_TRUE(decode(wav, file, log)) << c.name << "\n" << log;
		EXPECT_EQ(16000, wav.getSampleRate()) << c.name;
		const Bytes expected(raw.output.begin(), raw.output.end());
		if (c.isExact)
		{
			EXPECT_EQ(expected, samplesOf(wav)) << c.name;
			continue;
		}

		const std::vector<int16_t> ours = asSigned16(samplesOf(wav));
		const std::vector<int16_t> sox = asSigned16(expected);
		ASSERT_EQ(sox.size(), ours.size()) << c.name;
		int worst = 0;
		for (size_t i = 0; i < sox.size(); i++)
		{
			worst = std::max(worst, std::abs(ours[i] - sox[i]));
		}

		EXPECT_LE(worst, 1) << c.name;
	}
}
