#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/TempDirectory.h"

// The developer tool's ui-layout command without a game folder: the draw list it prints and the picture.
TEST(UiLayoutCommand, DrawsTheLayoutLetterboxed)
{
	constexpr uint32_t BAR = 0xFF303030;
	constexpr uint32_t LETTERBOX = 0xFF000000;
	constexpr uint32_t YELLOW = 0xFF00FFFF; // Red in the lowest byte.

	TestKit::TempDirectory temp;
	const std::string layoutPath = temp.writeFile("Layout.txt", "[Context]\n"
	                                                            "ContextName = ToolCheck\n"
	                                                            "[Panel]\n"
	                                                            "Type = Image\n"
	                                                            "Texture = Dark,100,60\n"
	                                                            "Position = 10,20\n"
	                                                            "[Title]\n"
	                                                            "Type = TextBox\n"
	                                                            "Text = HELLO\n"
	                                                            "FontName = FONT_A.DAT\n"
	                                                            "TextColor = 255,255,0,255\n"
	                                                            "Position = 200,100\n"
	                                                            "[Picture]\n"
	                                                            "Type = Image\n"
	                                                            "Texture = MENU.IMG\n");

	// 16:10 in an 800 x 400 window: 640 x 400 from x 80, twice the classic size.
	const std::string path = temp.file("layout.png");
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "ui-layout", layoutPath, "800", "400", path }, temp);
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ("left out without a game folder: image \"Picture\"\n" + path +
	              ": context \"ToolCheck\", window 800x400, letterbox (80, 0, 640, 400), 2 drawn element(s)\n"
	              "  texture 0 Panel -> (100, 40, 200, 120) clip (80, 0, 0, 0)\n"
	              "  texture 1 Title -> (480, 200, 50, 14) clip (80, 0, 0, 0)\n",
	          run.output);

	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	ASSERT_EQ(800, image->width);
	ASSERT_EQ(400, image->height);
	EXPECT_EQ(BAR, image->getPixel(0, 200));
	EXPECT_EQ(BAR, image->getPixel(799, 200));
	EXPECT_EQ(LETTERBOX, image->getPixel(400, 300));

	const uint32_t panel = image->getPixel(200, 100);
	EXPECT_NE(BAR, panel);
	EXPECT_NE(LETTERBOX, panel);

	// The placeholder glyphs in the text colour; nothing of it outside the title.
	int yellowInTitle = 0;
	int yellow = 0;
	for (int y = 0; y < image->height; y++)
	{
		for (int x = 0; x < image->width; x++)
		{
			const bool isYellow = image->getPixel(x, y) == YELLOW;
			yellow += isYellow ? 1 : 0;
			yellowInTitle += (isYellow && (x >= 480) && (x < 530) && (y >= 200) && (y < 214)) ? 1 : 0;
		}
	}

	EXPECT_GT(yellowInTitle, 0);
	EXPECT_EQ(yellow, yellowInTitle);

	const TestKit::CommandRun refused = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "ui-layout", layoutPath, "0", "400", path }, temp);
	EXPECT_EQ(1, refused.status);
	EXPECT_NE(std::string::npos, refused.errors.find("The size must be 1 to 8192")) << refused.errors;
}
