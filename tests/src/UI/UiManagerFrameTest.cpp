#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "kit/TestPatterns.h"
#include "kit/UiTestRig.h"

using TestKit::UiTestRig;
using Kind = TestKit::RecordingRenderBackend::ResourceKind;

namespace
{
	using TestKit::captureStderr;

	UiElementInitInfo makeElementInfo(const std::string &name, const Int2 &position, const Int2 &size, int drawOrder = 0,
		UiTransformSizeType sizeType = UiTransformSizeType::Manual)
	{
		UiElementInitInfo info;
		info.name = name;
		info.position = position;
		info.size = size;
		info.sizeType = sizeType;
		info.drawOrder = drawOrder;
		return info;
	}

	UiTextBoxInitInfo makeTextBoxInfo(const std::string &text)
	{
		UiTextBoxInitInfo info;
		info.text = text;
		info.fontName = UiTestRig::FONT_7;
		return info;
	}

	std::vector<int> getDrawnTextureIDs(const UiManager &uiManager)
	{
		std::vector<int> ids;
		for (const RenderElement2D &element : uiManager.getRenderElements())
		{
			ids.push_back(element.id);
		}

		return ids;
	}

	class UiFrameFixture : public testing::Test
	{
	protected:
		UiTestRig rig;
		int globalID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			this->globalID = this->rig.uiManager.createContext(UiContextInitInfo(UiManager::GlobalContextName, 100));
		}

		int makeTexture(int width = 4, int height = 4)
		{
			return this->rig.renderer->createUiTexture(width, height);
		}

		int makeImage(const std::string &name, int contextID, int drawOrder, int textureID = -2)
		{
			const int id = (textureID == -2) ? this->makeTexture() : textureID;
			return this->rig.uiManager.createImage(makeElementInfo(name, Int2(), Int2(4, 4), drawOrder), id, contextID, *this->rig.renderer);
		}

		bool update(const Int2 &windowDims = Int2(320, 200))
		{
			return this->rig.uiManager.update(0.0, *this->rig.renderer, this->rig.textureManager, windowDims, 1.6);
		}
	};
}

TEST_F(UiFrameFixture, DrawListIsOrderedByContextThenElement)
{
	UiManager &ui = this->rig.uiManager;
	const int popUp = ui.createContext(UiContextInitInfo("PopUp", 1));
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	const int hidden = ui.createContext(UiContextInitInfo("Hidden", 2));

	// Made out of order on purpose; each element has its own texture to tell it by.
	const int cursor = this->makeImage("Cursor", this->globalID, 0);
	const int popUpBack = this->makeImage("PopUpBack", popUp, 0);
	const int screenTop = this->makeImage("ScreenTop", screen, 5);
	const int screenBack = this->makeImage("ScreenBack", screen, 0);
	const int negative = this->makeImage("Negative", screen, -1);
	const int inactive = this->makeImage("Inactive", screen, 1);
	const int hiddenImage = this->makeImage("HiddenImage", hidden, 0);
	const int textureless = this->makeImage("Textureless", screen, 2, -1);
	ui.createButton(makeElementInfo("Button", Int2(), Int2(4, 4)), UiButtonInitInfo(), screen);
	const int text = ui.createTextBox(makeElementInfo("Text", Int2(), Int2(), 3, UiTransformSizeType::Content), makeTextBoxInfo("ab"), screen,
		*this->rig.renderer);
	ui.setElementActive(inactive, false);
	ui.setContextEnabled(hidden, false);
	static_cast<void>(negative);
	static_cast<void>(hiddenImage);
	static_cast<void>(textureless);

	ASSERT_TRUE(this->update());
	const std::vector<int> expected =
	{
		ui.getImageTextureID(screenBack), ui.getTextBox(text).textureID, ui.getImageTextureID(screenTop), ui.getImageTextureID(popUpBack),
		ui.getImageTextureID(cursor)
	};

	EXPECT_EQ(expected, getDrawnTextureIDs(ui));

	// Elements of an inactive context are still redrawn, only not drawn.
	const int hiddenText = ui.createTextBox(makeElementInfo("HiddenText", Int2(), Int2(10, 10)), makeTextBoxInfo("a"), hidden,
		*this->rig.renderer);
	ASSERT_TRUE(this->update());
	EXPECT_FALSE(ui.getTextBox(hiddenText).dirty);
	EXPECT_EQ(expected, getDrawnTextureIDs(ui));
}

TEST_F(UiFrameFixture, DrawListRectanglesAreInWindowPixels)
{
	UiManager &ui = this->rig.uiManager;
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	UiElementInitInfo classic = makeElementInfo("Classic", Int2(160, 100), Int2(32, 20));
	classic.pivot = UiPivotType::Middle;
	classic.clipRect = Rect(160, 100, 16, 10);
	ui.createImage(classic, this->makeTexture(), screen, *this->rig.renderer);
	UiElementInitInfo native = makeElementInfo("Native", Int2(5, 6), Int2(7, 8));
	native.renderSpace = UiRenderSpace::Native;
	ui.createImage(native, this->makeTexture(), screen, *this->rig.renderer);

	// 1920 x 1080 has a 1728-wide letterbox from x 96, 5.4 window pixels per classic pixel.
	ASSERT_TRUE(this->update(Int2(1920, 1080)));
	const Span<const RenderElement2D> elements = ui.getRenderElements();
	ASSERT_EQ(2, elements.getCount());
	EXPECT_EQ(Rect(96 + 778, 486, 172, 108), elements[0].rect); // Classic (144, 90, 32, 20).
	EXPECT_EQ(Rect(96 + 821, 513, 86, 54), elements[0].clipRect); // The clip takes the element's pivot too: (152, 95, 16, 10).
	EXPECT_EQ(Rect(5, 6, 7, 8), elements[1].rect);
	EXPECT_EQ(Rect(0, 0, 0, 0), elements[1].clipRect);
}

TEST_F(UiFrameFixture, ContentSizedElementsFollowTheirContent)
{
	UiManager &ui = this->rig.uiManager;
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	const int small = this->makeTexture(3, 2);
	const int large = this->makeTexture(30, 20);
	const int image = ui.createImage(makeElementInfo("Image", Int2(), Int2(), 0, UiTransformSizeType::Content), small, screen,
		*this->rig.renderer);
	const int text = ui.createTextBox(makeElementInfo("Text", Int2(), Int2(), 0, UiTransformSizeType::Content), makeTextBoxInfo("abcd"),
		screen, *this->rig.renderer);

	UiListBoxInitInfo listInfo;
	listInfo.textureWidth = 40;
	listInfo.textureHeight = 24;
	listInfo.fontName = UiTestRig::FONT_8;
	const int list = ui.createListBox(makeElementInfo("List", Int2(), Int2(5, 5), 0, UiTransformSizeType::Content), listInfo, screen,
		*this->rig.renderer);
	EXPECT_EQ(Int2(5, 5), ui.getElementTransform(list).size); // Until the first frame.

	UiButtonInitInfo buttonInfo;
	buttonInfo.contentElementName = "Text";
	ui.createButton(makeElementInfo("Button", Int2(), Int2(1, 1), 0, UiTransformSizeType::Content), buttonInfo, screen);
	const int button = ui.getElementByName("Button");

	ui.setImageTexture(image, large);
	ui.setTransformSize(text, Int2(99, 99)); // Content size wins again next frame.
	ASSERT_TRUE(this->update());
	EXPECT_EQ(Int2(30, 20), ui.getElementTransform(image).size);
	EXPECT_EQ(Int2(20, 7), ui.getElementTransform(text).size);
	EXPECT_EQ(Int2(40, 24), ui.getElementTransform(list).size);
	EXPECT_EQ(Int2(20, 7), ui.getElementTransform(button).size);

	// A button whose content element is missing, and an image whose texture was freed under it, are fatal.
	UiButtonInitInfo lostInfo;
	lostInfo.contentElementName = "Nowhere";
	ui.createButton(makeElementInfo("Lost", Int2(), Int2(1, 1), 0, UiTransformSizeType::Content), lostInfo, screen);
	EXPECT_EXIT(this->update(), testing::ExitedWithCode(1), "Index '-1' out of bounds\\.");
	ui.clearContextElements(screen, this->rig.inputRegistry, *this->rig.renderer);

	const int freed = this->makeTexture();
	ui.createImage(makeElementInfo("Freed", Int2(), Int2(), 0, UiTransformSizeType::Content), freed, screen, *this->rig.renderer);
	this->rig.renderer->freeUiTexture(freed);
	EXPECT_EXIT(this->update(), testing::ExitedWithCode(1), "Assertion failed: size\\.has_value\\(\\)");
}

TEST_F(UiFrameFixture, OnlyTheTopMostScreenIsUpdated)
{
	static std::vector<std::string> *updates = nullptr;
	std::vector<std::string> calls;
	updates = &calls;
	UiManager &ui = this->rig.uiManager;
	for (const char *name : { "Global", "Screen", "PopUp" })
	{
		ui.setUpdateContextCallback(name, [name](double dt) { updates->push_back(std::string(name) + " " + std::to_string(static_cast<int>(dt))); });
	}

	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	const int popUp = ui.createContext(UiContextInitInfo("PopUp", 1));
	ASSERT_TRUE(ui.update(2.0, *this->rig.renderer, this->rig.textureManager, Int2(320, 200), 1.6));
	ui.setContextEnabled(popUp, false);
	ASSERT_TRUE(ui.update(3.0, *this->rig.renderer, this->rig.textureManager, Int2(320, 200), 1.6));
	ui.setContextEnabled(screen, false);
	ASSERT_TRUE(ui.update(4.0, *this->rig.renderer, this->rig.textureManager, Int2(320, 200), 1.6));
	EXPECT_EQ((std::vector<std::string> { "Global 2", "PopUp 2", "Global 3", "Screen 3", "Global 4" }), calls);
	updates = nullptr;

	// "Global" must be active and above every other active context.
	ui.setContextEnabled(screen, true);
	ui.createContext(UiContextInitInfo("TooHigh", 101));
	EXPECT_EXIT(this->update(), testing::ExitedWithCode(1),
		"Assertion failed: globalContextInstID == this->getContextByName\\(UiLibrary::GlobalContextName\\)");
	ui.setContextEnabled(ui.getContextByName("TooHigh"), false);
	ui.setContextEnabled(this->globalID, false);
	EXPECT_EXIT(this->update(), testing::ExitedWithCode(1), "Assertion failed: globalContextInstID");
}

TEST_F(UiFrameFixture, FailedLockKeepsOnlyLiveTexturesInTheDrawList)
{
	UiManager &ui = this->rig.uiManager;
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	const int popUp = ui.createContext(UiContextInitInfo("PopUp", 1));
	const int screenImage = this->makeImage("ScreenImage", screen, 0);
	const int screenText = ui.createTextBox(makeElementInfo("ScreenText", Int2(), Int2(10, 10)), makeTextBoxInfo("a"), screen,
		*this->rig.renderer);
	const int popUpText = ui.createTextBox(makeElementInfo("PopUpText", Int2(), Int2(10, 10)), makeTextBoxInfo("b"), popUp,
		*this->rig.renderer);
	const int ownedElsewhere = this->makeTexture();
	this->makeImage("OwnedElsewhere", popUp, 1, ownedElsewhere);
	ASSERT_TRUE(this->update());
	const int screenImageTexture = ui.getImageTextureID(screenImage);
	const int screenTextTexture = ui.getTextBox(screenText).textureID;
	const int popUpTextTexture = ui.getTextBox(popUpText).textureID;
	EXPECT_EQ((std::vector<int> { screenImageTexture, screenTextTexture, popUpTextTexture, ownedElsewhere }), getDrawnTextureIDs(ui));

	// The pop-up goes (freeing its text box's texture), its image's texture is freed by its owner, and the
	// screen's text changes while locks fail.
	ui.clearContextElements(popUp, this->rig.inputRegistry, *this->rig.renderer);
	this->rig.renderer->freeUiTexture(ownedElsewhere);
	ui.setTextBoxText(screenText, "c");
	this->rig.backend->failures.locks[static_cast<int>(Kind::UiTexture)] = true;
	for (int frame = 0; frame < 2; frame++)
	{
		bool updated = true;
		const std::string errors = captureStderr([&]() { updated = this->update(); });
		EXPECT_FALSE(updated);
		EXPECT_NE(std::string::npos, errors.find("Error: Couldn't lock text box UI texture for updating.")) << errors;
		EXPECT_TRUE(ui.getTextBox(screenText).dirty);
		EXPECT_EQ((std::vector<int> { screenImageTexture, screenTextTexture }), getDrawnTextureIDs(ui));
	}

	// Once locks work again the text is drawn and the list rebuilt.
	this->rig.backend->failures.locks[static_cast<int>(Kind::UiTexture)] = false;
	ASSERT_TRUE(this->update());
	EXPECT_FALSE(ui.getTextBox(screenText).dirty);
	EXPECT_EQ((std::vector<int> { screenImageTexture, screenTextTexture }), getDrawnTextureIDs(ui));

	// A failing list box lock ends the update the same way.
	UiListBoxInitInfo listInfo;
	listInfo.textureWidth = 10;
	listInfo.textureHeight = 10;
	listInfo.fontName = UiTestRig::FONT_8;
	ui.createListBox(makeElementInfo("List", Int2(), Int2(10, 10)), listInfo, screen, *this->rig.renderer);
	this->rig.backend->failures.locks[static_cast<int>(Kind::UiTexture)] = true;
	const std::string errors = captureStderr([&]() { EXPECT_FALSE(this->update()); });
	EXPECT_NE(std::string::npos, errors.find("Error: Couldn't lock list box UI texture for updating.")) << errors;
}

TEST_F(UiFrameFixture, PressesHitTheTopMostButtonsThenListRows)
{
	UiManager &ui = this->rig.uiManager;
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	const int popUp = ui.createContext(UiContextInitInfo("PopUp", 1));
	std::vector<std::string> log;

	auto addButton = [&](const std::string &name, int contextID, const Rect &rect, EnumFlags<MouseButtonType> flags, int drawOrder = 0)
	{
		UiButtonInitInfo info;
		info.mouseButtonFlags = flags;
		info.callback = [&log, name](MouseButtonType type) { log.push_back(name + (type == MouseButtonType::Left ? " L" : " R")); };
		ui.createButton(makeElementInfo(name, rect.getTopLeft(), rect.getSize(), drawOrder), info, contextID);
	};

	addButton("Under", screen, Rect(0, 0, 320, 200), MouseButtonType::Left);
	addButton("LeftOnly", popUp, Rect(10, 10, 20, 10), MouseButtonType::Left);
	addButton("Both", popUp, Rect(10, 10, 20, 10), EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right);
	addButton("NeverDrawn", popUp, Rect(100, 100, 5, 5), MouseButtonType::Left, -1); // Draw orders don't matter here.
	addButton("Switched", popUp, Rect(200, 100, 5, 5), MouseButtonType::Left);
	ui.setElementActive(ui.getElementByName("Switched"), false);

	struct PressCase
	{
		MouseButtonType button;
		Int2 point;
		const char *expected; // Empty: nothing.
	};

	const PressCase cases[] =
	{
		{ MouseButtonType::Left, Int2(10, 10), "LeftOnly L" }, // Top-left edge inside; only the first match.
		{ MouseButtonType::Right, Int2(29, 19), "Both R" }, // Skips the button without Right.
		{ MouseButtonType::Left, Int2(30, 15), "" }, // Right edge outside; the screen below never hears it.
		{ MouseButtonType::Left, Int2(15, 20), "" }, // Bottom edge outside.
		{ MouseButtonType::Left, Int2(102, 102), "NeverDrawn L" },
		{ MouseButtonType::Left, Int2(202, 102), "" } // Inactive.
	};

	for (const PressCase &pressCase : cases)
	{
		SCOPED_TRACE(std::to_string(pressCase.point.x) + "," + std::to_string(pressCase.point.y));
		log.clear();
		ui.handleMouseButtonPressed(pressCase.button, pressCase.point);
		EXPECT_EQ((*pressCase.expected == '\0') ? std::vector<std::string>() : std::vector<std::string> { pressCase.expected }, log);
	}

	ui.setContextEnabled(popUp, false);
	log.clear();
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(10, 10));
	EXPECT_EQ((std::vector<std::string> { "Under L" }), log);
}

TEST_F(UiFrameFixture, ListRowsAreHighlightedThenChosen)
{
	UiManager &ui = this->rig.uiManager;
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	std::vector<std::string> log;

	// Rows 8 high, 2 apart, from (0, 0); a button covers the list's top left.
	auto makeList = [&](const std::string &name, bool highlight, EnumFlags<MouseButtonType> flags, int x)
	{
		UiListBoxInitInfo info;
		info.textureWidth = 50;
		info.textureHeight = 50;
		info.itemPixelSpacing = 2;
		info.fontName = UiTestRig::FONT_8;
		info.isHighlightEnabled = highlight;
		info.mouseButtonFlags = flags;
		const int id = ui.createListBox(makeElementInfo(name, Int2(x, 0), Int2(50, 50)), info, screen, *this->rig.renderer);
		for (int i = 0; i < 4; i++)
		{
			UiListBoxItem item;
			item.init(name + std::to_string(i), std::nullopt, [&log, name, i](MouseButtonType) { log.push_back(name + std::to_string(i)); });
			ui.insertBackListBoxItem(id, std::move(item));
		}

		return id;
	};

	const int plain = makeList("plain", true, MouseButtonType::Left, 0);
	const int direct = makeList("direct", false, EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right, 100);
	UiButtonInitInfo buttonInfo;
	buttonInfo.callback = [&log](MouseButtonType) { log.push_back("button"); };
	ui.createButton(makeElementInfo("Corner", Int2(0, 0), Int2(10, 10)), buttonInfo, screen);
	ASSERT_TRUE(this->update());

	struct ClickCase
	{
		MouseButtonType button;
		Int2 point;
		std::vector<std::string> expected;
		int plainHighlight;
	};

	const std::vector<ClickCase> cases =
	{
		{ MouseButtonType::Left, Int2(20, 32), { }, 3 }, // First click on row 3 highlights it.
		{ MouseButtonType::Left, Int2(20, 32), { "plain3" }, 3 }, // The second chooses it.
		{ MouseButtonType::Right, Int2(20, 12), { }, 3 }, // Not a button of this list.
		{ MouseButtonType::Left, Int2(20, 18), { }, 3 }, // Between rows 1 and 2.
		{ MouseButtonType::Left, Int2(5, 5), { "button" }, 0 }, // The button, then row 0 highlighted below it.
		{ MouseButtonType::Left, Int2(5, 5), { "button", "plain0" }, 0 },
		{ MouseButtonType::Right, Int2(120, 22), { "direct2" }, 0 } // No highlighting: chosen at once.
	};

	for (size_t i = 0; i < cases.size(); i++)
	{
		SCOPED_TRACE(i);
		log.clear();
		ui.handleMouseButtonPressed(cases[i].button, cases[i].point);
		EXPECT_EQ(cases[i].expected, log);
		EXPECT_EQ(cases[i].plainHighlight, ui.getListBoxHighlightedItemIndex(plain));
	}

	EXPECT_TRUE(ui.getListBox(plain).dirty); // The clicks mark it for a redraw.
	EXPECT_EQ(0, ui.getListBoxHighlightedItemIndex(direct));

	// A chosen row whose callback refills the list with fewer rows: the highlight moves onto the last one.
	UiListBoxItem refill;
	refill.init("refill", std::nullopt, [&ui, plain](MouseButtonType)
	{
		ui.clearListBox(plain);
		for (int i = 0; i < 4; i++)
		{
			UiListBoxItem item;
			item.init("new", std::nullopt, nullptr);
			ui.insertBackListBoxItem(plain, std::move(item));
		}
	});
	ui.insertBackListBoxItem(plain, std::move(refill));
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(20, 42));
	EXPECT_EQ(4, ui.getListBoxHighlightedItemIndex(plain));
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(20, 42));
	EXPECT_EQ(4, ui.getListBoxItemCount(plain));
	EXPECT_EQ(3, ui.getListBoxHighlightedItemIndex(plain));

	// Rows without a callback do nothing when chosen.
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(20, 32));
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(20, 32));
	EXPECT_EQ(4, ui.getListBoxItemCount(plain));

	// A button that clears its own context leaves nothing for the list step to touch.
	UiButtonInitInfo closer;
	closer.callback = [this, &ui, screen](MouseButtonType) { ui.clearContextElements(screen, this->rig.inputRegistry, *this->rig.renderer); };
	ui.createButton(makeElementInfo("Close", Int2(0, 0), Int2(10, 10)), closer, screen);
	ui.setElementActive(ui.getElementByName("Corner"), false);
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(5, 5));
	EXPECT_EQ(0, ui.getElementCount());
	EXPECT_EQ(0, ui.getListBoxCount());
}

// A button that opens a pop-up over its screen ends the click there: the pop-up's list under the same point is left
// for the next click.
TEST_F(UiFrameFixture, AButtonThatOpensAPopUpEndsTheClick)
{
	UiManager &ui = this->rig.uiManager;
	const int screen = ui.createContext(UiContextInitInfo("Screen", 0));
	const int popUp = ui.createContext(UiContextInitInfo("PopUp", 1));
	ui.setContextEnabled(popUp, false);
	std::vector<std::string> log;
	UiButtonInitInfo buttonInfo;
	buttonInfo.callback = [&log, &ui, popUp](MouseButtonType)
	{
		log.push_back("open");
		ui.setContextEnabled(popUp, true);
	};

	ui.createButton(makeElementInfo("Open", Int2(0, 0), Int2(50, 50)), buttonInfo, screen);

	UiListBoxInitInfo listInfo;
	listInfo.textureWidth = 50;
	listInfo.textureHeight = 50;
	listInfo.fontName = UiTestRig::FONT_8;
	const int list = ui.createListBox(makeElementInfo("List", Int2(0, 0), Int2(50, 50)), listInfo, popUp, *this->rig.renderer);
	UiListBoxItem item;
	item.init("row", std::nullopt, [&log](MouseButtonType) { log.push_back("row"); });
	ui.insertBackListBoxItem(list, std::move(item));

	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(5, 5));
	EXPECT_EQ((std::vector<std::string> { "open" }), log);
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(5, 5));
	EXPECT_EQ((std::vector<std::string> { "open", "row" }), log);
}

// Only a button that really switches a context ends the click: one that switches off a pop-up already off, or on its
// own screen already on, leaves the click to the list beneath it, click after click; one that switches a context
// beneath on or off takes every click.
TEST_F(UiFrameFixture, OnlyAButtonThatReallySwitchesAContextEndsTheClick)
{
	UiManager &ui = this->rig.uiManager;
	const int backdrop = ui.createContext(UiContextInitInfo("Backdrop", 0));
	const int screen = ui.createContext(UiContextInitInfo("Screen", 1));
	const int popUp = ui.createContext(UiContextInitInfo("PopUp", 2));
	ui.setContextEnabled(popUp, false);

	struct SwitchCase
	{
		const char *name;
		std::function<void()> effect;
		bool endsTheClick;
	};

	const SwitchCase cases[] = { { "pop-up off again", [&ui, popUp]() { ui.setContextEnabled(popUp, false); }, false },
		                         { "screen on again", [&ui, screen]() { ui.setContextEnabled(screen, true); }, false },
		                         { "backdrop switched",
		                           [&ui, backdrop]() { ui.setContextEnabled(backdrop, !ui.isContextActive(backdrop)); }, true } };

	// Each case's button stands over a list of its own, a column to the right of the last.
	std::vector<std::string> log;
	for (int i = 0; i < static_cast<int>(std::size(cases)); i++)
	{
		const SwitchCase &switchCase = cases[i];
		const Int2 corner(i * 60, 0);
		UiButtonInitInfo buttonInfo;
		buttonInfo.callback = [&log, &switchCase](MouseButtonType)
		{
			log.push_back(std::string(switchCase.name) + " button");
			switchCase.effect();
		};

		ui.createButton(makeElementInfo(std::string("Button") + std::to_string(i), corner, Int2(50, 50)), buttonInfo, screen);

		UiListBoxInitInfo listInfo;
		listInfo.textureWidth = 50;
		listInfo.textureHeight = 50;
		listInfo.fontName = UiTestRig::FONT_8;
		const int list = ui.createListBox(makeElementInfo(std::string("List") + std::to_string(i), corner, Int2(50, 50)), listInfo, screen,
		                                  *this->rig.renderer);
		UiListBoxItem item;
		item.init("row", std::nullopt, [&log, &switchCase](MouseButtonType) { log.push_back(std::string(switchCase.name) + " row"); });
		ui.insertBackListBoxItem(list, std::move(item));
	}

	for (int i = 0; i < static_cast<int>(std::size(cases)); i++)
	{
		const SwitchCase &switchCase = cases[i];
		SCOPED_TRACE(switchCase.name);
		log.clear();
		const Int2 point((i * 60) + 5, 5);
		ui.handleMouseButtonPressed(MouseButtonType::Left, point);
		ui.handleMouseButtonPressed(MouseButtonType::Left, point);
		const std::string button = std::string(switchCase.name) + " button";
		const std::string row = std::string(switchCase.name) + " row";
		const std::vector<std::string> expected =
		    switchCase.endsTheClick ? std::vector<std::string> { button, button } : std::vector<std::string> { button, row, button, row };
		EXPECT_EQ(expected, log);
	}
}
