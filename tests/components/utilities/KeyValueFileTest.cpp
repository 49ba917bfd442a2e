#include <string>
#include <string_view>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/KeyValueFile.h"

namespace
{
	// Compact picture of a parsed file: "Name{key=value|key=value}Other{}".
	std::string describe(const KeyValueFile &file)
	{
		std::string text;
		for (int i = 0; i < file.getSectionCount(); i++)
		{
			const KeyValueFileSection &section = file.getSection(i);
			text += section.getName() + "{";
			for (int j = 0; j < section.getPairCount(); j++)
			{
				const auto &pair = section.getPair(j);
				text += ((j > 0) ? "|" : "") + pair.first + "=" + pair.second;
			}

			text += "}";
		}

		return text;
	}

	std::string withCrlf(const std::string &text)
	{
		std::string result;
		for (const char c : text)
		{
			result += (c == '\n') ? std::string("\r\n") : std::string(1, c);
		}

		return result;
	}

	struct ParseResult
	{
		bool success;
		std::string structure;
		std::string output; // Everything written to stderr, with the file path replaced by "F".
	};

	ParseResult parse(const TestKit::TempDirectory &temp, const std::string &contents)
	{
		const std::string path = temp.writeFile("file.txt", contents);
		KeyValueFile file;
		bool success = false;
		std::string output = TestKit::captureStderr([&]() { success = file.init(path.c_str()); });
		for (size_t i = output.find(path); i != std::string::npos; i = output.find(path))
		{
			output.replace(i, path.size(), "F");
		}

		return ParseResult { success, describe(file), output };
	}

	// The message part of each logged line ("[dir/File.cpp(N)] " removed), joined by '\n'.
	std::string messages(const std::string &output)
	{
		std::string result;
		size_t start = 0;
		while (start < output.size())
		{
			const size_t end = output.find('\n', start);
			const std::string line = output.substr(start, end - start);
			const size_t bracket = line.find("] ");
			result += ((bracket == std::string::npos) ? line : line.substr(bracket + 2)) + "\n";
			start = (end == std::string::npos) ? output.size() : (end + 1);
		}

		return result;
	}

	struct ParseCase
	{
		const char *contents;
		const char *structure; // After an error: the sections and pairs read before the bad line.
		const char *messages;
	};

	// The contents read alike with LF and with CRLF line ends.
	void expectParse(const ParseCase &c, bool success)
	{
		for (const bool crlf : { false, true })
		{
			TestKit::TempDirectory temp;
			const ParseResult result = parse(temp, crlf ? withCrlf(c.contents) : std::string(c.contents));
			const std::string context = std::string(crlf ? "CRLF " : "LF ") + c.contents;
			EXPECT_EQ(result.success, success) << context;
			EXPECT_EQ(result.structure, c.structure) << context;
			EXPECT_EQ(messages(result.output), c.messages) << context;
		}
	}
}

TEST(KeyValueFile, ParsesValidFiles)
{
	const ParseCase cases[] =
	{
		{ "", "", "" },
		{ "\n   \n# only a comment\n\t# another\n", "", "" },
		{ "[A]\nx=y\nk =  v\nk = v # note\nke=\n", "A{x=y|k=v|k=v|ke=}", "" },
		{ "[ Graphics ]\n  Width = 640  \n[Audio]\n", "Graphics{Width=640}Audio{}", "" },
		{ "[   ]\na=b\n", "{a=b}", "" },
		{ "[A]\nKey=[x]\nv=1\n", "A{}x{v=1}", "" },
		{ "pre [S] post\nk=v\n", "S{k=v}", "" },
		{ "[A]\nk=v#w=z\nk=second\n", "A{k=v|k=second}", "" },
		{ "# header\nk=v\n[A]\nn=1", "A{n=1}", "Warning: Ignoring \"k=v\" (line 2), no active section in F.\n" },
		{ "[A]\r\nk=v\r\n\r\n", "A{k=v}", "" },
		{ "[A]\nk=v\r\r\n", "A{k=v}", "" },
		{ "[A]\nk=v\tv2\n", "A{k=v\tv2}", "" },
		{ "[A] # the first\nk=v\t#\tnote\nke= # empty\n", "A{k=v|ke=}", "" },
		{ "[Misc]\nShowIntro=false # no intro\nDovraPaths=/games/dovra \t # the CD one\n", "Misc{ShowIntro=false|DovraPaths=/games/dovra}", "" },
	};

	for (const ParseCase &c : cases)
	{
		expectParse(c, true);
	}
}

TEST(KeyValueFile, StopsAtFirstErrorWithItsLine)
{
	const ParseCase cases[] =
	{
		{ "[A]\n\n# c\nk=\n", "A{}", "Error: Syntax error \"k=\" (line 4) in F.\n" },
		{ "[A]\na # cut to one\n", "A{}", "Error: Syntax error \"a\" (line 2) in F.\n" },
		{ "[A]\nk= # cut to two\n", "A{}", "Error: Syntax error \"k=\" (line 2) in F.\n" },
		{ "[A]\nabc # kept whole\n", "A{}", "Error: Invalid line \"abc # kept whole\" (line 2) in F.\n" },
		{ "[AB#]\n", "", "Error: Invalid section \"[AB\" (line 1) in F.\n" },
		{ "[]\n", "", "Error: Syntax error \"[]\" (line 1) in F.\n" },
		{ "[A]\n=v\n", "A{}", "Error: Syntax error \"=v\" (line 2) in F.\n" },
		{ "[A]\n[]   x\n", "A{}", "Error: Invalid section \"[]   x\" (line 2) in F.\n" },
		{ "[A]\n[abc\n", "A{}", "Error: Invalid section \"[abc\" (line 2) in F.\n" },
		{ "[A]\nab]c[\n", "A{}", "Error: Invalid section \"ab]c[\" (line 2) in F.\n" },
		{ "[Graphics]\nx=1\n[Audio]\n[ Graphics ]\ny=2\n", "Graphics{x=1}Audio{}",
			"Error: Section \"Graphics\" (line 4) already defined in F.\n" },
		{ "[ ]\n[  ]\n", "{}", "Error: Section \"\" (line 2) already defined in F.\n" },
		{ "[A]\nk=1\na=b=c\nz=9\n", "A{k=1}", "Error: Invalid key-value pair \"a=b=c\" (line 3) in F.\n" },
		{ "[A]\n  = v\n", "A{}", "Error: Empty key in \"= v\" (line 2) in F.\n" },
		{ " =x= # no section yet\n", "", "Error: Invalid key-value pair \"=x=\" (line 1) in F.\n" },
		{ "  \t=xy  \n", "", "Error: Empty key in \"=xy\" (line 1) in F.\n" },
		{ "[A]\n  plain words \t\n", "A{}", "Error: Invalid line \"  plain words \t\" (line 2) in F.\n" },
	};

	for (const ParseCase &c : cases)
	{
		expectParse(c, false);
	}
}

// Lines printed for pasting may repeat a section the file has already, or a key. Merged, a repeated section's new
// keys join the first section of its name, and a key given again in a section, in the same block or a later one,
// takes the later value, the one pasted last, with a warning naming both lines. Refused, a repeated section is an
// error and repeated keys are kept as they stand (ParsesValidFiles).
TEST(KeyValueFile, RepeatedSectionsAndKeysCanBeMerged)
{
	KeyValueFile file;
	bool parsed = false;
	const std::string written = TestKit::captureStderr([&]()
	{
		parsed = file.initFromText("[Misc]\nShowIntro=false\nDovraPaths=old\n[Audio]\nv=1\nv=2\n\n[ Misc ]\nDovraPaths=/new\nx=2\n", "F",
			KeyValueFile::RepeatedSections::Merge);
	});

	ASSERT_TRUE(parsed) << written;
	EXPECT_EQ(messages(written),
		"Warning: Key \"v\" in section \"Audio\" is given on lines 5 and 6 of F; the value of line 6 is used.\n"
		"Warning: Key \"DovraPaths\" in section \"Misc\" is given on lines 3 and 9 of F; the value of line 9 is used.\n");
	EXPECT_EQ(describe(file), "Misc{ShowIntro=false|DovraPaths=/new|x=2}Audio{v=2}");
	const KeyValueFileSection &misc = file.getSection(0);
	EXPECT_EQ(misc.getPairLineNumber(1), 9);
	EXPECT_EQ(misc.getPairLineNumber(2), 10);
	EXPECT_EQ(file.getSection(1).getPairLineNumber(0), 6);

	// Other mistakes still stop the parse.
	EXPECT_FALSE(file.initFromText("[A]\n[A]\njunk\n", "F", KeyValueFile::RepeatedSections::Merge));
}

TEST(KeyValueFile, MissingFile)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.file("absent.txt");
	KeyValueFile file;
	const std::string log = TestKit::captureStderr([&]() { EXPECT_FALSE(file.init(path.c_str())); });
	EXPECT_EQ(messages(log), "Error: Couldn't find key value file \"" + path + "\".\n");
	EXPECT_EQ(file.getSectionCount(), 0);
}

TEST(KeyValueFile, Lookups)
{
	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("f.txt", "[Graphics]\nA=first\nBb=\nA=second\n[Audio]\nVolume=0.5\n");
	KeyValueFile file;
	ASSERT_TRUE(file.init(path.c_str()));

	const KeyValueFileSection *graphics = file.findSection("Graphics");
	ASSERT_NE(graphics, nullptr);
	EXPECT_EQ(graphics, &file.getSection(0));
	EXPECT_EQ(graphics->getPairCount(), 3);

	std::string_view value = "untouched";
	EXPECT_TRUE(graphics->tryGetValue("A", value));
	EXPECT_EQ(value, "first");
	EXPECT_TRUE(graphics->tryGetValue("Bb", value));
	EXPECT_EQ(value, "");

	value = "untouched";
	EXPECT_EQ(TestKit::captureStderr([&]()
	{
		EXPECT_FALSE(graphics->tryGetValue("a", value));
		EXPECT_FALSE(graphics->tryGetValue("Volume", value));
	}), ""); // A missing key is only a result.
	EXPECT_EQ(value, "untouched");

	// The view stays valid when the file object is moved.
	ASSERT_TRUE(file.findSection("Audio")->tryGetValue("Volume", value));
	const KeyValueFile moved = std::move(file);
	EXPECT_EQ(value, "0.5");
	EXPECT_EQ(moved.getSection(1).getName(), "Audio");

	const std::string log = TestKit::captureStderr([&]() { EXPECT_EQ(moved.findSection("graphics"), nullptr); });
	EXPECT_EQ(messages(log), "Warning: Couldn't find section \"graphics\".\n");
}

TEST(KeyValueFile, InitReplacesEarlierContents)
{
	TestKit::TempDirectory temp;
	KeyValueFile file;
	ASSERT_TRUE(file.init(temp.writeFile("a.txt", "[A]\nk=1\n").c_str()));
	ASSERT_TRUE(file.init(temp.writeFile("b.txt", "[A]\nk=2\n").c_str()));
	EXPECT_EQ(describe(file), "A{k=2}");
}

using KeyValueFileDeathTest = testing::Test;

TEST_F(KeyValueFileDeathTest, IndexOutOfBounds)
{
	Debug::setMessageBoxEnabled(false);
	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("f.txt", "[A]\nk=v\n");
	KeyValueFile file;
	ASSERT_TRUE(file.init(path.c_str()));

	EXPECT_EXIT(file.getSection(1), testing::ExitedWithCode(1), "Error: Index '1' out of bounds\\.");
	EXPECT_EXIT(file.getSection(-1), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\.");
	EXPECT_EXIT(file.getSection(0).getPair(1), testing::ExitedWithCode(1), "Error: Index '1' out of bounds\\.");
}

TEST(KeyValueFile, PairsAndSectionsKnowTheirLines)
{
	// Comments, blank lines and CRLF endings count as lines; a merged section keeps the line of its first header;
	// sections and pairs made in code have line 0.
	KeyValueFile file;
	ASSERT_TRUE(file.initFromText(withCrlf("# head\n[A]\nx = 1\n\n  # note\ny = 2 # tail\n[B]\nz = 3\n[A]\nw = 4\n"), "lines.txt",
		KeyValueFile::RepeatedSections::Merge));
	ASSERT_EQ(2, file.getSectionCount());
	EXPECT_EQ(2, file.getSection(0).getLineNumber());
	EXPECT_EQ(3, file.getSection(0).getPairLineNumber(0));
	EXPECT_EQ(6, file.getSection(0).getPairLineNumber(1));
	EXPECT_EQ(10, file.getSection(0).getPairLineNumber(2));
	EXPECT_EQ(7, file.getSection(1).getLineNumber());
	EXPECT_EQ(8, file.getSection(1).getPairLineNumber(0));

	KeyValueFileSection section;
	section.init("C");
	section.addPair("k", "v");
	EXPECT_EQ(0, section.getLineNumber());
	EXPECT_EQ(0, section.getPairLineNumber(0));
}
