#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/ColWriter.h"
#include "kit/TestPatterns.h"
#include "kit/UiTestRig.h"

using TestKit::UiTestRig;
using Kind = TestKit::RecordingRenderBackend::ResourceKind;

namespace
{
	constexpr Color RED(200, 0, 0, 255);
	constexpr Color GREEN(0, 200, 0, 255);
	constexpr Color BLUE(0, 0, 200, 255);

	using TestKit::captureStderr;

	int countCalls(const TestKit::RecordingRenderBackend &backend, const std::string &prefix)
	{
		int count = 0;
		for (const std::string &call : backend.getCalls())
		{
			count += (call.rfind(prefix, 0) == 0) ? 1 : 0;
		}

		return count;
	}

	UiElementInitInfo makeElementInfo(const std::string &name, const Int2 &position, const Int2 &size,
		UiTransformSizeType sizeType = UiTransformSizeType::Manual)
	{
		UiElementInitInfo info;
		info.name = name;
		info.position = position;
		info.size = size;
		info.sizeType = sizeType;
		return info;
	}

	UiTextBoxInitInfo makeTextBoxInfo(const std::string &text, const std::string &worstCaseText, TextAlignment alignment, int lineSpacing)
	{
		UiTextBoxInitInfo info;
		info.text = text;
		info.worstCaseText = worstCaseText;
		info.fontName = UiTestRig::FONT_7;
		info.textColor = RED;
		info.alignment = alignment;
		info.lineSpacing = lineSpacing;
		return info;
	}

	UiListBoxItem makeItem(const std::string &text, const std::function<void(MouseButtonType)> &callback = nullptr)
	{
		UiListBoxItem item;
		item.init(text, std::nullopt, callback);
		return item;
	}

	class UiBoxesFixture : public testing::Test
	{
	protected:
		UiTestRig rig;
		int contextID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			this->rig.uiManager.createContext(UiContextInitInfo(UiManager::GlobalContextName, 100));
			this->contextID = this->rig.uiManager.createContext(UiContextInitInfo("Screen", 0));
		}

		int textureOf(int elementID) const
		{
			const UiElement &element = this->rig.uiManager.getElement(elementID);
			return (element.type == UiElementType::TextBox) ? this->rig.uiManager.getTextBox(elementID).textureID :
				this->rig.uiManager.getListBox(elementID).textureID;
		}

		// The first column of a row with a non-zero texel, -1 for an empty row.
		int firstInkColumnInRow(int textureID, int y) const
		{
			const auto *texture = this->rig.backend->tryGetUiTexture(textureID);
			for (int x = 0; x < texture->width; x++)
			{
				if (this->rig.getTexel(textureID, x, y) != 0)
				{
					return x;
				}
			}

			return -1;
		}

		int makeListBox(int itemCount, const char *fontName, int spacing, double scrollScale, const Int2 &size)
		{
			UiListBoxInitInfo info;
			info.textureWidth = size.x;
			info.textureHeight = size.y;
			info.itemPixelSpacing = spacing;
			info.fontName = fontName;
			info.scrollDeltaScale = scrollScale;
			const int elementID = this->rig.uiManager.createListBox(makeElementInfo("List", Int2(10, 20), size), info, this->contextID,
				*this->rig.renderer);
			for (int i = 0; i < itemCount; i++)
			{
				this->rig.uiManager.insertBackListBoxItem(elementID, makeItem("item" + std::to_string(i)));
			}

			return elementID;
		}
	};
}

TEST_F(UiBoxesFixture, TextBoxTextureIsSizedForTheLargerText)
{
	struct SizeCase
	{
		const char *text;
		const char *worstCaseText;
		Int2 textureSize;
		bool warns;
	};

	const SizeCase cases[] =
	{
		{ "ab", "abcdefghijk", Int2(55, 7), false },
		{ "abcdefghijk", "ab", Int2(55, 7), true },
		{ "a\nb", "abc", Int2(15, 15), true }, // The worst case is wider but not as high: 2 lines are 7 + 1 + 7.
		{ "abc", "", Int2(15, 7), false },
		{ "", "abcd\n\n", Int2(20, 23), false } // Empty lines count.
	};

	for (const SizeCase &sizeCase : cases)
	{
		SCOPED_TRACE(sizeCase.text);
		int elementID = -1;
		const std::string errors = captureStderr([&]()
		{
			elementID = this->rig.uiManager.createTextBox(makeElementInfo("Text", Int2(1, 2), Int2(3, 4), UiTransformSizeType::Content),
				makeTextBoxInfo(sizeCase.text, sizeCase.worstCaseText, TextAlignment::TopLeft, 1), this->contextID, *this->rig.renderer);
		});

		ASSERT_GE(elementID, 0);
		const UiTextBox &textBox = this->rig.uiManager.getTextBox(elementID);
		EXPECT_EQ(sizeCase.textureSize, Int2(textBox.textureWidth, textBox.textureHeight));
		const auto *texture = this->rig.backend->tryGetUiTexture(textBox.textureID);
		ASSERT_NE(nullptr, texture);
		EXPECT_EQ(sizeCase.textureSize, Int2(texture->width, texture->height));
		EXPECT_EQ(sizeCase.textureSize, this->rig.uiManager.getElementTransform(elementID).size); // Content-sized.
		EXPECT_EQ(sizeCase.warns, errors.find("Warning: Text box texture ") != std::string::npos) << errors;
		EXPECT_TRUE(textBox.dirty);
		EXPECT_EQ(sizeCase.text, this->rig.uiManager.getTextBoxText(elementID));
	}

	const std::string expectedWarning = "Warning: Text box texture 55x7 is bigger than worst case text 10x7, worst case text should be "
		"lengthened (text: abcdefghijk).";
	int manualID = -1;
	const std::string errors = captureStderr([&]()
	{
		manualID = this->rig.uiManager.createTextBox(makeElementInfo("Text", Int2(), Int2(30, 40)), makeTextBoxInfo("abcdefghijk", "ab",
			TextAlignment::TopLeft, 0), this->contextID, *this->rig.renderer);
	});
	EXPECT_NE(std::string::npos, errors.find(expectedWarning)) << errors;
	EXPECT_EQ(Int2(30, 40), this->rig.uiManager.getElementTransform(manualID).size); // Manual.

	// An unknown font makes nothing.
	const int elementCount = this->rig.uiManager.getElementCount();
	const int textureCount = this->rig.backend->getCount(Kind::UiTexture);
	UiTextBoxInitInfo badFont = makeTextBoxInfo("abc", "", TextAlignment::TopLeft, 0);
	badFont.fontName = "NOFONT.DAT";
	const std::string fontErrors = captureStderr([&]()
	{
		EXPECT_EQ(-1, this->rig.uiManager.createTextBox(makeElementInfo("Bad", Int2(), Int2()), badFont, this->contextID, *this->rig.renderer));
	});
	EXPECT_NE(std::string::npos, fontErrors.find("Error: Couldn't get font definition index for \"NOFONT.DAT\".")) << fontErrors;
	EXPECT_EQ(elementCount, this->rig.uiManager.getElementCount());
	EXPECT_EQ(textureCount, this->rig.backend->getCount(Kind::UiTexture));

	EXPECT_EXIT(this->rig.uiManager.createTextBox(makeElementInfo("Empty", Int2(), Int2()), makeTextBoxInfo("", "", TextAlignment::TopLeft, 0),
		this->contextID, *this->rig.renderer), testing::ExitedWithCode(1), "Assertion failed: textureWidth > 0");
	EXPECT_EXIT(this->rig.uiManager.createTextBox(makeElementInfo("Spaced", Int2(), Int2()), makeTextBoxInfo("a\nb", "", TextAlignment::TopLeft,
		-1), this->contextID, *this->rig.renderer), testing::ExitedWithCode(1), "Assertion failed: lineSpacing >= 0");
}

TEST_F(UiBoxesFixture, TextBoxLinesFollowTheAlignment)
{
	// Lines "abc", "" and "de" (15, 0 and 10 pixels wide) with spacing 1 in a 50 x 39 texture; T = 3 x 7 + 2 = 23.
	struct AlignmentCase
	{
		TextAlignment alignment;
		int firstLineX, lastLineX; // Left ink column of "abc" and of "de".
		int firstLineY, lastLineY; // Top rows of the two lines.
	};

	const AlignmentCase cases[] =
	{
		{ TextAlignment::TopLeft, 0, 0, 0, 16 },
		{ TextAlignment::TopCenter, 18, 20, 0, 16 },
		{ TextAlignment::TopRight, 35, 40, 0, 16 },
		{ TextAlignment::MiddleLeft, 0, 0, 8, 24 }, // 39/2 - 23/2 = 8.
		{ TextAlignment::MiddleCenter, 18, 20, 8, 24 },
		{ TextAlignment::MiddleRight, 35, 40, 8, 24 },
		{ TextAlignment::BottomLeft, 0, 0, 16, 32 }, // 39 - 7 - 8 x 2 = 16.
		{ TextAlignment::BottomCenter, 18, 20, 16, 32 },
		{ TextAlignment::BottomRight, 35, 40, 16, 32 }
	};

	for (const AlignmentCase &alignmentCase : cases)
	{
		SCOPED_TRACE(static_cast<int>(alignmentCase.alignment));
		const int elementID = this->rig.uiManager.createTextBox(makeElementInfo("Text", Int2(), Int2()), makeTextBoxInfo("abc\n\nde",
			"xxxxxxxxxx\nx\nx\nx\nx", alignmentCase.alignment, 1), this->contextID, *this->rig.renderer);
		ASSERT_TRUE(this->rig.update());
		const int textureID = this->textureOf(elementID);
		EXPECT_EQ(alignmentCase.firstLineY, this->rig.findFirstInkRow(textureID));
		EXPECT_EQ(alignmentCase.lastLineY + 6, this->rig.findLastInkRow(textureID));
		EXPECT_EQ(alignmentCase.firstLineX, this->firstInkColumnInRow(textureID, alignmentCase.firstLineY));
		EXPECT_EQ(alignmentCase.lastLineX, this->firstInkColumnInRow(textureID, alignmentCase.lastLineY));
		for (int y = alignmentCase.firstLineY + 7; y < alignmentCase.lastLineY; y++)
		{
			EXPECT_EQ(-1, this->firstInkColumnInRow(textureID, y)) << "row " << y; // The empty middle line and the spacing.
		}

		EXPECT_EQ(RED.toBits(), this->rig.getTexel(textureID, alignmentCase.firstLineX, alignmentCase.firstLineY));
		EXPECT_FALSE(this->rig.uiManager.getTextBox(elementID).dirty);
	}

	// A shadow counts in the middle row's height but not in the bottom row's.
	UiTextBoxInitInfo shadowed = makeTextBoxInfo("ab", "xx\nx\nx", TextAlignment::MiddleLeft, 1);
	shadowed.shadow = TextRenderShadowInfo(0, 3, BLUE); // Texture 10 x 26; T = 7 + 3.
	const int middleID = this->rig.uiManager.createTextBox(makeElementInfo("Shadowed", Int2(), Int2()), shadowed, this->contextID,
		*this->rig.renderer);
	shadowed.alignment = TextAlignment::BottomLeft;
	const int bottomID = this->rig.uiManager.createTextBox(makeElementInfo("ShadowedBottom", Int2(), Int2()), shadowed, this->contextID,
		*this->rig.renderer);
	ASSERT_TRUE(this->rig.update());
	EXPECT_EQ(8, this->rig.findFirstInkRow(this->textureOf(middleID))); // 13 - 5; the shadow is 3 below the text.
	EXPECT_EQ(RED.toBits(), this->rig.getTexel(this->textureOf(middleID), 0, 8));
	EXPECT_EQ(BLUE.toBits(), this->rig.getTexel(this->textureOf(middleID), 0, 17));
	EXPECT_EQ(19, this->rig.findFirstInkRow(this->textureOf(bottomID))); // 26 - 7; its shadow falls off the texture.
	EXPECT_EQ(25, this->rig.findLastInkRow(this->textureOf(bottomID)));
}

TEST_F(UiBoxesFixture, TextBoxColourCodesUseItsPalette)
{
	std::vector<uint8_t> colors(768, 0);
	colors[(5 * 3) + 1] = 200; // Entry 5 green.
	this->rig.folder.writeFile("CODES.COL", TestKit::ColWriter::write(colors));
	const std::optional<TextureIdSequence<int>> paletteIDs = this->rig.textureManager.tryGetPaletteIDs("CODES.COL");
	ASSERT_TRUE(paletteIDs.has_value());
	const Color expected = this->rig.textureManager.getPalette(paletteIDs->getID(0))[5];
	ASSERT_NE(RED, expected);

	UiTextBoxInitInfo info = makeTextBoxInfo(std::string("a\t\x05") + "b", "", TextAlignment::TopLeft, 0);
	info.paletteID = paletteIDs->getID(0);
	const int withPalette = this->rig.uiManager.createTextBox(makeElementInfo("Coded", Int2(), Int2()), info, this->contextID,
		*this->rig.renderer);
	info.paletteID = -1;
	const int withoutPalette = this->rig.uiManager.createTextBox(makeElementInfo("Magenta", Int2(), Int2()), info, this->contextID,
		*this->rig.renderer);
	ASSERT_TRUE(this->rig.update());
	EXPECT_EQ(RED.toBits(), this->rig.getTexel(this->textureOf(withPalette), 0, 0));
	EXPECT_EQ(expected.toBits(), this->rig.getTexel(this->textureOf(withPalette), 5, 0));
	EXPECT_EQ(Color(255, 0, 255, 255).toBits(), this->rig.getTexel(this->textureOf(withoutPalette), 5, 0));
}

TEST_F(UiBoxesFixture, TextBoxRedrawsOncePerChange)
{
	const int elementID = this->rig.uiManager.createTextBox(makeElementInfo("Text", Int2(), Int2()), makeTextBoxInfo("abc", "abcdef",
		TextAlignment::TopLeft, 0), this->contextID, *this->rig.renderer);
	const std::string lockCall = "lockUiTexture " + std::to_string(this->textureOf(elementID));

	// Steps: 's' sets the same text, 'n' a new one, 'u' runs the frame update; then the redraws so far.
	struct Step
	{
		const char *actions;
		int redraws;
	};

	const Step steps[] =
	{
		{ "u", 1 }, // Made dirty.
		{ "u", 1 },
		{ "ssu", 2 }, // The same text twice still redraws, once.
		{ "nnnu", 3 },
		{ "uu", 3 }
	};

	int textIndex = 0;
	for (const Step &step : steps)
	{
		SCOPED_TRACE(step.actions);
		for (const char *action = step.actions; *action != '\0'; action++)
		{
			if (*action == 'u')
			{
				ASSERT_TRUE(this->rig.update());
			}
			else
			{
				textIndex += (*action == 'n') ? 1 : 0;
				this->rig.uiManager.setTextBoxText(elementID, std::string(static_cast<size_t>(1 + (textIndex % 6)), 'x'));
			}
		}

		EXPECT_EQ(step.redraws, countCalls(*this->rig.backend, lockCall));
	}

	// The texture keeps its size: a longer text is cut at its edge, and the old pixels are gone.
	this->rig.uiManager.setTextBoxText(elementID, "abcdefghij");
	ASSERT_TRUE(this->rig.update());
	EXPECT_EQ(30, this->rig.backend->tryGetUiTexture(this->textureOf(elementID))->width);
	EXPECT_EQ(RED.toBits(), this->rig.getTexel(this->textureOf(elementID), 28, 0));
	this->rig.uiManager.setTextBoxText(elementID, "");
	ASSERT_TRUE(this->rig.update());
	EXPECT_EQ(-1, this->rig.findFirstInkRow(this->textureOf(elementID)));
}

TEST_F(UiBoxesFixture, ListBoxScrolling)
{
	// Font 8 pixels high; the content of n rows is 8n + spacing (n - 1) high.
	struct ScrollCase
	{
		int itemCount;
		int spacing;
		double scale;
		int boxHeight;
		const char *moves; // 'd' down, 'u' up.
		std::vector<double> offsets; // After each move.
	};

	const ScrollCase cases[] =
	{
		{ 10, 2, 1.0, 40, "ddddddddu", { 10, 20, 30, 40, 50, 58, 58, 58, 48 } }, // 98 - 40 = 58.
		{ 10, 2, 1.0, 40, "duu", { 10, 0, 0 } },
		{ 10, 2, 0.5, 40, "ddd", { 5, 10, 15 } },
		{ 3, 0, 1.0, 40, "du", { 0, 0 } }, // Everything fits.
		{ 0, 2, 1.0, 40, "d", { 0 } },
		{ 5, 1, 2.5, 20, "dd", { 22.5, 24 } } // 44 - 20 = 24.
	};

	for (int i = 0; i < static_cast<int>(std::size(cases)); i++)
	{
		const ScrollCase &scrollCase = cases[i];
		SCOPED_TRACE(i);
		const int elementID = this->makeListBox(scrollCase.itemCount, UiTestRig::FONT_8, scrollCase.spacing, scrollCase.scale,
			Int2(100, scrollCase.boxHeight));
		for (size_t move = 0; scrollCase.moves[move] != '\0'; move++)
		{
			if (scrollCase.moves[move] == 'd')
			{
				this->rig.uiManager.scrollListBoxDown(elementID);
			}
			else
			{
				this->rig.uiManager.scrollListBoxUp(elementID);
			}

			EXPECT_DOUBLE_EQ(scrollCase.offsets[move], this->rig.uiManager.getListBox(elementID).scrollPixelOffset) << "move " << move;
			EXPECT_TRUE(this->rig.uiManager.getListBox(elementID).dirty);
		}
	}

	// Clearing keeps the offset; the next scroll down pulls an empty list back to the top.
	const int elementID = this->makeListBox(10, UiTestRig::FONT_8, 2, 1.0, Int2(100, 40));
	this->rig.uiManager.scrollListBoxDown(elementID);
	this->rig.uiManager.scrollListBoxDown(elementID);
	this->rig.uiManager.clearListBox(elementID);
	EXPECT_EQ(0, this->rig.uiManager.getListBoxItemCount(elementID));
	EXPECT_DOUBLE_EQ(20.0, this->rig.uiManager.getListBox(elementID).scrollPixelOffset);
	this->rig.uiManager.scrollListBoxDown(elementID);
	EXPECT_DOUBLE_EQ(0.0, this->rig.uiManager.getListBox(elementID).scrollPixelOffset);
}

TEST_F(UiBoxesFixture, ListBoxErasingKeepsTheHighlightOnARow)
{
	struct EraseCase
	{
		int itemCount;
		int highlighted;
		int erased;
		int expected;
	};

	const EraseCase cases[] =
	{
		{ 3, 2, 2, 1 }, // The highlighted last row goes: the new last row.
		{ 1, 0, 0, 0 },
		{ 2, 1, 1, 0 },
		{ 3, 0, 1, 0 },
		{ 3, 1, 0, 1 } // Still in range; now on the row that moved up.
	};

	for (const EraseCase &eraseCase : cases)
	{
		SCOPED_TRACE(std::to_string(eraseCase.itemCount) + " " + std::to_string(eraseCase.highlighted) + " " + std::to_string(eraseCase.erased));
		const int elementID = this->makeListBox(eraseCase.itemCount, UiTestRig::FONT_8, 0, 1.0, Int2(60, 30));

		// Rows are 8 high from y 20; a first click on another row highlights it.
		this->rig.uiManager.handleMouseButtonPressed(MouseButtonType::Left, Int2(11, 20 + (8 * eraseCase.highlighted)));

		ASSERT_EQ(eraseCase.highlighted, this->rig.uiManager.getListBoxHighlightedItemIndex(elementID));
		this->rig.uiManager.eraseListBoxItem(elementID, eraseCase.erased);
		EXPECT_EQ(eraseCase.itemCount - 1, this->rig.uiManager.getListBoxItemCount(elementID));
		EXPECT_EQ(eraseCase.expected, this->rig.uiManager.getListBoxHighlightedItemIndex(elementID));
		this->rig.uiManager.clearContextElements(this->contextID, this->rig.inputRegistry, *this->rig.renderer);
	}

	const int elementID = this->makeListBox(2, UiTestRig::FONT_8, 0, 1.0, Int2(60, 30));
	EXPECT_EXIT(this->rig.uiManager.eraseListBoxItem(elementID, 2), testing::ExitedWithCode(1),
		"Assertion failed: index < listBox\\.items\\.size\\(\\)");
	EXPECT_EXIT(this->rig.uiManager.eraseListBoxItem(elementID, -1), testing::ExitedWithCode(1), "Assertion failed: index >= 0");
	EXPECT_EXIT(this->rig.uiManager.setListBoxItemText(elementID, 2, "x"), testing::ExitedWithCode(1), "Index '2' out of bounds\\.");
	EXPECT_EXIT(this->rig.uiManager.setListBoxItemColorOverride(elementID, -1, RED), testing::ExitedWithCode(1), "Index '-1' out of bounds\\.");
}

// Clearing a context gives back the textures its text and list boxes made, and only those: an image's texture
// belongs to whoever made it, and another context's boxes keep theirs.
TEST_F(UiBoxesFixture, ClearingAContextFreesItsBoxTexturesOnly)
{
	UiManager &ui = this->rig.uiManager;
	Renderer &renderer = *this->rig.renderer;
	const int otherContextID = ui.createContext(UiContextInitInfo("Other", 1));
	const int otherText = ui.createTextBox(makeElementInfo("OtherText", Int2(), Int2(10, 10)),
		makeTextBoxInfo("keep", "", TextAlignment::TopLeft, 0), otherContextID, renderer);
	const int imageTexture = renderer.createUiTexture(4, 4);
	ui.createImage(makeElementInfo("Image", Int2(), Int2(4, 4)), imageTexture, this->contextID, renderer);
	const int countBefore = this->rig.backend->getCount(Kind::UiTexture);

	const int firstText = ui.createTextBox(makeElementInfo("First", Int2(), Int2(10, 10)),
		makeTextBoxInfo("one", "", TextAlignment::TopLeft, 0), this->contextID, renderer);
	const int secondText = ui.createTextBox(makeElementInfo("Second", Int2(), Int2(10, 10)),
		makeTextBoxInfo("two\nlines", "", TextAlignment::TopLeft, 1), this->contextID, renderer);
	const int list = this->makeListBox(3, UiTestRig::FONT_8, 0, 1.0, Int2(60, 30));
	const std::vector<int> boxTextures = { this->textureOf(firstText), this->textureOf(secondText), this->textureOf(list) };
	ASSERT_EQ(countBefore + 3, this->rig.backend->getCount(Kind::UiTexture));

	const int freesBefore = countCalls(*this->rig.backend, "freeUiTexture");
	ui.clearContextElements(this->contextID, this->rig.inputRegistry, renderer);
	EXPECT_EQ(countBefore, this->rig.backend->getCount(Kind::UiTexture));
	EXPECT_EQ(freesBefore + 3, countCalls(*this->rig.backend, "freeUiTexture"));
	for (const int textureID : boxTextures)
	{
		EXPECT_EQ(nullptr, this->rig.backend->tryGetUiTexture(textureID)) << textureID;
	}

	EXPECT_NE(nullptr, this->rig.backend->tryGetUiTexture(imageTexture));
	EXPECT_NE(nullptr, this->rig.backend->tryGetUiTexture(this->textureOf(otherText)));
	EXPECT_EQ(-1, ui.getElementByName("First"));
	EXPECT_EQ(-1, ui.getElementByName("List"));

	// A context cleared twice frees nothing more.
	ui.clearContextElements(this->contextID, this->rig.inputRegistry, renderer);
	EXPECT_EQ(freesBefore + 3, countCalls(*this->rig.backend, "freeUiTexture"));
	renderer.freeUiTexture(imageTexture);
}

TEST_F(UiBoxesFixture, ListBoxRowsAreDrawnInTheirColours)
{
	UiListBoxInitInfo info;
	info.textureWidth = 60;
	info.textureHeight = 30;
	info.columnPixelOffsets = { 0, 40 };
	info.itemPixelSpacing = 2;
	info.fontName = UiTestRig::FONT_8;
	info.textColor = RED;
	info.isHighlightEnabled = false; // The highlight colour shows all the same.
	info.highlightedTextColor = BLUE;
	const int elementID = this->rig.uiManager.createListBox(makeElementInfo("List", Int2(), Int2(60, 30)), info, this->contextID,
		*this->rig.renderer);
	EXPECT_TRUE(this->rig.uiManager.getListBox(elementID).dirty);

	UiListBoxItem twoColumns = makeItem("a");
	twoColumns.texts.push_back("b");
	this->rig.uiManager.insertBackListBoxItem(elementID, std::move(twoColumns));
	this->rig.uiManager.insertBackListBoxItem(elementID, makeItem("c")); // One text for two columns.
	this->rig.uiManager.insertBackListBoxItem(elementID, makeItem("d"));
	this->rig.uiManager.insertBackListBoxItem(elementID, makeItem("e"));
	this->rig.uiManager.setListBoxItemColorOverride(elementID, 2, GREEN);
	this->rig.uiManager.setListBoxItemColorOverride(elementID, 0, GREEN); // The highlight wins.
	ASSERT_TRUE(this->rig.update());

	const int textureID = this->textureOf(elementID);
	EXPECT_EQ(BLUE.toBits(), this->rig.getTexel(textureID, 0, 0));
	EXPECT_EQ(BLUE.toBits(), this->rig.getTexel(textureID, 40, 7));
	EXPECT_EQ(0u, this->rig.getTexel(textureID, 0, 8)); // Spacing.
	EXPECT_EQ(RED.toBits(), this->rig.getTexel(textureID, 0, 10));
	EXPECT_EQ(0u, this->rig.getTexel(textureID, 40, 10));
	EXPECT_EQ(GREEN.toBits(), this->rig.getTexel(textureID, 0, 20));
	EXPECT_EQ(0u, this->rig.getTexel(textureID, 0, 29)); // Row 3 would start at 30, past the texture.

	// Content 4 x 8 + 3 x 2 = 38 in a box 30 high: one step down stops at 8; the first row goes off the top.
	this->rig.uiManager.setListBoxItemText(elementID, 3, "ee");
	this->rig.uiManager.scrollListBoxDown(elementID);
	EXPECT_DOUBLE_EQ(8.0, this->rig.uiManager.getListBox(elementID).scrollPixelOffset);
	ASSERT_TRUE(this->rig.update());
	EXPECT_EQ(-1, this->firstInkColumnInRow(textureID, 0));
	EXPECT_EQ(-1, this->firstInkColumnInRow(textureID, 1));
	EXPECT_EQ(RED.toBits(), this->rig.getTexel(textureID, 0, 2));
	EXPECT_EQ(GREEN.toBits(), this->rig.getTexel(textureID, 0, 12));
	EXPECT_EQ(RED.toBits(), this->rig.getTexel(textureID, 5, 29)); // The second letter of row 3 at 30 - 8.
	EXPECT_EQ(0u, this->rig.getTexel(textureID, 5, 21));
}

TEST_F(UiBoxesFixture, ListBoxRowsUnderAPoint)
{
	// Classic box at (10, 20), 100 x 40; rows 8 high with 2 between.
	const int elementID = this->makeListBox(6, UiTestRig::FONT_8, 2, 1.0, Int2(100, 40));
	EXPECT_EQ(Rect(10, 30, 100, 8), this->rig.uiManager.getListBoxItemGlobalRect(elementID, 1));
	EXPECT_EQ(Rect(10, 60, 100, 8), this->rig.uiManager.getListBoxItemGlobalRect(elementID, 4)); // Any index.

	struct HoverCase
	{
		Int2 windowPoint;
		Int2 windowDims;
		int expected;
	};

	const HoverCase cases[] =
	{
		{ Int2(20, 62), Int2(640, 400), 1 }, // Classic (10, 31).
		{ Int2(20, 40), Int2(640, 400), 0 }, // Top-left corner of the box.
		{ Int2(20, 56), Int2(640, 400), -1 }, // Classic y 28: between rows.
		{ Int2(18, 62), Int2(640, 400), -1 }, // Left of the box.
		{ Int2(219, 62), Int2(640, 400), 1 }, // Last pixel inside.
		{ Int2(220, 62), Int2(640, 400), -1 }, // Right edge outside.
		{ Int2(20, 118), Int2(640, 400), -1 }, // Classic y 59, below row 3.
		{ Int2(140, 62), Int2(800, 400), 1 }, // 80-pixel bars: classic (30, 31).
		{ Int2(40, 62), Int2(800, 400), -1 } // In the bar.
	};

	for (const HoverCase &hoverCase : cases)
	{
		SCOPED_TRACE(std::to_string(hoverCase.windowPoint.x) + "," + std::to_string(hoverCase.windowPoint.y));
		EXPECT_EQ(hoverCase.expected, this->rig.uiManager.getListBoxHoveredItemIndex(elementID, hoverCase.windowPoint, hoverCase.windowDims,
			1.6));
	}

	// Scrolled by 10, row 2 sits where row 1 was.
	this->rig.uiManager.scrollListBoxDown(elementID);
	EXPECT_EQ(2, this->rig.uiManager.getListBoxHoveredItemIndex(elementID, Int2(20, 62), Int2(640, 400), 1.6));
}
