#include <string>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/TextLinesFile.h"

namespace
{
	std::string joinLines(const TextLinesFile &file)
	{
		std::string text;
		for (int i = 0; i < file.getLineCount(); i++)
		{
			text += file.getLine(i) + "|";
		}

		return text;
	}
}

TEST(TextLinesFile, KeepsTrimmedNonCommentLines)
{
	struct Case
	{
		const char *contents;
		const char *lines;
	};

	const Case cases[] =
	{
		{ "  abc  \n\n# note\nx # y\n", "abc|x # y|" },
		{ "a\r\n\r\n  #b\r\nc d\r\n", "a|c d|" },
		{ "", "" },
		{ "last line without end", "last line without end|" },
		{ "\t\v\f \n", "" },
	};

	for (const Case &c : cases)
	{
		TestKit::TempDirectory temp;
		TextLinesFile file;
		EXPECT_TRUE(file.init(temp.writeFile("f.txt", c.contents).c_str())) << c.contents;
		EXPECT_EQ(joinLines(file), c.lines) << c.contents;
	}
}

TEST(TextLinesFile, MissingFileKeepsEarlierLinesAndInitReplacesThem)
{
	TestKit::TempDirectory temp;
	TextLinesFile file;
	ASSERT_TRUE(file.init(temp.writeFile("a.txt", "one\ntwo\n").c_str()));

	const std::string missing = temp.file("missing.txt");
	const std::string output = TestKit::captureStderr([&]() { EXPECT_FALSE(file.init(missing.c_str())); });
	EXPECT_NE(output.find("] Error: Could not find \"" + missing + "\".\n"), std::string::npos) << output;
	EXPECT_EQ(joinLines(file), "one|two|");

	ASSERT_TRUE(file.init(temp.writeFile("b.txt", "three\n").c_str()));
	EXPECT_EQ(joinLines(file), "three|");
}

using TextLinesFileDeathTest = testing::Test;

TEST_F(TextLinesFileDeathTest, IndexOutOfBounds)
{
	Debug::setMessageBoxEnabled(false);
	TextLinesFile file;
	EXPECT_EXIT(file.getLine(0), testing::ExitedWithCode(1), "Error: Index '0' out of bounds\\.");
}
