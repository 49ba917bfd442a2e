#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "SDL_events.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/OptionsUiMVC.h"
#include "Interface/OptionsUiOption.h"
#include "Interface/OptionsUiState.h"
#include "kit/BootedGame.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/TestPatterns.h"

#include "ScreenTestUtils.h"

#include "utilities/File.h"

namespace
{
	using TestKit::captureStderr;

	constexpr int WINDOW_MODE_LINE = 0;
	constexpr int FPS_LIMIT_LINE = 2;
	constexpr int RESOLUTION_SCALE_LINE = 3;
	constexpr int VERTICAL_FOV_LINE = 4;
	constexpr int MODERN_INTERFACE_LINE = 7;
	constexpr int INVERT_VERTICAL_AXIS_LINE = 2;

	// A started game whose input manager reads a fake mouse, with the options screen opened as the pause menu
	// opens it.
	class OptionsUiStateTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		TestKit::FakeInputState input;

		void SetUp() override
		{
			ScreenTestUtils::ScreenTest::SetUp();
			this->game().inputManager.setStateSource(this->input.makeSource());
		}

		void TearDown() override
		{
			if ((this->booted.game != nullptr) && (OptionsUI::state.contextInstID >= 0))
			{
				captureStderr([]() { OptionsUI::destroy(); });
			}
		}

		std::string open() { return this->openContext(OptionsUI::ContextName); }

		void close()
		{
			captureStderr([]() { OptionsUI::destroy(); });
		}

		UiManager &ui() { return this->game().uiManager; }
		int getListBoxID() { return this->ui().getElementByName("OptionsListBox"); }
		const UiListBox &getListBox() { return this->ui().getListBox(this->getListBoxID()); }
		std::string getLine(int index) { return this->getListBox().items.at(index).texts.at(0); }
		double getScrollOffset() { return this->getListBox().scrollPixelOffset; }
		std::string getDescription() { return this->ui().getTextBoxText(this->ui().getElementByName("OptionsDescriptionTextBox")); }
		int getHighlightID() { return this->ui().getElementByName("OptionsHighlightImage"); }
		bool isHighlightShown() { return this->ui().getElement(this->getHighlightID()).active; }
		Int2 getHighlightPosition() { return this->ui().getElementTransform(this->getHighlightID()).position; }

		// The middle of a line, in the classic screen.
		Int2 getLinePoint(int index)
		{
			const Rect rect = this->ui().getListBoxItemGlobalRect(this->getListBoxID(), index);
			return Int2(rect.x + (rect.width / 2), rect.y + (rect.height / 2));
		}

		Int2 getLinePosition(int index)
		{
			const Rect rect = this->ui().getListBoxItemGlobalRect(this->getListBoxID(), index);
			return Int2(rect.x, rect.y);
		}

		// One input stage with the mouse at the classic point and the events pushed before; the log of it. A
		// requested switch is left pending: the pause menu it names isn't built.
		std::string updateInputAt(const Int2 &classic)
		{
			this->input.mousePosition = ScreenTestUtils::getWindowPoint(this->game().window, classic);
			return captureStderr(
			    [&]()
			    {
				    Game &game = this->game();
				    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, []() {});
			    });
		}

		void moveMouseTo(const Int2 &classic)
		{
			TestKit::pushEvent(SDL_Event { SDL_MOUSEMOTION });
			this->updateInputAt(classic);
		}

		// A burst of clicks on one point, all in one input stage.
		void clickAt(const Int2 &classic, uint8_t button, int count)
		{
			const Int2 point = ScreenTestUtils::getWindowPoint(this->game().window, classic);
			for (int i = 0; i < count; i++)
			{
				TestKit::pushMouseButtonEvent(button, true, point);
				TestKit::pushMouseButtonEvent(button, false, point);
			}

			this->updateInputAt(classic);
		}

		void clickAt(const Int2 &classic, uint8_t button) { this->clickAt(classic, button, 1); }

		void clickButton(const char *name) { this->ui().invokeButtonCallback(this->ui().getElementByName(name), MouseButtonType::Left); }

		// The renderer's rebuilds of its render targets for the window's size since the calls were last cleared.
		int getResizeCount()
		{
			const std::vector<std::string> &calls = this->booted.backend->getCalls();
			return static_cast<int>(
			    std::count_if(calls.begin(), calls.end(), [](const std::string &call) { return call.rfind("resize ", 0) == 0; }));
		}
	};
	// The player's options file of their own: a comment, and a value of theirs with a comment after it.
	class OptionsUiFileTest : public OptionsUiStateTest
	{
	protected:
		static constexpr char WRITTEN[] = "# Mine\n[Graphics]\nTargetFPS=90 # smooth enough\n";

		void beforeInit() override { this->booted.folders.writeChangesFile(WRITTEN); }

		// In the frame loop: the options screen opens in the first frame, the second frame's input holds every click
		// (line, button), the third shows the lines and ends the loop. The log of the run.
		std::string runClicks(const std::vector<std::pair<int, uint8_t>> &clicks, std::vector<std::string> &shownLines)
		{
			TestKit::FakeFrameClock clock;
			Game &game = this->game();
			return captureStderr(
			    [&]()
			    {
				    this->booted.runFramesAtInput(
				        3, clock.makeHost(),
				        [&](int frame)
				        {
					        if (frame == 1)
					        {
						        game.setNextContext(OptionsUI::ContextName);
						        game.handleContextChanges();
					        }
					        else if (frame == 2)
					        {
						        for (const auto &[line, button] : clicks)
						        {
							        const Int2 point = ScreenTestUtils::getWindowPoint(game.window, this->getLinePoint(line));
							        TestKit::pushMouseButtonEvent(button, true, point);
							        TestKit::pushMouseButtonEvent(button, false, point);
						        }
					        }
					        else
					        {
						        for (const int line : { FPS_LIMIT_LINE, RESOLUTION_SCALE_LINE, VERTICAL_FOV_LINE })
						        {
							        shownLines.push_back(this->getLine(line));
						        }
					        }
				        });
			    });
		}
	};

	// File identity: a file written anew (a save renames a new file over it) is another file.
	ino_t getFileNumber(const std::string &path)
	{
		struct stat status
		{
		};
		return (stat(path.c_str(), &status) == 0) ? status.st_ino : 0;
	}

	// In one frame: the FPS limit up and down again (a value the file holds), the resolution scale down and up again
	// (a default the file doesn't hold, in steps that are no exact binary fractions) and the field of view down and up
	// again.
	const std::vector<std::pair<int, uint8_t>> SWITCHED_BACK = {
		{ FPS_LIMIT_LINE, SDL_BUTTON_LEFT },        { FPS_LIMIT_LINE, SDL_BUTTON_RIGHT },    { RESOLUTION_SCALE_LINE, SDL_BUTTON_RIGHT },
		{ RESOLUTION_SCALE_LINE, SDL_BUTTON_LEFT }, { VERTICAL_FOV_LINE, SDL_BUTTON_RIGHT }, { VERTICAL_FOV_LINE, SDL_BUTTON_LEFT }
	};
} // namespace

// Options switched and switched back on the options screen, several clicks in one frame, leave the player's file as
// they wrote it: the program's end doesn't even write it again.
TEST_F(OptionsUiFileTest, OptionsSwitchedAndSwitchedBackLeaveTheOptionsFileAsWritten)
{
	const std::string changesPath = this->booted.folders.getChangesFilePath();
	const ino_t fileNumber = getFileNumber(changesPath);
	ASSERT_NE(fileNumber, 0u);

	std::vector<std::string> shownLines;
	const std::string log = this->runClicks(SWITCHED_BACK, shownLines);
	EXPECT_EQ(shownLines, (std::vector<std::string> { "FPS Limit: 90", "Resolution Scale: 1.00", "Vertical FOV: 60.0" })) << log;
	EXPECT_EQ(log.find("Saved settings"), std::string::npos) << log;
	EXPECT_EQ(File::readAllText(changesPath.c_str()), WRITTEN);
	EXPECT_EQ(getFileNumber(changesPath), fileNumber);
}

// With a change that stays, the file is saved with it alone: the options switched back gain no line.
TEST_F(OptionsUiFileTest, AChangeThatStaysIsSavedWithoutTheOptionsSwitchedBack)
{
	std::vector<std::pair<int, uint8_t>> clicks = SWITCHED_BACK;
	clicks.push_back({ FPS_LIMIT_LINE, SDL_BUTTON_LEFT });
	std::vector<std::string> shownLines;
	const std::string log = this->runClicks(clicks, shownLines);
	EXPECT_EQ(shownLines, (std::vector<std::string> { "FPS Limit: 95", "Resolution Scale: 1.00", "Vertical FOV: 60.0" })) << log;
	const std::string changesPath = this->booted.folders.getChangesFilePath();
	EXPECT_NE(log.find("] Saved settings in \"" + changesPath + "\".\n"), std::string::npos) << log;
	EXPECT_EQ(File::readAllText(changesPath.c_str()),
	          "# The engine saves options here that differ from the defaults.\n\n[Graphics]\nTargetFPS=95\n\n");
}

TEST_F(OptionsUiStateTest, OpensOnTheGraphicsTabOverItsOwnTexturesAndFreesThemOnClose)
{
	const std::string log = this->open();
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(this->getTopMostContextName(), "Options");
	EXPECT_TRUE(this->isCursorShown());
	EXPECT_EQ(this->ui().getImageTextureID(this->game().cursorImageElementID), this->game().defaultCursorTextureID);

	// Every Graphics option, one line each, as the store holds it.
	ASSERT_EQ(this->getListBox().items.size(), 11u);
	EXPECT_EQ(this->getLine(WINDOW_MODE_LINE), "Window Mode: Window");
	EXPECT_EQ(this->getLine(3), "Resolution Scale: 1.00");
	EXPECT_EQ(this->getLine(10), "Dithering: None");

	// The background, one texel stretched over the classic screen, and the highlight bar, hidden, above it.
	struct ImageCase
	{
		const char *name;
		Color color;
		Int2 textureDims, size;
		int drawOrder;
		bool active;
	};

	const ImageCase images[] = { { "OptionsBackgroundImage", Color(60, 60, 68, 255), Int2(1, 1), Int2(320, 200), 0, true },
		                         { "OptionsHighlightImage", Color(80, 80, 88, 255), Int2(240, 9), Int2(240, 9), 1, false } };
	for (const ImageCase &image : images)
	{
		SCOPED_TRACE(image.name);
		const int elementID = this->ui().getElementByName(image.name);
		ASSERT_GE(elementID, 0);
		const auto *texture = this->booted.backend->tryGetUiTexture(this->ui().getImageTextureID(elementID));
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(Int2(texture->width, texture->height), image.textureDims);
		ASSERT_EQ(texture->bytesPerTexel, 4);
		for (size_t i = 0; i < texture->texels.size(); i += 4)
		{
			uint32_t bits = 0;
			std::memcpy(&bits, texture->texels.data() + i, 4);
			ASSERT_EQ(Color::fromBits(bits), image.color) << i;
		}

		EXPECT_EQ(this->ui().getElementTransform(elementID).size, image.size);
		EXPECT_EQ(this->ui().getElement(elementID).drawOrder, image.drawOrder);
		EXPECT_EQ(this->ui().getElement(elementID).active, image.active);
	}

	const int backgroundTextureID = OptionsUI::state.backgroundTextureID;
	const int highlightTextureID = OptionsUI::state.highlightTextureID;
	this->close();
	EXPECT_EQ(this->booted.backend->tryGetUiTexture(backgroundTextureID), nullptr);
	EXPECT_EQ(this->booted.backend->tryGetUiTexture(highlightTextureID), nullptr);
	EXPECT_EQ(OptionsUI::state.contextInstID, -1);
	EXPECT_EQ(OptionsUI::state.backgroundTextureID, -1);
	EXPECT_EQ(OptionsUI::state.highlightTextureID, -1);
	EXPECT_EQ(OptionsUI::state.tab, -1);
}

// The shown tab's button leaves the list as it is; another tab refills it and scrolls one step up, not to the top.
TEST_F(OptionsUiStateTest, TabButtonsRefillTheListAndScrollOneStepUp)
{
	this->open();
	this->clickButton("ScrollDownButton");
	const double step = this->getScrollOffset();
	ASSERT_GT(step, 0.0);
	this->clickButton("ScrollDownButton");
	ASSERT_EQ(this->getScrollOffset(), 2.0 * step);

	this->ui().setListBoxItemText(this->getListBoxID(), 0, "marker");
	this->clickButton("GraphicsButton");
	EXPECT_EQ(this->getLine(0), "marker");
	EXPECT_EQ(this->getScrollOffset(), 2.0 * step);

	this->clickButton("AudioButton");
	EXPECT_EQ(this->getScrollOffset(), step);
	EXPECT_EQ(OptionsUI::state.tab, static_cast<int>(OptionsUiModel::Tab::Audio));
	std::vector<std::string> lines;
	for (const UiListBoxItem &item : this->getListBox().items)
	{
		lines.push_back(item.texts.at(0));
	}

	EXPECT_EQ(lines, (std::vector<std::string> { "Sound Channels: 32", "Sound Resampling: Default", "Is 3D Audio: true" }));

	const char *tabButtons[] = { "InputButton", "MiscButton", "DevButton" };
	const size_t tabSizes[] = { 4, 5, 4 };
	for (int i = 0; i < 3; i++)
	{
		this->clickButton(tabButtons[i]);
		EXPECT_EQ(this->getListBox().items.size(), tabSizes[i]) << tabButtons[i];
	}

	EXPECT_EQ(this->getLine(0), "Ghost Mode: false");
}

TEST_F(OptionsUiStateTest, ClicksOnALineStepItsValueAndRewriteIt)
{
	this->game().options.setGraphics_TargetFPS(1000);
	this->open();

	// At its maximum the line keeps 1000, and the click still stores it.
	this->game().options.setGraphics_TargetFPS(500);
	this->clickAt(this->getLinePoint(FPS_LIMIT_LINE), SDL_BUTTON_LEFT);
	EXPECT_EQ(this->getLine(FPS_LIMIT_LINE), "FPS Limit: 1000");
	EXPECT_EQ(this->game().options.getGraphics_TargetFPS(), 1000);
	this->clickAt(this->getLinePoint(FPS_LIMIT_LINE), SDL_BUTTON_RIGHT);
	EXPECT_EQ(this->getLine(FPS_LIMIT_LINE), "FPS Limit: 995");
	EXPECT_EQ(this->game().options.getGraphics_TargetFPS(), 995);

	// A bool flips on the right button as on the left.
	this->clickButton("InputButton");
	ASSERT_EQ(this->getLine(INVERT_VERTICAL_AXIS_LINE), "Invert Vertical Axis: false");
	this->clickAt(this->getLinePoint(INVERT_VERTICAL_AXIS_LINE), SDL_BUTTON_RIGHT);
	EXPECT_EQ(this->getLine(INVERT_VERTICAL_AXIS_LINE), "Invert Vertical Axis: true");
	EXPECT_TRUE(this->game().options.getInput_InvertVerticalAxis());
	this->clickAt(this->getLinePoint(INVERT_VERTICAL_AXIS_LINE), SDL_BUTTON_LEFT);
	EXPECT_EQ(this->getLine(INVERT_VERTICAL_AXIS_LINE), "Invert Vertical Axis: false");
}

// Clicks that leave Resolution Scale at a bound rebuild no render target, however many come at once; a click that
// changes it or Modern Interface rebuilds them once.
TEST_F(OptionsUiStateTest, OnlyAChangedScaleOrInterfaceRebuildsTheRenderTargets)
{
	struct BoundCase
	{
		double scale;
		uint8_t button;
		const char *shown;
	};

	const BoundCase bounds[] = { { 1.0, SDL_BUTTON_LEFT, "Resolution Scale: 1.00" }, { 0.1, SDL_BUTTON_RIGHT, "Resolution Scale: 0.10" } };
	for (const BoundCase &bound : bounds)
	{
		SCOPED_TRACE(bound.shown);
		this->game().options.setGraphics_ResolutionScale(bound.scale);
		this->open();
		this->booted.backend->clearCalls();
		this->clickAt(this->getLinePoint(RESOLUTION_SCALE_LINE), bound.button, 50);
		EXPECT_EQ(this->getLine(RESOLUTION_SCALE_LINE), bound.shown);
		EXPECT_EQ(this->getResizeCount(), 0);

		const uint8_t inward = (bound.button == SDL_BUTTON_LEFT) ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
		this->clickAt(this->getLinePoint(RESOLUTION_SCALE_LINE), inward);
		EXPECT_NE(this->getLine(RESOLUTION_SCALE_LINE), bound.shown);
		EXPECT_EQ(this->getResizeCount(), 1);
		this->close();
	}

	// Each click flips Modern Interface, below the list's first lines; the setter handed the value it holds changes
	// nothing.
	this->open();
	const Rect listRect = this->ui().getTransformGlobalRect(this->getListBoxID());
	for (int i = 0; (i < MODERN_INTERFACE_LINE) && !listRect.contains(this->getLinePoint(MODERN_INTERFACE_LINE)); i++)
	{
		this->clickButton("ScrollDownButton");
	}

	ASSERT_TRUE(listRect.contains(this->getLinePoint(MODERN_INTERFACE_LINE)));
	this->booted.backend->clearCalls();
	const bool modern = this->game().options.getGraphics_ModernInterface();
	this->clickAt(this->getLinePoint(MODERN_INTERFACE_LINE), SDL_BUTTON_LEFT);
	EXPECT_NE(this->game().options.getGraphics_ModernInterface(), modern);
	EXPECT_EQ(this->getResizeCount(), 1);
	this->clickAt(this->getLinePoint(MODERN_INTERFACE_LINE), SDL_BUTTON_RIGHT);
	EXPECT_EQ(this->game().options.getGraphics_ModernInterface(), modern);
	EXPECT_EQ(this->getResizeCount(), 2);
	auto &modernOption = static_cast<OptionsUiModel::BoolOption &>(*OptionsUI::state.graphicsOptions[MODERN_INTERFACE_LINE]);
	modernOption.setter(modern);
	EXPECT_EQ(this->getResizeCount(), 2);
}

// The line under the mouse is described and highlighted; a line without a description empties the box, and
// leaving the list hides the highlight and empties it too.
TEST_F(OptionsUiStateTest, HoveringDescribesAndHighlightsTheLineUnderTheMouse)
{
	this->open();
	this->moveMouseTo(this->getLinePoint(WINDOW_MODE_LINE));
	EXPECT_EQ(OptionsUI::state.hoveredIndex, WINDOW_MODE_LINE);
	EXPECT_EQ(this->getDescription(), OptionsUI::state.graphicsOptions[WINDOW_MODE_LINE]->description);
	EXPECT_FALSE(this->getDescription().empty());
	EXPECT_TRUE(this->isHighlightShown());
	EXPECT_EQ(this->getHighlightPosition(), this->getLinePosition(WINDOW_MODE_LINE));

	this->moveMouseTo(this->getLinePoint(FPS_LIMIT_LINE));
	EXPECT_EQ(this->getDescription(), "");
	EXPECT_TRUE(this->isHighlightShown());
	EXPECT_EQ(this->getHighlightPosition(), this->getLinePosition(FPS_LIMIT_LINE));

	this->moveMouseTo(Int2(4, 196));
	EXPECT_EQ(OptionsUI::state.hoveredIndex, -1);
	EXPECT_EQ(this->getDescription(), "");
	EXPECT_FALSE(this->isHighlightShown());

	// Another tab under a mouse resting on a line: the next motion describes the new tab's line there.
	this->moveMouseTo(this->getLinePoint(WINDOW_MODE_LINE));
	OptionsUI::onTabButtonSelected(OptionsUiModel::Tab::Audio);
	EXPECT_EQ(this->getDescription(), OptionsUI::state.graphicsOptions[WINDOW_MODE_LINE]->description);
	this->moveMouseTo(this->getLinePoint(0));
	EXPECT_EQ(this->getDescription(), OptionsUI::state.audioOptions[0]->description);
	EXPECT_TRUE(this->isHighlightShown());
}

// The wheel moves the list under a still mouse: the description and highlight follow the line now under it.
// A scroll button moves only the highlight, in the frame update.
TEST_F(OptionsUiStateTest, TheWheelUnderAStillMouseMovesDescriptionAndHighlight)
{
	this->open();
	const Int2 point = this->getLinePoint(1);
	this->moveMouseTo(point);
	ASSERT_EQ(OptionsUI::state.hoveredIndex, 1);

	TestKit::pushMouseWheelEvent(-1);
	this->updateInputAt(point);
	EXPECT_EQ(OptionsUI::state.hoveredIndex, 2);
	EXPECT_EQ(this->getDescription(), "");
	EXPECT_EQ(this->getHighlightPosition(), this->getLinePosition(2));

	TestKit::pushMouseWheelEvent(1);
	this->updateInputAt(point);
	EXPECT_EQ(OptionsUI::state.hoveredIndex, 1);
	EXPECT_EQ(this->getDescription(), OptionsUI::state.graphicsOptions[1]->description);

	this->clickButton("ScrollDownButton");
	EXPECT_EQ(OptionsUI::state.hoveredIndex, 1);
	OptionsUI::update(1.0 / 60.0);
	EXPECT_EQ(this->getHighlightPosition(), this->getLinePosition(2));
	EXPECT_EQ(OptionsUI::state.hoveredIndex, 1);
}

// Each opening starts from the store: a value changed elsewhere meanwhile shows.
TEST_F(OptionsUiStateTest, ReopeningShowsValuesChangedMeanwhile)
{
	this->game().options.setMisc_ShowCompass(false);
	this->open();
	this->clickButton("MiscButton");
	EXPECT_EQ(this->getLine(0), "Show Compass: false");
	this->close();

	this->game().options.setMisc_ShowCompass(true);
	this->open();
	EXPECT_EQ(OptionsUI::state.tab, static_cast<int>(OptionsUiModel::Tab::Graphics));
	EXPECT_EQ(this->getScrollOffset(), 0.0);
	this->clickButton("MiscButton");
	EXPECT_EQ(this->getLine(0), "Show Compass: true");
}

TEST_F(OptionsUiStateTest, BackReturnsToThePauseMenu)
{
	this->open();
	OptionsUI::onBackInputAction(InputActionCallbackValues(&this->game(), false, true, true));
	EXPECT_EQ(this->game().getNextContextName(), "");
	OptionsUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->game().getNextContextName(), "PauseMenu");

	this->game().setNextContext("");
	this->clickButton("BackButton");
	EXPECT_EQ(this->game().getNextContextName(), "PauseMenu");

	// Escape reaches the same callback through the layout's listener.
	this->game().setNextContext("");
	TestKit::pushKeyPress(SDLK_ESCAPE);
	this->updateInputAt(Int2(0, 0));
	EXPECT_EQ(this->game().getNextContextName(), "PauseMenu");
}
