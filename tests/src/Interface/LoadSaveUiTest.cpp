#include <cstddef>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/LoadSaveUiMVC.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/MainMenuUiState.h"
#include "kit/BootedGame.h"
#include "kit/GameRig.h"
#include "kit/NamesDatWriter.h"
#include "kit/TestPatterns.h"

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
					                                this->booted.folders.writeChangesFile("[Misc]\nDovraSavesPath=" + savesPath + "\n");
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

	// The rows' places: a button of 316 x 13 centred on each text box's top-left corner.
	const UiManager &uiManager = this->game().uiManager;
	const Rect button = uiManager.getTransformGlobalRect(uiManager.getElementByName("LoadSaveEntryButton9"));
	EXPECT_EQ((std::vector<int> { button.x, button.y, button.width, button.height }), (std::vector<int> { 2, 128, 316, 13 }));
	const Rect textBox = uiManager.getTransformGlobalRect(uiManager.getElementByName("LoadSaveEntryTextBox9"));
	EXPECT_EQ((std::vector<int> { textBox.x, textBox.y }), (std::vector<int> { 160, 134 }));
	captureStderr([]() { LoadSaveUI::destroy(); });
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
