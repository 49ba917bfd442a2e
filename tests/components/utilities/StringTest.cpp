#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "utilities/String.h"

TEST(String, Split)
{
	struct Case
	{
		const char *text;
		std::vector<std::string> parts;
	};

	const Case cases[] =
	{
		{ "", { "" } },
		{ ",", { "", "" } },
		{ "abc", { "abc" } },
		{ "a,,b,", { "a", "", "b", "" } },
		{ ",x y ,", { "", "x y ", "" } },
	};

	for (const Case &c : cases)
	{
		const Buffer<std::string> parts = String::split(c.text, ',');
		EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.end()), c.parts) << c.text;
	}
}

TEST(String, SplitExpected)
{
	struct Case
	{
		const char *text;
		bool success;
		std::vector<std::string> outputs; // As left behind, also after a failure.
	};

	const Case cases[] =
	{
		{ "1,2,3,4", true, { "1", "2", "3", "4" } },
		{ "1,,3,4", true, { "1", "", "3", "4" } },
		{ ",,,", true, { "", "", "", "" } },
		{ "1,2,3", false, { "1", "2", "3", "" } },
		{ "1,2,3,4,5", false, { "1", "2", "3", "4" } },
		{ "1,2,3,4,", false, { "1", "2", "3", "4" } },
		{ "", false, { "", "", "", "" } },
	};

	for (const Case &c : cases)
	{
		Buffer<std::string> outputs(4);
		EXPECT_EQ(String::splitExpected<4>(c.text, ',', outputs), c.success) << c.text;
		EXPECT_EQ(std::vector<std::string>(outputs.begin(), outputs.end()), c.outputs) << c.text;
	}

	// Parts are appended, not assigned.
	Buffer<std::string> prefilled { "a", "b" };
	EXPECT_TRUE(String::splitExpected<2>("1,2", ',', prefilled));
	EXPECT_EQ(prefilled[0], "a1");
	EXPECT_EQ(prefilled[1], "b2");

	// A span of the wrong size fails before anything is written.
	Buffer<std::string> three(3);
	EXPECT_FALSE(String::splitExpected<4>("1,2,3,4", ',', three));
	EXPECT_EQ(three[0], "");
}

TEST(String, Replace)
{
	EXPECT_EQ(String::replace("a\\b\\c", '\\', '/'), "a/b/c");
	EXPECT_EQ(String::replace("", 'a', 'b'), "");

	struct Case
	{
		const char *text;
		const char *search;
		const char *replacement;
		const char *result;
	};

	const Case cases[] =
	{
		{ "%s and %s", "%s", "x", "x and x" },
		{ "abc", "zz", "y", "abc" },
		{ "aaa", "a", "aa", "aaaaaa" }, // Inserted text is not searched again.
		{ "aaaa", "aa", "b", "bb" }, // Occurrences don't overlap.
		{ "xax", "a", "", "xx" },
		{ "abc", "", "y", "abc" }, // An empty search text would match forever.
		{ "", "", "", "" },
		{ "ab", "abc", "z", "ab" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(String::replace(c.text, c.search, c.replacement), c.result) << c.text << " / " << c.search;
	}
}

// The fill of the executable's texts: one marker at a time, never a printf of the text itself.
TEST(String, ReplaceFirst)
{
	struct Case
	{
		const char *text;
		const char *search;
		const char *replacement;
		const char *result;
	};

	const Case cases[] =
	{
		{ "%u gold, %u left", "%u", "250", "250 gold, %u left" },
		{ "You have %d%% of %s", "%s", "it", "You have %d%% of it" }, // Other markers and percents stay.
		{ "No marker", "%u", "7", "No marker" },
		{ "%s", "%s", "%s%d", "%s%d" }, // The filled-in text isn't searched or formatted.
		{ "abc", "", "y", "abc" },
		{ "", "%s", "x", "" },
		{ "", "", "x", "" }
	};

	for (const Case &c : cases)
	{
		std::string text = c.text;
		String::replaceFirst(text, c.search, c.replacement);
		EXPECT_EQ(text, c.result) << c.text << " / " << c.search;
	}
}

TEST(String, DistributeNewlines)
{
	struct Case
	{
		const char *text;
		int lineLength;
		const char *result;
	};

	const Case cases[] =
	{
		{ "abcdefg", 3, "abc\ndef\ng" },
		{ "ab cd ef gh", 5, "ab cd\nef gh" },
		{ "ab cdef", 4, "ab\ncdef" },
		{ "short", 5, "short" },
		{ "a b c", -1, "a b c" },
		{ "a b c", 0, "a b c" },
		{ "abc", 1, "a\nb\nc" },
		{ "a b", 1, "a\nb" },
		// A line feed already there counts as an ordinary character and doesn't reset the count.
		{ "ab\ncd", 3, "ab\n\ncd" },
		{ "a\nbcd", 3, "a\nb\ncd" },
		{ "", 3, "" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(String::distributeNewlines(c.text, c.lineLength), c.result) << c.text << " / " << c.lineLength;
	}
}

TEST(String, DistributeNewlinesKeepsEveryLetterAndBoundsEveryLine)
{
	std::mt19937 random(7);
	for (int round = 0; round < 2000; round++)
	{
		std::string text(random() % 60, 'x');
		for (char &c : text)
		{
			c = ((random() % 4) == 0) ? ' ' : static_cast<char>('a' + (random() % 26));
		}

		const int lineLength = 1 + static_cast<int>(random() % 12);
		const std::string result = String::distributeNewlines(text, lineLength);

		size_t lineStart = 0;
		for (size_t end = result.find('\n'); ; end = result.find('\n', lineStart))
		{
			const size_t lineEnd = (end == std::string::npos) ? result.size() : end;
			ASSERT_LE(lineEnd - lineStart, static_cast<size_t>(lineLength)) << text << " / " << lineLength;
			if (end == std::string::npos)
			{
				break;
			}

			lineStart = end + 1;
		}

		// Letters keep their order; each line feed either replaced a space or was inserted at a hard cut.
		auto letters = [](std::string s) { s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return (c == ' ') || (c == '\n'); }), s.end()); return s; };
		ASSERT_EQ(letters(result), letters(text));
		const auto spaces = std::count(text.begin(), text.end(), ' ');
		const auto resultSpaces = std::count(result.begin(), result.end(), ' ');
		const auto resultNewlines = std::count(result.begin(), result.end(), '\n');
		const auto inserted = static_cast<long>(result.size() - text.size());
		ASSERT_EQ(resultSpaces + resultNewlines - inserted, spaces) << text << " / " << lineLength;
	}
}

TEST(String, Format)
{
	EXPECT_EQ(String::format("%d-%s", 7, "x"), "7-x");
	EXPECT_EQ(String::format("plain"), "plain");
	EXPECT_EQ(String::format("100%%"), "100%");
	EXPECT_EQ(String::format("%s|%d|%d", "a", -1, 2), "a|-1|2");
	EXPECT_EQ(String::format("%.2f", 0.125), "0.12");

	const std::string long_(5000, 'q');
	EXPECT_EQ(String::format("<%s>", long_.c_str()), "<" + long_ + ">");

	EXPECT_THROW(String::format("%2147483648d", 1), std::length_error);
}

TEST(String, NumberTexts)
{
	EXPECT_EQ(String::toHexString(0), "0");
	EXPECT_EQ(String::toHexString(171), "AB");
	EXPECT_EQ(String::toHexString(255), "FF");
	EXPECT_EQ(String::toHexString(0xA003), "A003");
	EXPECT_EQ(String::toHexString(-1), "FFFFFFFF");
	EXPECT_EQ(String::toHexString(static_cast<signed char>(-2)), "FE");

	struct Case
	{
		double value;
		int precision;
		const char *text;
	};

	const Case cases[] =
	{
		{ 1.0, 2, "1.00" },
		{ 0.04, 1, "0.0" },
		{ 2.5, 1, "2.5" },
		{ 3.14159, 2, "3.14" },
		{ 59.6, 0, "60" },
		{ -0.25, 1, "-0.2" }, // Ties go the way of the C library's conversion (to even).
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(String::fixedPrecision(c.value, c.precision), c.text) << c.value << " / " << c.precision;
	}
}

TEST(String, TryParseDouble)
{
	struct Case
	{
		const char *text;
		bool success;
		double number;
	};

	const Case cases[] =
	{
		{ "3", true, 3.0 },
		{ "1.5", true, 1.5 },
		{ " 1.5", true, 1.5 },
		{ "-2e3", true, -2000.0 },
		{ "+.5", true, 0.5 },
		{ "3 ", false, 0 },
		{ "1.5x", false, 0 },
		{ "abc", false, 0 },
		{ "", false, 0 },
		{ "1e", false, 0 },
	};

	for (const Case &c : cases)
	{
		double number = 99.0;
		EXPECT_EQ(String::tryParseDouble(c.text, number), c.success) << c.text;
		EXPECT_EQ(number, c.success ? c.number : 99.0) << c.text;
	}
}

TEST(String, TextRules)
{
	EXPECT_TRUE(String::isNullOrEmpty(nullptr));
	EXPECT_TRUE(String::isNullOrEmpty(""));
	EXPECT_FALSE(String::isNullOrEmpty(" "));

	EXPECT_EQ(String::trim(" \t\r\nab c\v\f "), "ab c");
	EXPECT_TRUE(String::caseInsensitiveEquals("Global.BSA", "GLOBAL.bsa"));
	EXPECT_FALSE(String::caseInsensitiveEquals("a.txt", "a.txt "));
	EXPECT_FALSE(String::caseInsensitiveEquals("\xE4", "\xC4")); // Only ASCII letters fold in the C locale.
	EXPECT_EQ(String::toUppercase("ab1-z\xE4"), "AB1-Z\xE4");
	EXPECT_EQ(String::toLowercase("AB1-Z"), "ab1-z");
}
