#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/AutomapUiState.h"
#include "UI/UiCallbackTables.h"
#include "UI/UiLibrary.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/UiTestRig.h"

namespace
{
	using TestKit::captureStderr;

	// The layout text read from a file; the log of reading it.
	struct ReadResult
	{
		bool success = false;
		UiContextDefinition definition;
		std::string log;
		std::string path;
	};

	ReadResult readLayout(const TestKit::TempDirectory &folder, const std::string &text)
	{
		ReadResult result;
		result.path = folder.writeFile("Layout.txt", text);
		result.log = captureStderr([&]() { result.success = UiLibrary::tryReadFile(result.path, &result.definition); });
		return result;
	}

	// True when the log holds the lines in this order.
	::testing::AssertionResult logHasInOrder(const std::string &log, const std::vector<std::string> &lines)
	{
		size_t position = 0;
		for (const std::string &line : lines)
		{
			const size_t found = log.find(line, position);
			if (found == std::string::npos)
			{
				return ::testing::AssertionFailure() << "missing \"" << line << "\" in:\n" << log;
			}

			position = found + line.size();
		}

		return ::testing::AssertionSuccess();
	}
}

TEST(UiLibraryTest, ReadsEveryKeyOfEveryKind)
{
	const TestKit::TempDirectory folder;
	const ReadResult result = readLayout(folder,
		"# A screen of every kind.\n"
		"[Context]\n"
		"ContextName = Automap\n"
		"[Background]\n"
		"Type = Image\n"
		"Palette = OTHER.COL\n"
		"Texture = AUTOMAP.IMG\n"
		"Position = -3,4\n"
		"Size = 320,200\n"
		"Pivot = BottomRight\n"
		"ClipRect = 1,2,3,4\n"
		"DrawOrder = -1\n"
		"RenderSpace = Native\n"
		"[Frame]\n"
		"Type = Image\n"
		"Texture = Parchment,64,32\n"
		"[Title]\n"
		"Type = TextBox\n"
		"Text = Line one\\nLine two\\x\n"
		"WorstCaseText = WWWW\n"
		"FontName = FONT_A.DAT\n"
		"TextColor = 300,2,3,-1\n"
		"TextAlignment = MiddleCenter\n"
		"Shadow = -1,2,10,20,30,40\n"
		"LineSpacing = 3\n"
		"[Notes]\n"
		"Type = ListBox\n"
		"TextureSize = 100,50\n"
		"ItemSpacing = 2\n"
		"FontName = FONT_B.DAT\n"
		"TextColor = 1,2,3,4\n"
		"MouseButtons = Both\n"
		"ScrollDeltaScale = 0.5\n"
		"IsHighlightEnabled = FALSE\n"
		"HighlightedTextColor = 5,6,7,8\n"
		"[Exit]\n"
		"Type = Button\n"
		"Callback = AutomapUI.onExitButtonSelected\n"
		"ContentElementName = Title\n"
		"MouseButtons = Right\n"
		"[Back]\n"
		"Type = InputListener\n"
		"InputActionName = Back\n"
		"Callback = AutomapUI.onExitInputAction\n");

	ASSERT_TRUE(result.success) << result.log;
	EXPECT_EQ("", result.log);
	const UiContextDefinition &definition = result.definition;
	EXPECT_EQ("Automap", definition.name);
	ASSERT_EQ(2u, definition.images.size());
	const UiImageDefinition &background = definition.images[0];
	EXPECT_EQ("Background", background.name);
	EXPECT_EQ(UiImageDefinition::TEXTURE_KIND_FILE, background.textureKind);
	EXPECT_EQ(TextureAsset("AUTOMAP.IMG"), background.texture);
	EXPECT_EQ(TextureAsset("OTHER.COL"), background.palette); // Given before the texture, so kept.
	EXPECT_EQ(Int2(-3, 4), background.position);
	EXPECT_EQ(Int2(320, 200), background.size.value_or(Int2()));
	EXPECT_EQ(UiPivotType::BottomRight, background.pivot);
	EXPECT_EQ(Rect(1, 2, 3, 4), background.clipRect);
	EXPECT_EQ(-1, background.drawOrder);
	EXPECT_EQ(UiRenderSpace::Native, background.renderSpace);

	const UiImageDefinition &frame = definition.images[1];
	EXPECT_EQ(UiImageDefinition::TEXTURE_KIND_GENERATED, frame.textureKind);
	EXPECT_EQ(UiTexturePatternType::Parchment, frame.generatedPatternType);
	EXPECT_EQ(64, frame.generatedWidth);
	EXPECT_EQ(32, frame.generatedHeight);
	EXPECT_FALSE(frame.size.has_value());
	EXPECT_EQ(UiPivotType::TopLeft, frame.pivot);
	EXPECT_EQ(UiRenderSpace::Classic, frame.renderSpace);

	ASSERT_EQ(1u, definition.textBoxes.size());
	const UiTextBoxDefinition &title = definition.textBoxes[0];
	EXPECT_EQ("Line one\nLine two\\x", title.text); // Only backslash n is a line break.
	EXPECT_EQ("WWWW", title.worstCaseText);
	EXPECT_EQ("FONT_A.DAT", title.fontName);
	EXPECT_EQ(Color(44, 2, 3, 255), title.textColor); // Low 8 bits.
	EXPECT_EQ(TextAlignment::MiddleCenter, title.alignment);
	ASSERT_TRUE(title.shadow.has_value());
	EXPECT_EQ(-1, title.shadow->offsetX);
	EXPECT_EQ(2, title.shadow->offsetY);
	EXPECT_EQ(Color(10, 20, 30, 40), title.shadow->color);
	EXPECT_EQ(3, title.lineSpacing);

	ASSERT_EQ(1u, definition.listBoxes.size());
	const UiListBoxDefinition &notes = definition.listBoxes[0];
	EXPECT_EQ(100, notes.textureWidth);
	EXPECT_EQ(50, notes.textureHeight);
	EXPECT_EQ(2, notes.itemPixelSpacing);
	EXPECT_EQ("FONT_B.DAT", notes.fontName);
	EXPECT_EQ(Color(1, 2, 3, 4), notes.textColor);
	EXPECT_EQ(3u, notes.mouseButtonFlags.getBits());
	EXPECT_DOUBLE_EQ(0.5, notes.scrollDeltaScale);
	EXPECT_FALSE(notes.isHighlightEnabled);
	EXPECT_EQ(Color(5, 6, 7, 8), notes.highlightedTextColor.value_or(Color()));

	ASSERT_EQ(1u, definition.buttons.size());
	EXPECT_EQ(UiCallbackTables::findButtonCallback("AutomapUI", "onExitButtonSelected"), definition.buttons[0].callback);
	EXPECT_NE(nullptr, definition.buttons[0].callback);
	EXPECT_EQ("Title", definition.buttons[0].contentElementName);
	EXPECT_EQ(2u, definition.buttons[0].mouseButtonFlags.getBits());

	ASSERT_EQ(1u, definition.inputListeners.size());
	EXPECT_EQ("Back", definition.inputListeners[0].name);
	EXPECT_EQ("Back", definition.inputListeners[0].inputActionName);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("AutomapUI", "onExitInputAction"), definition.inputListeners[0].callback);
}

TEST(UiLibraryTest, BadPairsAreLoggedWithTheirLineAndSkipped)
{
	struct BadCase
	{
		const char *section; // After "[Context]\nContextName = Test\n" (lines 1 and 2), from line 3.
		std::vector<std::string> log;
		std::function<void(const UiContextDefinition&)> check;
	};

	const std::string at = "Layout.txt\")";
	const std::vector<BadCase> cases =
	{
		{ "[Box]\nType = Image\nPosition = 1,2,3\nTexture = A.IMG\n",
			{ "Error: Couldn't split position value \"1,2,3\" into X,Y. (line 5 of ",
				"Error: Couldn't parse \"Position\" and \"1,2,3\" for image entry \"Box\". (line 5 of " },
			[](const UiContextDefinition &d) { ASSERT_EQ(1u, d.images.size()); EXPECT_EQ(Int2(), d.images[0].position); } },
		{ "[Box]\nType = TextBox\nPosition = 1,a\n",
			{ "Error: Couldn't parse \"a\" as an integer.", "Error: Couldn't parse position value \"1,a\".",
				"Error: Couldn't parse \"Position\" and \"1,a\" for text box entry \"Box\". (line 5 of " }, nullptr },
		{ "[Box]\nType = Button\nDrawOrder = 5x\n", // Trailing characters: no integer message.
			{ "Error: Couldn't parse draw order value \"5x\".", "Error: Couldn't parse \"DrawOrder\" and \"5x\" for button entry \"Box\"." },
			nullptr },
		{ "[Box]\nType = Image\nTexture = A,B.IMG\n",
			{ },
			[](const UiContextDefinition &d) { EXPECT_EQ(TextureAsset("A,B.IMG"), d.images[0].texture);
				EXPECT_EQ(UiImageDefinition::TEXTURE_KIND_FILE, d.images[0].textureKind); } },
		{ "[Box]\nType = Image\nTexture = Velvet,1,2\n",
			{ "Error: Couldn't parse generated texture pattern type value \"Velvet\".", "for image entry \"Box\"" },
			[](const UiContextDefinition &d) { EXPECT_EQ(UiImageDefinition::TEXTURE_KIND_NONE, d.images[0].textureKind); } },
		{ "[Box]\nType = Image\nTexture = Dark,1,x\n",
			{ "Error: Couldn't parse generated texture width/height values \"Dark,1,x\"." }, nullptr },
		{ "[Box]\nPosition = 1,2\nPivot = Top\nType = Image\nPivot = Middle\n",
			{ "Error: No active parse entry type yet for entry \"Box\". (line 4 of ",
				"Error: No active parse entry type yet for entry \"Box\". (line 5 of " },
			[](const UiContextDefinition &d) { ASSERT_EQ(1u, d.images.size()); EXPECT_EQ(UiPivotType::Middle, d.images[0].pivot);
				EXPECT_EQ(Int2(), d.images[0].position); } },
		{ "[Box]\nType = Picture\nPosition = 1,2\n",
			{ "Warning: Unrecognized type \"Picture\" for entry \"Box\". (line 4 of ",
				"Error: No active parse entry type yet for entry \"Box\". (line 5 of " },
			[](const UiContextDefinition &d) { EXPECT_TRUE(d.images.empty()); } },
		{ "[Box]\nType = ListBox\nIsHighlightEnabled = yes\nScrollDeltaScale = fast\nScrollDeltaScale = 2.5x\nMouseButtons = left\n",
			{ "Error: Couldn't parse \"yes\" as a boolean.", "Error: Couldn't parse list box is highlight enabled value \"yes\".",
				"for list box entry", "Error: Couldn't parse \"fast\" as a double.", "Error: Couldn't parse scroll delta scale value \"fast\".",
				"Error: Couldn't parse scroll delta scale value \"2.5x\".",
				"Error: Couldn't parse mouse button type flags value \"left\"." },
			[](const UiContextDefinition &d) { EXPECT_TRUE(d.listBoxes[0].isHighlightEnabled);
				EXPECT_DOUBLE_EQ(1.0, d.listBoxes[0].scrollDeltaScale); } },
		{ "[Box]\nType = TextBox\nTextColor = 1,2,3\nShadow = 1,2,3,4,5\nLineSpacing = wide\nTextAlignment = Middle\n",
			{ "Error: Couldn't split color value \"1,2,3\" into r,g,b,a.", "Error: Couldn't split shadow value \"1,2,3,4,5\" into "
				"offsetX,offsetY,r,g,b,a.", "Error: Couldn't parse line spacing value \"wide\".",
				"Error: Couldn't parse \"TextAlignment\" and \"Middle\" for text box entry \"Box\". (line 8 of " },
			[](const UiContextDefinition &d) { EXPECT_EQ(Color(0, 0, 0, 255), d.textBoxes[0].textColor);
				EXPECT_FALSE(d.textBoxes[0].shadow.has_value()); } },
		{ "[Box]\nType = Button\nCallback = LevelUpUI.onCharacterSheetInputAction\nCallback = AutomapUI\nCallback = A.B.C\n",
			{ "Error: Couldn't parse button callback value \"LevelUpUI.onCharacterSheetInputAction\".",
				"Error: Couldn't split button callback value \"AutomapUI\" into Namespace,Function.",
				"Error: Couldn't split button callback value \"A.B.C\" into Namespace,Function." },
			[](const UiContextDefinition &d) { EXPECT_EQ(nullptr, d.buttons[0].callback); } },
		{ "[Box]\nType = InputListener\nCallback = LevelUpUI.onCharacterSheetInputAction\nPosition = 1,2\n",
			{ "Error: Couldn't parse \"Position\" and \"1,2\" for input listener entry \"Box\"." }, // No element keys.
			[](const UiContextDefinition &d) { EXPECT_NE(nullptr, d.inputListeners[0].callback); } },
		{ "[Box]\nType = Image\nContextName = Other\nSize = -1,5\nClipRect = 0,0,-2,1\n",
			{ "Error: Context names must only be under the \"Context\" entry.", "Error: Couldn't parse size value \"-1,5\".",
				"Error: Couldn't parse clip rect value \"0,0,-2,1\"." },
			[](const UiContextDefinition &d) { EXPECT_EQ("Test", d.name); EXPECT_FALSE(d.images[0].size.has_value());
				EXPECT_EQ(Rect(), d.images[0].clipRect); } },
		{ "[Box]\nType = ListBox\nText = Hello\n",
			{ "Error: Couldn't parse \"Text\" and \"Hello\" for list box entry \"Box\"." }, nullptr }
	};

	const TestKit::TempDirectory folder;
	for (size_t i = 0; i < cases.size(); i++)
	{
		SCOPED_TRACE(cases[i].section);
		const ReadResult result = readLayout(folder, std::string("[Context]\nContextName = Test\n") + cases[i].section);
		ASSERT_TRUE(result.success) << result.log;
		EXPECT_TRUE(logHasInOrder(result.log, cases[i].log));
		if (cases[i].log.empty())
		{
			EXPECT_EQ("", result.log);
		}
		else
		{
			EXPECT_NE(std::string::npos, result.log.find(at)) << result.log;
		}

		if (cases[i].check)
		{
			cases[i].check(result.definition);
		}
	}

	// The context section itself.
	ReadResult result = readLayout(folder, "[Context]\nContextName =\nDrawOrder = 1\n");
	ASSERT_TRUE(result.success);
	EXPECT_TRUE(logHasInOrder(result.log, { "Error: Couldn't get context name from entry \"Context\". (line 2 of ",
		"Error: No active parse entry type yet for entry \"Context\". (line 3 of " }));
	EXPECT_EQ("", result.definition.name);

	result = readLayout(folder, "[Other]\nType = Image\n");
	EXPECT_FALSE(result.success);
	EXPECT_TRUE(logHasInOrder(result.log, { "Error: Missing Context section from \"" + result.path + "\"." }));

	result = readLayout(folder, "[Context]\nContextName = Empty\n");
	ASSERT_TRUE(result.success);
	EXPECT_EQ("Empty", result.definition.name);
	EXPECT_TRUE(result.definition.images.empty() && result.definition.buttons.empty() && result.definition.inputListeners.empty());
}

TEST(UiLibraryTest, ReadsAFolderOfLayouts)
{
	Debug::setMessageBoxEnabled(false);
	UiLibrary library;
	std::string log = captureStderr([&]()
	{
		EXPECT_FALSE(library.init(nullptr));
		EXPECT_FALSE(library.init(""));
	});
	EXPECT_TRUE(logHasInOrder(log, { "Error: Missing UI assets directory path.", "Error: Missing UI assets directory path." }));

	const TestKit::TempDirectory folder;
	folder.writeFile("notes.md", "[Context]\nContextName = Ignored\n");
	log = captureStderr([&]() { EXPECT_FALSE(library.init(folder.getPath().c_str())); });
	EXPECT_NE(std::string::npos, log.find("Error: Couldn't find UI assets in \"" + folder.getPath() + "\".")) << log;

	// Listed in byte order: a broken file and one without a context are skipped; duplicates are kept.
	folder.writeFile("a_broken.txt", "[Context\n");
	folder.writeFile("b_first.txt", "[Context]\nContextName = Twin\n[Box]\nType = Image\nTexture = FIRST.IMG\n");
	folder.writeFile("c_second.txt", "[Context]\nContextName = Twin\n");
	folder.writeFile("d_none.txt", "[Box]\nType = Image\n");
	folder.writeFile("e_other.TXT", "[Context]\nContextName = Other\n");
	log = captureStderr([&]() { EXPECT_TRUE(library.init(folder.getPath().c_str())); });
	EXPECT_NE(std::string::npos, log.find("Error: Couldn't read \"" + folder.file("a_broken.txt") + "\" as key value file for UI library."))
		<< log;
	EXPECT_NE(std::string::npos, log.find("Error: Missing Context section from \"" + folder.file("d_none.txt") + "\".")) << log;
	ASSERT_EQ(3, library.getDefinitionCount());
	EXPECT_EQ("Twin", library.getDefinition(0).name);
	EXPECT_EQ("Other", library.getDefinition(2).name);
	EXPECT_EQ(1u, library.getDefinition("Twin").images.size());
	EXPECT_EQ(&library.getDefinition(2), &library.getDefinition("Other"));
	EXPECT_EXIT(library.getDefinition("twin"), testing::ExitedWithCode(1), "Couldn't find context definition for type twin\\.");
}

TEST(UiLibraryTest, LayoutsBecomeContexts)
{
	TestKit::UiTestRig rig;
	ASSERT_TRUE(rig.init());
	UiManager &ui = rig.uiManager;
	ui.createContext(UiContextInitInfo(UiManager::GlobalContextName, 100));

	const TestKit::TempDirectory folder;
	const ReadResult result = readLayout(folder,
		"[Context]\nContextName = Automap\n"
		"[Backdrop]\nType = Image\nTexture = Dark,40,30\n"
		"[Missing]\nType = Image\nTexture = NOFILE.IMG\nSize = 10,10\nDrawOrder = 9\n"
		"[Title]\nType = TextBox\nText = Map\nFontName = test7.dat\nPosition = 160,10\nPivot = Top\nDrawOrder = 2\n"
		"[BadFont]\nType = TextBox\nText = Map\nFontName = NOFONT.DAT\n"
		"[Notes]\nType = ListBox\nTextureSize = 60,30\nFontName = TEST8.DAT\nDrawOrder = 1\n"
		"[Exit]\nType = Button\nCallback = AutomapUI.onExitButtonSelected\nContentElementName = Title\n"
		"[Unbound]\nType = Button\nCallback = AutomapUI.nothing\nPosition = 300,190\nSize = 10,10\n"
		"[Back]\nType = InputListener\nInputActionName = Back\nCallback = AutomapUI.onExitInputAction\n"
		"[Quiet]\nType = InputListener\nInputActionName = Quiet\n");
	ASSERT_TRUE(result.success);

	int contextID = -1;
	const std::string log = captureStderr([&]()
	{
		contextID = ui.createContext(result.definition, rig.inputRegistry, rig.textureManager, *rig.renderer);
	});
	ASSERT_GE(contextID, 0);
	EXPECT_TRUE(logHasInOrder(log, { "Couldn't create UI texture \"NOFILE.IMG\" with palette \"NOFILE.IMG\".",
		"Error: Couldn't get font definition index for \"NOFONT.DAT\"." }));
	EXPECT_EQ("Automap", ui.getContext(contextID).name);
	EXPECT_EQ(0, ui.getContext(contextID).drawOrder);
	EXPECT_EQ(2u, ui.getContext(contextID).imageElementIDs.size());
	EXPECT_EQ(1u, ui.getContext(contextID).textBoxElementIDs.size());
	EXPECT_EQ(1u, ui.getContext(contextID).listBoxElementIDs.size());
	EXPECT_EQ(2u, ui.getContext(contextID).buttonElementIDs.size());
	EXPECT_EQ(2u, ui.getContext(contextID).inputActionListenerIDs.size());
	EXPECT_EQ(-1, ui.getElementByName("BadFont"));

	ASSERT_TRUE(rig.update());
	const int title = ui.getElementByName("Title");
	EXPECT_EQ(Rect(153, 10, 15, 7), ui.getTransformGlobalRect(title));
	EXPECT_EQ(Rect(0, 0, 15, 7), ui.getTransformGlobalRect(ui.getElementByName("Exit"))); // The content's size, not its place.
	std::vector<int> drawn;
	for (const RenderElement2D &element : ui.getRenderElements())
	{
		drawn.push_back(element.id);
	}

	// The missing image stays in the context without a texture and isn't drawn.
	EXPECT_EQ((std::vector<int> { ui.getImageTextureID(ui.getElementByName("Backdrop")), ui.getListBox(ui.getElementByName("Notes")).textureID,
		ui.getTextBox(title).textureID }), drawn);

	// Bound callbacks are the screen's: the automap's exits ask its game for the game world. Unbound ones do nothing.
	Game game;
	AutomapUI::state.game = &game;
	ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(14, 6));
	EXPECT_EQ("GameWorld", game.getNextContextName());
	game.setNextContext("");
	const std::string pressLog = captureStderr([&]() { ui.handleMouseButtonPressed(MouseButtonType::Left, Int2(305, 195)); });
	EXPECT_EQ("", pressLog);
	EXPECT_EQ(1, rig.inputRegistry.dispatchInputAction("Back", ui));
	EXPECT_EQ("GameWorld", game.getNextContextName());
	AutomapUI::state.game = nullptr;
	const std::string actionLog = captureStderr([&]() { EXPECT_EQ(1, rig.inputRegistry.dispatchInputAction("Quiet", ui)); });
	EXPECT_EQ("", actionLog);

	// An image that never got a Texture key can't be made.
	UiContextDefinition textureless;
	textureless.name = "Broken";
	textureless.images.emplace_back();
	EXPECT_EXIT(ui.createContext(textureless, rig.inputRegistry, rig.textureManager, *rig.renderer), testing::ExitedWithCode(1),
		"Not implemented: -1");

	UiContextDefinition nameless;
	const std::string namelessLog = captureStderr([&]()
	{
		EXPECT_EQ(-1, ui.createContext(nameless, rig.inputRegistry, rig.textureManager, *rig.renderer));
	});
	EXPECT_NE(std::string::npos, namelessLog.find("Error: Can't create context with no name.")) << namelessLog;
}
