#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "Audio/SoundFileUtils.h"
#include "kit/BsaWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/TextLinesFile.h"
#include "vfs/Manager.h"

namespace
{
	using Bytes = std::vector<uint8_t>;

	std::vector<VocRepairEntry> parse(const std::string &text, std::string &log)
	{
		TextLinesFile lines;
		lines.initFromText(text);
		std::vector<VocRepairEntry> repairs;
		log = TestKit::captureStderr([&] { repairs = SoundFileUtils::parseVocRepairs(lines); });
		return repairs;
	}

} // namespace

TEST(SoundFileUtilsTest, FileTypeComesFromAThreeLetterExtension)
{
	const std::pair<const char *, std::optional<SoundFileType>> cases[] = {
		{ "BASH.VOC", SoundFileType::VOC }, { "BASH.voc", SoundFileType::VOC }, { "Rain.WaV", SoundFileType::WAV },
		{ "A.B.WAV", SoundFileType::WAV },  { ".VOC", SoundFileType::VOC },     { "BASH.VOCX", std::nullopt },
		{ "BASH", std::nullopt },           { "BASH.VO", std::nullopt },        { "SONG.XMI", std::nullopt },
		{ "DIR.VOC/FILE", std::nullopt },   { "BASH.", std::nullopt }
	};

	for (const auto &[name, expected] : cases)
	{
		EXPECT_EQ(expected, SoundFileUtils::tryGetFileType(name)) << name;
	}
}

// Loose files and archive entries together, sorted by byte value, a name the folder and the archive both
// hold listed once; names of one file in two cases are two names.
TEST(SoundFileUtilsTest, ListsEverySoundFileOnce)
{
	const TestKit::TempDirectory folder;
	TestKit::BsaWriter archive;
	archive.add("A.VOC", "x").add("C.WAV", "x").add("MAP.MIF", "x");
	folder.writeFile("GLOBAL.BSA", archive.build());
	for (const char *name : { "A.VOC", "B.voc", "a.wav", "NOTES.TXT", "BASH.VOCX" })
	{
		folder.writeFile(name, "x");
	}

	VFS::Manager &vfs = VFS::Manager::get();
	vfs.clear();
	vfs.initialize(std::string(folder.getPath()));
	const std::vector<std::string> names = SoundFileUtils::listSoundFiles();
	vfs.clear();
	EXPECT_EQ((std::vector<std::string> { "A.VOC", "B.voc", "C.WAV", "a.wav" }), names);
}

TEST(SoundFileUtilsTest, RepairLinesParseOrAreSkippedWithTheirMessage)
{
	struct Case
	{
		const char *line;
		std::optional<VocRepairSpan> span; // None: skipped.
		const char *message;
	};

	const Case cases[] = {
		{ "BASH.VOC,10,4,128", VocRepairSpan { 10, 4, 128 }, nullptr },
		{ "BASH.VOC,10,0,0", VocRepairSpan { 10, 0, 0 }, nullptr },
		{ "BASH.VOC,12abc,3x,7z", VocRepairSpan { 12, 3, 7 }, nullptr }, // What follows the digits is ignored.
		{ "BASH.VOC,-5,-1,255", VocRepairSpan { -5, -1, 255 }, nullptr },
		{ "BASH.VOC,-2147483648,2147483647,0", VocRepairSpan { INT_MIN, INT_MAX, 0 }, nullptr },
		{ "BASH.VOC,1,2", std::nullopt, "Error: Invalid .VOC repair format, skipping: \"BASH.VOC,1,2\"" },
		{ "BASH.VOC,1,2,3,4", std::nullopt, "Error: Invalid .VOC repair format, skipping: \"BASH.VOC,1,2,3,4\"" },
		{ "BASH.VOC,ten,4,128", std::nullopt, "Error: Couldn't parse .VOC repair startIndex \"ten\"." },
		{ "BASH.VOC, 5,4,128", std::nullopt, "Error: Couldn't parse .VOC repair startIndex \" 5\"." },
		{ "BASH.VOC,+5,4,128", std::nullopt, "Error: Couldn't parse .VOC repair startIndex \"+5\"." },
		{ "BASH.VOC,-,4,128", std::nullopt, "Error: Couldn't parse .VOC repair startIndex \"-\"." },
		{ "BASH.VOC,2147483648,4,128", std::nullopt, "Error: Couldn't parse .VOC repair startIndex \"2147483648\"." },
		{ "BASH.VOC,1,,128", std::nullopt, "Error: Couldn't parse .VOC repair count \"\"." },
		{ "BASH.VOC,1,-2147483649,128", std::nullopt, "Error: Couldn't parse .VOC repair count \"-2147483649\"." },
		{ "BASH.VOC,10,4,256", std::nullopt, "Error: Couldn't parse .VOC repair replacementByte \"256\"." },
		{ "BASH.VOC,10,4,-1", std::nullopt, "Error: Couldn't parse .VOC repair replacementByte \"-1\"." },
	};

	for (const Case &c : cases)
	{
		std::string log;
		const std::vector<VocRepairEntry> repairs = parse(c.line, log);
		if (c.span.has_value())
		{
			ASSERT_EQ(1u, repairs.size()) << c.line;
			EXPECT_EQ("BASH.VOC", repairs[0].filename);
			ASSERT_EQ(1u, repairs[0].spans.size()) << c.line;
			const VocRepairSpan &span = repairs[0].spans[0];
			EXPECT_EQ(c.span->startIndex, span.startIndex) << c.line;
			EXPECT_EQ(c.span->count, span.count) << c.line;
			EXPECT_EQ(c.span->replacementByte, span.replacementByte) << c.line;
			EXPECT_EQ("", log) << c.line;
		}
		else
		{
			EXPECT_TRUE(repairs.empty()) << c.line;
			EXPECT_EQ(std::vector<std::string> { c.message }, TestKit::getLogMessages(log)) << c.line;
		}
	}
}

// One entry per file in order of first appearance; its spans in line order; comments, blank lines and bad
// lines don't break the order.
TEST(SoundFileUtilsTest, RepairLinesOfOneFileFormOneEntry)
{
	std::string log;
	const std::vector<VocRepairEntry> repairs =
	    parse("# comment\nB.VOC,1,1,1\nA.VOC,2,2,2\n\nB.VOC,3,3,3\nbad line\nb.voc,4,4,4\nA.VOC,5,5,5\n", log);
	ASSERT_EQ(3u, repairs.size());
	EXPECT_EQ("B.VOC", repairs[0].filename);
	EXPECT_EQ("A.VOC", repairs[1].filename);
	EXPECT_EQ("b.voc", repairs[2].filename);
	ASSERT_EQ(2u, repairs[0].spans.size());
	EXPECT_EQ(1, repairs[0].spans[0].startIndex);
	EXPECT_EQ(3, repairs[0].spans[1].startIndex);
	ASSERT_EQ(2u, repairs[1].spans.size());
	EXPECT_EQ(5, repairs[1].spans[1].startIndex);
	EXPECT_EQ(std::vector<std::string> { "Error: Invalid .VOC repair format, skipping: \"bad line\"" }, TestKit::getLogMessages(log));
}

// Spans in line order, clipped to the samples; one wholly outside is a warning and writes nothing.
TEST(SoundFileUtilsTest, RepairsOverwriteSpansInsideTheSamples)
{
	std::vector<VocRepairEntry> repairs = { { "OTHER.VOC", { { 0, 20, 99 } } },
		                                    { "BASH.VOC",
		                                      { { 10, 4, 128 },
		                                        { 10, 0, 1 },
		                                        { 12, -3, 1 },
		                                        { 11, 1, 50 },
		                                        { -3, 5, 9 },
		                                        { 18, 5, 7 },
		                                        { 20, 1, 1 },
		                                        { -10, 5, 1 },
		                                        { INT_MAX, INT_MAX, 1 } } },
		                                    { "BASH.VOC", { { 0, 20, 66 } } } }; // Only the first entry of a name applies.
	Bytes samples(20, 0);
	const std::string log = TestKit::captureStderr(
	    [&] { SoundFileUtils::applyVocRepairs(repairs, "BASH.VOC", Span<uint8_t>(samples.data(), static_cast<int>(samples.size()))); });
	const Bytes expected = { 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 128, 50, 128, 128, 0, 0, 0, 0, 7, 7 };
	EXPECT_EQ(expected, samples);
	EXPECT_EQ((std::vector<std::string> {
	              "Warning: Repair of 1 bytes at 20 lies outside the 20 sample bytes of \"BASH.VOC\".",
	              "Warning: Repair of 5 bytes at -10 lies outside the 20 sample bytes of \"BASH.VOC\".",
	              "Warning: Repair of 2147483647 bytes at 2147483647 lies outside the 20 sample bytes of \"BASH.VOC\"." }),
	          TestKit::getLogMessages(log));

	// Names compare exactly.
	Bytes untouched(4, 0);
	SoundFileUtils::applyVocRepairs(repairs, "bash.voc", Span<uint8_t>(untouched.data(), 4));
	EXPECT_EQ(Bytes(4, 0), untouched);
}
