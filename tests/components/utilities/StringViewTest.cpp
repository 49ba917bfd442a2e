#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

#include "utilities/StringView.h"

TEST(StringView, SplitKeepsEveryPartAsViewsIntoTheText)
{
	struct Case
	{
		const char *text;
		char separator;
		std::vector<std::string> parts;
	};

	const Case cases[] =
	{
		{ "", ',', { "" } },
		{ ",", ',', { "", "" } },
		{ "abc", ',', { "abc" } },
		{ "a,,b,", ',', { "a", "", "b", "" } },
		{ ",a", ',', { "", "a" } },
		{ "x;y", ';', { "x", "y" } },
	};

	for (const Case &c : cases)
	{
		const std::string_view text(c.text);
		const Buffer<std::string_view> parts = StringView::split(text, c.separator);
		ASSERT_EQ(parts.getCount(), static_cast<int>(c.parts.size())) << c.text;

		// Each view starts where its part starts in the text, so rejoining the views by position rebuilds it.
		size_t expectedStart = 0;
		for (int i = 0; i < parts.getCount(); i++)
		{
			EXPECT_EQ(std::string(parts[i]), c.parts[i]) << c.text << " part " << i;
			EXPECT_EQ(parts[i].data(), text.data() + expectedStart) << c.text << " part " << i;
			expectedStart += parts[i].size() + 1;
		}
	}
}

TEST(StringView, TrimUsesTheCLocaleWhitespaceOnly)
{
	const std::string_view all = " \t\n\v\f\r";
	EXPECT_EQ(StringView::trim(all), "");
	EXPECT_EQ(StringView::trim(std::string(all) + "a b" + std::string(all)), "a b");
	EXPECT_EQ(StringView::trimFront(" \ta b \r"), "a b \r");
	EXPECT_EQ(StringView::trimBack(" \ta b \r"), " \ta b");
	EXPECT_EQ(StringView::trim("\xA0x\x85"), "\xA0x\x85"); // High bytes are never whitespace.
	EXPECT_EQ(StringView::trim(""), "");
}
