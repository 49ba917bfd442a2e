#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/VOCFile.h"
#include "kit/ByteFile.h"
#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"

namespace
{
	using Bytes = std::vector<uint8_t>;
	using testing::HasSubstr;
	using TestKit::VocWriter;

	Bytes samplesOf(const VOCFile &voc)
	{
		const Span<const uint8_t> data = voc.getAudioData();
		return Bytes(data.begin(), data.end());
	}

	Bytes ramp(int count, int first)
	{
		Bytes bytes(static_cast<size_t>(count));
		for (int i = 0; i < count; i++)
		{
			bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(first + i);
		}

		return bytes;
	}

	Bytes concat(std::initializer_list<Bytes> parts)
	{
		Bytes bytes;
		for (const Bytes &part : parts)
		{
			bytes.insert(bytes.end(), part.begin(), part.end());
		}

		return bytes;
	}

	// Decodes the file; the log it wrote goes to `log`.
	bool decode(const VocWriter &writer, VOCFile &voc, std::string &log)
	{
		const Bytes file = writer.write();
		bool result = false;
		log = TestKit::captureStderr([&] { result = voc.initFromBytes("TEST.VOC", TestKit::asByteSpan(file)); });
		return result;
	}

	Bytes readFile(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	std::string runSox(const TestKit::TempDirectory &temp, const std::vector<std::string> &arguments, int *status)
	{
		const TestKit::CommandRun run = TestKit::CommandRun::run("sox", arguments, temp);
		*status = run.status;
		return run.output;
	}
} // namespace

// Blocks are read in order: sound data, a repeat of the enclosed sound data, and a terminator after which
// nothing is read.
TEST(VOCFileTest, SoundRepeatAndTerminatorBlocks)
{
	const Bytes first = ramp(5, 10);
	const Bytes second = ramp(3, 100);
	VocWriter writer;
	writer.addSound(VocWriter::divisorForRate(11025), first)
	    .addRepeatStart(2)
	    .addSound(VocWriter::divisorForRate(11025), second)
	    .addRepeatEnd()
	    .addRepeatEnd() // Without an open repeat: nothing.
	    .addTerminator()
	    .addSound(VocWriter::divisorForRate(11025), ramp(4, 200));

	VOCFile voc;
	std::string log;
	ASSERT_TRUE(decode(writer, voc, log)) << log;
	EXPECT_EQ(concat({ first, second, second, second }), samplesOf(voc));
	EXPECT_EQ(1000000 / 90, voc.getSampleRate()); // Divisor 166.
	EXPECT_EQ("", log);
}

TEST(VOCFileTest, RepeatCasesAndPadding)
{
	const Bytes head = ramp(4, 1);
	const Bytes body = ramp(6, 50);
	struct Case
	{
		const char *name;
		VocWriter writer;
		Bytes expected;
		std::string warning; // Empty: no log.
	};

	std::vector<Case> cases;
	{
		// A repeat still open at the end of the file is lost.
		VocWriter w;
		w.addSound(200, head).addRepeatStart(3).addSound(200, body);
		cases.push_back({ "open at end", w, head, "" });
	}
	{
		VocWriter w;
		w.addSound(200, head).addRepeatStart(0).addSound(200, body).addRepeatEnd();
		cases.push_back({ "count 0 plays once", w, concat({ head, body }), "" });
	}
	{
		VocWriter w;
		w.addSound(200, head).addRepeatStart(VOCFile::ENDLESS_REPEAT).addSound(200, body).addRepeatEnd();
		cases.push_back({ "endless plays once", w, concat({ head, body }), "Warning: Endless repeat in \"TEST.VOC\" plays once.\n" });
	}
	{
		// The first block starts where the header size says.
		VocWriter w;
		w.headerSize = 40;
		w.addSound(200, head);
		cases.push_back({ "padded header", w, head, "" });
	}
	{
		// Sound data of 0 samples is a block like any other.
		VocWriter w;
		w.addSound(200, {}).addSound(200, head);
		cases.push_back({ "empty block", w, head, "" });
	}

	for (const Case &c : cases)
	{
		VOCFile voc;
		std::string log;
		ASSERT_TRUE(decode(c.writer, voc, log)) << c.name << "\n" << log;
		EXPECT_EQ(c.expected, samplesOf(voc)) << c.name;
		EXPECT_EQ(1000000 / 56, voc.getSampleRate()) << c.name;
		EXPECT_THAT(log, HasSubstr(c.warning)) << c.name;
		EXPECT_EQ(c.warning.empty(), log.empty()) << c.name << "\n" << log;
	}
}

// A body that runs past the end of the file is cut there and reading stops; so does a block header cut short.
TEST(VOCFileTest, TruncatedBlocksAreCutAtTheEndOfTheFile)
{
	const Bytes head = ramp(8, 1);
	VocWriter writer;
	writer.addSound(200, head).addBlock(1, concat({ { 200, 0 }, ramp(10, 30) }), 2 + 100);
	VOCFile voc;
	std::string log;
	ASSERT_TRUE(decode(writer, voc, log));
	EXPECT_EQ(concat({ head, ramp(10, 30) }), samplesOf(voc));
	EXPECT_THAT(log, HasSubstr("Warning: Block at offset 40 of \"TEST.VOC\" runs past the end of the file; reading stops there.\n"));

	// The type byte and two of the three size bytes of a second block.
	VocWriter cutHeader;
	cutHeader.addSound(200, head);
	Bytes file = cutHeader.write();
	file.insert(file.end(), { 1, 0xFF, 0xFF });
	ASSERT_TRUE(voc.initFromBytes("TEST.VOC", TestKit::asByteSpan(file)));
	EXPECT_EQ(head, samplesOf(voc));

	// A repeat whose end lies beyond the cut loses its samples.
	VocWriter cutRepeat;
	cutRepeat.addSound(200, head).addRepeatStart(5).addBlock(1, concat({ { 200, 0 }, ramp(4, 40) }), 1000);
	ASSERT_TRUE(decode(cutRepeat, voc, log));
	EXPECT_EQ(head, samplesOf(voc));
}

TEST(VOCFileTest, RefusedFilesNameTheReason)
{
	struct Case
	{
		const char *name;
		VocWriter writer;
		std::string error;
	};

	std::vector<Case> cases;
	{
		VocWriter w;
		w.eofByte = 0x1B;
		w.addSound(200, { 1 });
		cases.push_back({ "EOF byte", w, "Error: Invalid EOF byte \"27\".\n" });
	}
	{
		VocWriter w;
		w.checksum = 0x1234;
		w.addSound(200, { 1 });
		cases.push_back({ "checksum", w, "Error: Invalid checksum \"4660\".\n" });
	}
	{
		// 0x1233 - 0x1234 is -1 in 32 bits, which no stored 16-bit checksum equals.
		VocWriter w;
		w.version = 0x1234;
		w.checksum = 0xFFFF;
		w.addSound(200, { 1 });
		cases.push_back({ "version above 0x1233", w, "Error: Invalid checksum \"65535\".\n" });
	}
	{
		VocWriter w;
		w.addSound(200, { 1 }).addBlock(1, { 200 });
		cases.push_back(
		    { "sound block of 1 byte", w, "Error: Sound block at offset 33 of \"TEST.VOC\" has no room for its rate and codec.\n" });
	}
	{
		VocWriter w;
		w.addSound(200, { 1, 2 }, 4);
		cases.push_back({ "codec", w, "Error: Codec 4 of \"TEST.VOC\" not supported (only 8-bit unsigned PCM).\n" });
	}
	{
		VocWriter w;
		w.addSound(200, { 1, 2 }).addSound(201, { 3 });
		cases.push_back({ "second rate", w, "Error: Second sample rate 18181 Hz in \"TEST.VOC\" (first 17857 Hz).\n" });
	}
	{
		VocWriter w;
		cases.push_back({ "header only", w, "Error: No samples in \"TEST.VOC\".\n" });
	}
	{
		VocWriter w;
		w.addSound(200, {}).addTerminator();
		cases.push_back({ "empty sound", w, "Error: No samples in \"TEST.VOC\".\n" });
	}

	for (const uint8_t type : { 2, 3, 4, 5, 8, 9, 255 })
	{
		VocWriter w;
		w.addSound(200, { 1 }).addBlock(type, { 1, 2, 3, 4 }).addSound(200, { 2 });
		cases.push_back({ "block type", w, "Error: Block type \"" + std::to_string(type) + "\" not implemented in \"TEST.VOC\".\n" });
	}

	for (const Case &c : cases)
	{
		VOCFile voc;
		std::string log;
		EXPECT_FALSE(decode(c.writer, voc, log)) << c.name;
		EXPECT_EQ(c.error, log.substr(log.find(']') + 2)) << c.name;
		EXPECT_EQ(0, voc.getAudioData().getCount()) << c.name;
	}
}

// Repeats can't make a file decode to more than the cap: the data stops there, with a warning.
TEST(VOCFileTest, DecodedDataIsCapped)
{
	const Bytes chunk = ramp(300, 0); // 65535 copies are more than the cap.
	VocWriter writer;
	writer.addSound(200, { 7 }).addRepeatStart(0xFFFE).addSound(200, chunk).addRepeatEnd().addSound(200, { 9 });
	VOCFile voc;
	std::string log;
	ASSERT_TRUE(decode(writer, voc, log));
	const Span<const uint8_t> data = voc.getAudioData();
	ASSERT_EQ(VOCFile::MAX_AUDIO_BYTES, data.getCount());
	EXPECT_EQ(7, data[0]);
	EXPECT_EQ(chunk[(VOCFile::MAX_AUDIO_BYTES - 2) % chunk.size()], data[VOCFile::MAX_AUDIO_BYTES - 1]);
	EXPECT_THAT(log, HasSubstr("Warning: \"TEST.VOC\" decodes to more than 16777216 bytes; the rest is left out.\n"));
}

// sox's 8-bit mono files decode to exactly the bytes sox itself reads from them, at the rate it reports
// (truncated); its 16-bit and stereo files use block types the reader refuses.
TEST(VOCFileTest, AgreesWithSoxOnItsFiles)
{
	const TestKit::TempDirectory temp;
	for (const int rate : { 8000, 11025, 22050 })
	{
		const std::string path = temp.file("tone" + std::to_string(rate) + ".voc");
		int status = -1;
		runSox(temp,
		       { "-n", "-r", std::to_string(rate), "-b", "8", "-c", "1", "-e", "unsigned-integer", path, "synth", "0.3", "sine", "440",
		         "sine", "1250" },
		       &status);
		ASSERT_EQ(0, status) << "sox is not installed or failed (scripts/install-deps.sh --tests installs it).";

		const std::string raw = runSox(temp, { path, "-t", "raw", "-" }, &status);
		ASSERT_EQ(0, status);
		const TestKit::CommandRun soxi = TestKit::CommandRun::run("soxi", { "-r", path }, temp);
		ASSERT_EQ(0, soxi.status);
		const int soxRate = static_cast<int>(std::stod(soxi.output));

		VOCFile voc;
		std::string log;
		bool result = false;
		const Bytes file = readFile(path);
		log = TestKit::captureStderr([&] { result = voc.initFromBytes("TONE.VOC", TestKit::asByteSpan(file)); });
		ASSERT_TRUE(result) << rate << "\n" << log;
		EXPECT_EQ(Bytes(raw.begin(), raw.end()), samplesOf(voc)) << rate;
		EXPECT_EQ(soxRate, voc.getSampleRate()) << rate;
	}

	for (const auto &[name, arguments] : { std::pair<const char *, std::vector<std::string>> { "16-bit", { "-b", "16", "-c", "1" } },
	                                       { "stereo", { "-b", "8", "-c", "2" } } })
	{
		const std::string path = temp.file(std::string(name) + ".voc");
		std::vector<std::string> command = { "-n", "-r", "11025" };
		command.insert(command.end(), arguments.begin(), arguments.end());
		command.insert(command.end(), { path, "synth", "0.1", "sine", "440" });
		int status = -1;
		runSox(temp, command, &status);
		ASSERT_EQ(0, status) << name;

		const Bytes file = readFile(path);
		VOCFile voc;
		bool result = true;
		const std::string log = TestKit::captureStderr([&] { result = voc.initFromBytes("SOX.VOC", TestKit::asByteSpan(file)); });
		EXPECT_FALSE(result) << name;
		EXPECT_THAT(log, testing::ContainsRegex("Error: Block type \"[89]\" not implemented in \"SOX.VOC\"\\.")) << name;
	}
}
