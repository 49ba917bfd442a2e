#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/LoadSaveUiMVC.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/MainMenuUiState.h"
#include "UI/FontLibrary.h"
#include "UI/TextRenderUtils.h"
#include "UI/UiTextBox.h"
#include "kit/BootedGame.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/NamesDatWriter.h"
#include "kit/TestPatterns.h"
#include "kit/WindowPoint.h"

#include "ScreenTestUtils.h"

#include "utilities/Buffer2D.h"
#include "utilities/Singleton.h"
#include "utilities/Span2D.h"

namespace
{
	using TestKit::captureStderr;

	std::vector<std::string> getDisplayTexts(const std::vector<LoadSaveUiEntry> &entries)
	{
		std::vector<std::string> texts;
		for (const LoadSaveUiEntry &entry : entries)
		{
			texts.push_back(entry.displayText);
		}

		return texts;
	}

	std::vector<std::string> parse(const std::string &bytes)
	{
		return getDisplayTexts(LoadSaveUiModel::parseNames(
		    Span<const std::byte>(reinterpret_cast<const std::byte *>(bytes.data()), static_cast<int>(bytes.size()))));
	}

	// A started game whose saves folder the test chooses through the player's options.
	class LoadSaveUiTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;
		std::string otherOptions; // Written to the changes file before the saves folder's.

		explicit LoadSaveUiTest(bool recordingBackend = true) : booted(recordingBackend) {}

		// The changes file and the base folder's files are written once the start-up folders exist.
		void boot(const std::string &savesPath, const std::string &namesPath = {}, const std::string &namesBytes = {})
		{
			bool started = false;
			std::string error;
			const std::string log = captureStderr(
			    [&]()
			    {
				    started = this->booted.boot(false, &error,
				                                [&]()
				                                {
					                                this->booted.folders.writeChangesFile(this->otherOptions +
					                                                                      "[Misc]\nDovraSavesPath=" + savesPath + "\n");
					                                if (!namesPath.empty())
					                                {
						                                this->booted.folders.writeBaseFile(namesPath, namesBytes);
					                                }
				                                });
			    });

			ASSERT_TRUE(started) << error << log;
		}

		Game &game() { return *this->booted.game; }

		std::string openScreen()
		{
			// From the main menu's Load.
			captureStderr(
			    [&]()
			    {
				    this->game().setNextContext(MainMenuUI::ContextName);
				    this->game().handleContextChanges();
			    });

			return captureStderr(
			    [&]()
			    {
				    MainMenuUI::onLoadGameButtonSelected(MouseButtonType::Left);
				    this->game().handleContextChanges();
			    });
		}

		std::string getText(const std::string &elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(elementName.c_str()));
		}

		std::vector<std::string> getSlotTexts()
		{
			std::vector<std::string> texts;
			for (int slot = 0; slot < LoadSaveUiModel::SLOT_COUNT; slot++)
			{
				texts.push_back(this->getText("LoadSaveEntryTextBox" + std::to_string(slot)));
			}

			return texts;
		}

		bool isPopUpActive() { return this->game().uiManager.getContext(LoadSaveUI::state.popUpContextInstID).active; }

		void clickSlot(int slot)
		{
			UiManager &uiManager = this->game().uiManager;
			const std::string name = "LoadSaveEntryButton" + std::to_string(slot);
			uiManager.invokeButtonCallback(uiManager.getElementByName(name.c_str()), MouseButtonType::Left);
		}
	};
} // namespace

TEST(LoadSaveUiModelTest, TheSavesFolderIsTakenFromTheBaseFolderWhenRelativeAndEndsWithASeparator)
{
	struct FolderCase
	{
		const char *option;
		const char *basePath;
		const char *folder;
	};

	const FolderCase cases[] = { { "saves", "/base/", "/base/saves/" },
		                         { "saves/", "/base/", "/base/saves/" },
		                         { "/games/saves", "/base/", "/games/saves/" },
		                         { "/games/saves\\", "/base/", "/games/saves\\" },
		                         { "", "/base/", "/base/" },
		                         { "", "", "/" } };

	for (const FolderCase &folderCase : cases)
	{
		EXPECT_EQ(LoadSaveUiModel::getSavesFolder(folderCase.option, folderCase.basePath), folderCase.folder) << folderCase.option;
	}
}

TEST(LoadSaveUiModelTest, NamesEndAtTheirNulWithinTheirRecordAndMissingRecordsAreEmpty)
{
	const std::string fullRecord(48, 'F'); // No NUL anywhere in it.
	const std::vector<std::string> ten = { "Alpha", fullRecord, "", "Delta", "E", "F", "G", "H", "I", "Juliet" };
	EXPECT_EQ(parse(TestKit::NamesDatWriter::write(ten)), ten);

	// A longer file's tail isn't a name.
	EXPECT_EQ(parse(TestKit::NamesDatWriter::write(ten) + "Kilo"), ten);

	// A short file: the records it holds, part of the third, the rest empty.
	const std::string shortFile = TestKit::NamesDatWriter::write({ "Alpha", "Bravo", "Charlie" }).substr(0, 96 + 4);
	EXPECT_EQ(parse(shortFile), (std::vector<std::string> { "Alpha", "Bravo", "Char", "", "", "", "", "", "", "" }));
	EXPECT_EQ(parse(""), std::vector<std::string>(10));

	// Bytes after a NUL in a record are not part of its name.
	std::string afterNul = TestKit::NamesDatWriter::write({ "Alpha" });
	afterNul[10] = 'x';
	EXPECT_EQ(parse(afterNul)[0], "Alpha");
}

TEST_F(LoadSaveUiTest, ARelativeSavesPathIsReadFromTheBaseFolder)
{
	const std::string fullRecord(48, 'W');
	this->boot("saves", "saves/NAMES.DAT", TestKit::NamesDatWriter::write({ "First", fullRecord, "", "Fourth" }));
	const std::string log = this->openScreen();
	EXPECT_TRUE(log.empty()) << log;
	EXPECT_EQ(this->game().uiManager.getContext(this->game().uiManager.getTopMostActiveContext()).name, "LoadSave");
	EXPECT_EQ(LoadSaveUI::state.mode, LoadSaveMode::Load);
	EXPECT_EQ(this->getSlotTexts(), (std::vector<std::string> { "First", fullRecord, "", "Fourth", "", "", "", "", "", "" }));
	EXPECT_FALSE(this->isPopUpActive());

	// The rows' places: a button of 316 x 13 and a text box of the same centre.
	const UiManager &uiManager = this->game().uiManager;
	const Rect button = uiManager.getTransformGlobalRect(uiManager.getElementByName("LoadSaveEntryButton9"));
	EXPECT_EQ((std::vector<int> { button.x, button.y, button.width, button.height }), (std::vector<int> { 2, 128, 316, 13 }));
	const Rect textBox = uiManager.getTransformGlobalRect(uiManager.getElementByName("LoadSaveEntryTextBox9"));
	EXPECT_EQ((std::vector<int> { textBox.getCenter().x, textBox.getCenter().y }), (std::vector<int> { 160, 134 }));
	captureStderr([]() { LoadSaveUI::destroy(); });
}

namespace
{
	// The load screen drawn by the program's own renderer: four window pixels per classic pixel each way, in a window of
	// its letterbox's shape.
	class LoadSavePictureTest : public LoadSaveUiTest
	{
	protected:
		TestKit::FakeInputState input;

		LoadSavePictureTest() : LoadSaveUiTest(false)
		{
			this->otherOptions = "[Graphics]\nScreenWidth=1280\nScreenHeight=800\nLetterboxMode=0\n";
		}
	};
} // namespace

// The main menu's Load, clicked in the frame loop, shows the saves' names: each drawn in the middle of its row's button,
// centred on x 160 and on the row's middle line, whether short or long.
TEST_F(LoadSavePictureTest, EachNameIsDrawnInTheMiddleOfItsRow)
{
	const std::vector<std::string> names = { "Ayla", "A much longer name", "", "Fourth" };
	this->boot("saves", "saves/NAMES.DAT", TestKit::NamesDatWriter::write(names));
	Game &game = this->game();
	this->input.mousePosition = TestKit::getWindowPoint(game.window, Int2(316, 196)); // The cursor away from the rows.
	game.inputManager.setStateSource(this->input.makeSource());

	std::vector<std::string> faults;
	auto checkNames = [&]()
	{
		const UiManager &uiManager = game.uiManager;
		const Surface screenshot = game.renderer.getScreenshot();
		for (int slot = 0; slot < static_cast<int>(names.size()); slot++)
		{
			const std::string name = "LoadSaveEntryTextBox" + std::to_string(slot);
			const UiTextBox &textBox = uiManager.getTextBox(uiManager.getElementByName(name.c_str()));
			const Rect row =
			    uiManager.getTransformGlobalRect(uiManager.getElementByName(("LoadSaveEntryButton" + std::to_string(slot)).c_str()));
			const Rect drawn =
			    ScreenTestUtils::findClassicColorBounds(screenshot, game.window, textBox.textColor, row.y, row.y + row.height - 1);
			Rect expected;
			if (!names[slot].empty())
			{
				// The line's glyphs, its box centred on the row's centre.
				const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(textBox.fontDefIndex);
				const TextRenderTextureGenInfo size = TextRenderUtils::makeTextureGenInfo(names[slot], font, nullptr, 0);
				Buffer2D<uint32_t> line(size.width, size.height);
				line.fill(0);
				TextRenderUtils::drawTextLine(names[slot], font, 0, 0, textBox.textColor, nullptr, nullptr, Span2D<uint32_t>(line));
				const Rect glyphs = ScreenTestUtils::findColorBounds(Span2D<const uint32_t>(line), textBox.textColor);
				const Int2 center = row.getCenter();
				expected =
				    Rect(center.x - (size.width / 2) + glyphs.x, center.y - (size.height / 2) + glyphs.y, glyphs.width, glyphs.height);
			}

			if (drawn != expected)
			{
				faults.push_back("\"" + names[slot] + "\" in slot " + std::to_string(slot) + " is drawn at " +
				                 ScreenTestUtils::describeBounds(drawn) + " instead of " + ScreenTestUtils::describeBounds(expected));
			}
		}
	};

	const std::string log = captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(2, TestKit::FakeFrameClock().makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame == 1)
			                                  {
				                                  game.setNextContext(MainMenuUI::ContextName);
				                                  game.handleContextChanges();
				                                  const Int2 load = TestKit::getWindowPoint(game.window, Int2(240, 68));
				                                  TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, load);
				                                  TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, load);
				                                  return;
			                                  }

			                                  checkNames();
		                                  });
	    });

	EXPECT_EQ(faults, std::vector<std::string>());
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_EQ(LoadSaveUI::state.mode, LoadSaveMode::Load);
}

TEST_F(LoadSaveUiTest, AnAbsolutePathEndingInABackslashIsTakenAsItIs)
{
	// On this system the backslash is part of the folder's name.
	this->boot(this->booted.folders.getBasePath() + "games\\", "games\\NAMES.DAT", TestKit::NamesDatWriter::write({ "Slot zero" }));
	this->openScreen();
	EXPECT_EQ(this->getSlotTexts()[0], "Slot zero");
	captureStderr([]() { LoadSaveUI::destroy(); });
}

TEST_F(LoadSaveUiTest, WithoutNamesEverySlotIsEmptyAfterAWarning)
{
	this->boot("nosaves");
	const std::string log = this->openScreen();
	const std::string folder = this->booted.folders.getBasePath() + "nosaves/";
	EXPECT_NE(log.find("Warning: No NAMES.DAT found in \"" + folder + "\"."), std::string::npos) << log;
	EXPECT_EQ(this->getSlotTexts(), std::vector<std::string>(10));
	captureStderr([]() { LoadSaveUI::destroy(); });
}

TEST_F(LoadSaveUiTest, ASlotShowsItsPopUpUntilAClickOrBackAndBackLeavesForTheMainMenu)
{
	this->boot("saves");
	this->openScreen();
	UiManager &uiManager = this->game().uiManager;
	const int elementsBefore = uiManager.getElementCount();

	this->clickSlot(3);
	ASSERT_TRUE(this->isPopUpActive());
	EXPECT_EQ(uiManager.getContext(uiManager.getTopMostActiveContext()).name, "LoadSavePopUp");
	EXPECT_EQ(this->getText("LoadSavePopUpTextBox"), "Not implemented\n(save slot 3)");
	const Rect textRect = uiManager.getTransformGlobalRect(uiManager.getElementByName("LoadSavePopUpTextBox"));
	const Rect imageRect = uiManager.getTransformGlobalRect(uiManager.getElementByName("LoadSavePopUpImage"));
	EXPECT_EQ(imageRect.width, textRect.width + 10);
	EXPECT_EQ(imageRect.height, textRect.height + 10);
	EXPECT_GE(uiManager.getImageTextureID(uiManager.getElementByName("LoadSavePopUpImage")), 0);
	const Color color = uiManager.getTextBox(uiManager.getElementByName("LoadSavePopUpTextBox")).textColor;
	EXPECT_EQ((std::vector<int> { color.r, color.g, color.b, color.a }), (std::vector<int> { 150, 97, 0, 255 }));

	// A click anywhere hides it; the screen's own Back doesn't fire under it.
	const int backButton = uiManager.getElementByName("LoadSavePopUpBackButton");
	EXPECT_TRUE(uiManager.getButton(backButton).mouseButtonFlags.any(MouseButtonType::Right));
	uiManager.invokeButtonCallback(backButton, MouseButtonType::Right);
	EXPECT_FALSE(this->isPopUpActive());

	// The second pop-up replaces the first.
	this->clickSlot(5);
	EXPECT_TRUE(this->isPopUpActive());
	EXPECT_EQ(this->getText("LoadSavePopUpTextBox"), "Not implemented\n(save slot 5)");
	EXPECT_EQ(uiManager.getElementCount(), elementsBefore + 3);

	// Back with the pop-up open closes only the pop-up, through its own listener.
	TestKit::pushKeyPress(SDLK_ESCAPE);
	captureStderr(
	    [&]() { this->game().inputManager.update(this->game(), 1.0 / 60.0, uiManager, [&]() { this->game().handleContextChanges(); }); });
	EXPECT_FALSE(this->isPopUpActive());
	EXPECT_TRUE(this->game().getNextContextName().empty());

	LoadSaveUI::onBackInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_TRUE(this->game().getNextContextName().empty());
	LoadSaveUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->game().getNextContextName(), "MainMenu");
	captureStderr([&]() { this->game().handleContextChanges(); });
	EXPECT_EQ(LoadSaveUI::state.contextInstID, -1);
	EXPECT_EQ(LoadSaveUI::state.popUpContextInstID, -1);
	EXPECT_EQ(uiManager.getContextByName("LoadSavePopUp"), -1);
}
