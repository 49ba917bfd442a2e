#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SDL_keyboard.h"
#include "SDL_mouse.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/WorldMapUiState.h"
#include "Time/DovraDateUtils.h"
#include "UI/FontLibrary.h"
#include "UI/TextRenderUtils.h"
#include "UI/UiTextBox.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/WindowPoint.h"
#include "kit/WorldMapTravel.h"

#include "ScreenTestUtils.h"

#include "utilities/Buffer2D.h"
#include "utilities/Span2D.h"
#include "utilities/String.h"

namespace
{
	using ProvinceMapUiView::HighlightType;
	using ProvinceMapUiView::IconKind;
	using TestKit::captureStderr;
	using TestKit::ProvinceMapPlaces::getLocationPoint;

	constexpr int TOWN_ID = 8;
	constexpr int VILLAGE_ID = 16;
	constexpr int STAFF_DUNGEON_ID = 32;
	constexpr int QUEST_DUNGEON_ID = 33;
	constexpr int DUNGEON_ID = 40;

	// The province map over the kit's province grid, opened directly in a new game whose player stands at
	// city-state 0 of province 0.
	class ProvinceMapUiTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		TestKit::FakeInputState input;

		explicit ProvinceMapUiTest(bool recordingBackend = true) : ScreenTestUtils::ScreenTest(recordingBackend) {}

		void beforeBoot() override { TestKit::ProvinceMapPlaces::add(this->booted.folders.installation); }

		void TearDown() override
		{
			if (ProvinceMapUI::state.contextInstID >= 0)
			{
				captureStderr([]() { ProvinceMapUI::destroy(); });
			}

			WorldMapUI::state.fastTravelRequested = false;
		}

		// A new game; only the given locations of the shown province are visible.
		void startGame(int provinceID, const std::vector<int> &visibleIDs)
		{
			Game &game = this->game();
			game.inputManager.setStateSource(this->input.makeSource());
			game.gameState.init(game.dovraRandom);
			game.gameState.setCurrentLocation(0, 0);
			ProvinceInstance &provinceInst = game.gameState.getWorldMapInstance().getProvinceInstance(provinceID);
			for (int i = 0; i < provinceInst.getLocationCount(); i++)
			{
				provinceInst.getLocationInstance(i).setVisible(std::find(visibleIDs.begin(), visibleIDs.end(), i) != visibleIDs.end());
			}

			ProvinceMapUI::state.provinceID = provinceID;
		}

		std::string open(int provinceID, const std::vector<int> &visibleIDs)
		{
			this->startGame(provinceID, visibleIDs);
			return this->openContext(ProvinceMapUI::ContextName);
		}

		// Puts the mouse over a point of the classic screen.
		void moveMouse(const Int2 &classicPoint)
		{
			this->input.mousePosition = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
		}

		// A left click at a point of the classic screen through the input manager's frame; the mouse has moved
		// on to the other point by the time the frame polls the click (a move after the click, or a slow frame).
		void clickThenMove(const Int2 &clickPoint, const Int2 &mousePoint)
		{
			Game &game = this->game();
			const Int2 windowClickPoint = ScreenTestUtils::getWindowPoint(game.window, clickPoint);
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, windowClickPoint);
			TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, windowClickPoint);
			this->moveMouse(mousePoint);
			this->input.pushMotionTo(ScreenTestUtils::getWindowPoint(game.window, mousePoint));
			game.inputManager.update(game, 1.0 / 60.0, game.uiManager, []() {});
		}

		void click(const Int2 &classicPoint) { this->clickThenMove(classicPoint, classicPoint); }

		bool isContextActive(int contextID) { return this->game().uiManager.getContext(contextID).active; }

		bool isElementActive(const std::string &name)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getElement(uiManager.getElementByName(name.c_str())).active;
		}

		std::string getText(const char *name)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(name));
		}

		std::string getElementName(const char *format, int provinceID, int locationID)
		{
			const LocationDefinition &locationDef = ProvinceLibrary::getInstance().getDefinition(provinceID).getLocationDef(locationID);
			return String::format(format, locationDef.getName().c_str(), locationDef.getScreenX(), locationDef.getScreenY());
		}

		std::string getHighlightName(int locationID)
		{
			return this->getElementName(ProvinceMapUI::LocationHighlightImageNameFormat, ProvinceMapUI::state.provinceID, locationID);
		}

		int getElementTexture(const std::string &name) { return this->getImageTexture(name.c_str()); }

		// A texel of a UI texture as the backend holds it.
		Color getTexel(int textureID, int x, int y)
		{
			const TestKit::RecordingRenderBackend::TextureRecord *record = this->booted.backend->tryGetUiTexture(textureID);
			EXPECT_NE(record, nullptr);
			const std::byte *texel = record->texels.data() + (((y * record->width) + x) * 4);
			return Color(std::to_integer<uint8_t>(texel[0]), std::to_integer<uint8_t>(texel[1]), std::to_integer<uint8_t>(texel[2]),
			             std::to_integer<uint8_t>(texel[3]));
		}

		Int2 getTextureSize(int textureID)
		{
			const TestKit::RecordingRenderBackend::TextureRecord *record = this->booted.backend->tryGetUiTexture(textureID);
			return (record != nullptr) ? Int2(record->width, record->height) : Int2(-1, -1);
		}

		// The province pictures' shared palette.
		Color getPaletteColor(int index)
		{
			TextureManager &textureManager = this->game().textureManager;
			const std::optional<TextureIdSequence<int>> ids = textureManager.tryGetPaletteIDs("PROV0.IMG");
			return textureManager.getPalette(ids->getID(0))[index];
		}

		bool isWorldMapInputActive()
		{
			for (const InputActionMap &map : this->game().inputManager.getInputActionMaps())
			{
				if (map.name == "WorldMap")
				{
					return map.active;
				}
			}

			return false;
		}

		void update(double dt)
		{
			captureStderr([&]() { ProvinceMapUI::update(dt); });
		}
	};
} // namespace

TEST_F(ProvinceMapUiTest, OpeningShowsThePictureAnIconPerVisibleLocationAndThePlayersOutline)
{
	const int texturesBefore = this->getUiTextureCount();
	const std::string log = this->open(0, { 0, TOWN_ID, VILLAGE_ID, STAFF_DUNGEON_ID, QUEST_DUNGEON_ID, DUNGEON_ID });
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(this->getTopMostContextName(), "ProvinceMap");
	EXPECT_TRUE(this->isWorldMapInputActive());

	// The background, the search parchment and five triplets of icons: 17 textures (the pop-up picture and the
	// parchment patterns are the UI manager's).
	const ProvinceMapUiState &state = ProvinceMapUI::state;
	EXPECT_EQ(this->getTexel(this->getImageTexture("ProvinceMapBackgroundImage"), 100, 100), this->getPaletteColor(10));
	EXPECT_EQ(this->getTextureSize(state.searchParchmentTextureID), Int2(280, 40));

	struct IconCase
	{
		int locationID;
		IconKind kind;
		Int2 size;
	};

	const IconCase cases[] = { { 0, IconKind::CityState, Int2(16, 11) },
		                       { TOWN_ID, IconKind::Town, Int2(9, 10) },
		                       { VILLAGE_ID, IconKind::Village, Int2(8, 8) },
		                       { DUNGEON_ID, IconKind::Dungeon, Int2(14, 8) },
		                       { QUEST_DUNGEON_ID, IconKind::Dungeon, Int2(14, 8) },
		                       { STAFF_DUNGEON_ID, IconKind::StaffDungeon, Int2(9, 9) } };
	this->update(0.0);
	for (const IconCase &iconCase : cases)
	{
		SCOPED_TRACE(iconCase.locationID);
		const int kind = static_cast<int>(iconCase.kind);
		const std::string iconName = this->getElementName(ProvinceMapUI::LocationIconImageNameFormat, 0, iconCase.locationID);
		EXPECT_EQ(this->getElementTexture(iconName), state.iconTextureIDs[kind][0]);
		EXPECT_EQ(this->getTextureSize(state.iconTextureIDs[kind][0]), iconCase.size);

		// The player's own outline shows; the destination outlines wait for a journey.
		const bool isPlayer = iconCase.locationID == 0;
		const std::string highlightName = this->getHighlightName(iconCase.locationID);
		EXPECT_EQ(this->getElementTexture(highlightName), state.iconTextureIDs[kind][isPlayer ? 1 : 2]);
		EXPECT_EQ(this->isElementActive(highlightName), isPlayer);
		const Rect rect = this->game().uiManager.getTransformGlobalRect(this->game().uiManager.getElementByName(iconName.c_str()));
		const Int2 point = getLocationPoint(iconCase.locationID);
		EXPECT_EQ(Int2(rect.x + (rect.width / 2), rect.y + (rect.height / 2)), point);
	}

	EXPECT_EQ(this->game().uiManager.getElementByName(this->getHighlightName(1).c_str()), -1);

	// The screen's 17, the four text and list boxes' own and the pop-up picture the UI manager keeps.
	EXPECT_EQ(this->getUiTextureCount(), texturesBefore + 17 + 4 + 1);

	// The staff dungeon icon is image 0 of the icons, its index-220 frame recoloured only in the outlines.
	const int staff = static_cast<int>(IconKind::StaffDungeon);
	const Color staffColors[] = { this->getPaletteColor(220), this->getPaletteColor(194), this->getPaletteColor(223) };
	for (int highlight = 0; highlight < 3; highlight++)
	{
		EXPECT_EQ(this->getTexel(state.iconTextureIDs[staff][highlight], 0, 0), staffColors[highlight]) << highlight;
		EXPECT_EQ(this->getTexel(state.iconTextureIDs[staff][highlight], 8, 3), staffColors[highlight]) << highlight;
		EXPECT_EQ(this->getTexel(state.iconTextureIDs[staff][highlight], 4, 4), this->getPaletteColor(30)) << highlight;
	}

	// An outline's frame over a transparent middle.
	const int town = static_cast<int>(IconKind::Town);
	EXPECT_EQ(this->getTexel(state.iconTextureIDs[town][1], 0, 3), this->getPaletteColor(TestKit::ProvinceMapPlaces::OUTLINE_INDEX));
	EXPECT_EQ(this->getTexel(state.iconTextureIDs[town][2], 0, 3),
	          this->getPaletteColor(TestKit::ProvinceMapPlaces::BLINKING_OUTLINE_INDEX));
	EXPECT_EQ(this->getTexel(state.iconTextureIDs[town][2], 3, 3).a, 0);
	EXPECT_EQ(this->getTextureSize(state.iconTextureIDs[town][2]), Int2(11, 12));

	captureStderr([]() { ProvinceMapUI::destroy(); });
	EXPECT_EQ(this->getUiTextureCount(), texturesBefore + 1);
	EXPECT_EQ(state.contextInstID, -1);
	EXPECT_EQ(state.iconTextureIDs[staff][2], -1);
	for (const char *name : { "ProvinceMap", "ProvinceMapTextPopUp", "ProvinceMapSearchInputPopUp", "ProvinceMapSearchResultsPopUp",
	                          "ProvinceMapDiseaseWarningPopUp" })
	{
		EXPECT_EQ(this->game().uiManager.getContextByName(name), -1) << name;
	}

	EXPECT_FALSE(this->isWorldMapInputActive());
}

TEST_F(ProvinceMapUiTest, TheCentreProvincesStaffDungeonShowsTheDungeonIcon)
{
	this->open(8, { 0, STAFF_DUNGEON_ID });
	const ProvinceMapUiState &state = ProvinceMapUI::state;
	const int dungeon = static_cast<int>(IconKind::Dungeon);
	EXPECT_EQ(state.iconTextureIDs[static_cast<int>(IconKind::StaffDungeon)][0], -1);
	EXPECT_EQ(this->getElementTexture(this->getElementName(ProvinceMapUI::LocationIconImageNameFormat, 8, STAFF_DUNGEON_ID)),
	          state.iconTextureIDs[dungeon][0]);
	EXPECT_EQ(this->getElementTexture(this->getHighlightName(STAFF_DUNGEON_ID)), state.iconTextureIDs[dungeon][2]);
}

TEST_F(ProvinceMapUiTest, TheNearestLocationIsHoveredAndItsNameStaysOnTheScreen)
{
	// Locations 0 and 1 lie 6 pixels apart on a row.
	this->moveMouse(Int2(3, 12));
	this->open(0, { 0, 1, TOWN_ID, 47 });
	EXPECT_EQ(ProvinceMapUI::state.hoveredLocationID, 0); // Equally near both: the lower index.
	EXPECT_EQ(this->getText(ProvinceMapUI::LocationTextBoxName), ProvinceMapUiModel::getLocationName(this->game(), 0, 0));
	ProvinceMapUI::updateHoveredLocationID(Int2(4, 12));
	EXPECT_EQ(ProvinceMapUI::state.hoveredLocationID, 1);

	int fontIndex = -1;
	ASSERT_TRUE(Singleton<FontLibrary>::getInstance().tryGetDefinitionIndex("DOVRAFNT.DAT", &fontIndex));
	const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(fontIndex);
	const TextRenderShadowInfo shadow(1, 0, Color(48, 48, 48, 255));
	auto getPlacedTopLeft = [&](int locationID, const std::string &name)
	{
		ProvinceMapUI::updateHoveredLocationID(getLocationPoint(locationID));
		EXPECT_EQ(ProvinceMapUI::state.hoveredLocationID, locationID);
		this->update(0.0);
		const TextRenderTextureGenInfo size = TextRenderUtils::makeTextureGenInfo(name, font, &shadow, 0);
		const UiManager &uiManager = this->game().uiManager;
		const Int2 position = uiManager.getElementTransform(uiManager.getElementByName(ProvinceMapUI::LocationTextBoxName)).position;
		return Int2(position.x - (size.width / 2), position.y - (size.height / 2));
	};

	// Name boxes of the map's corners stay inside (2, 2)-(318, 198); one in the middle sits 10 above its icon.
	const std::string name47 = ProvinceMapUiModel::getLocationName(this->game(), 0, 47);
	EXPECT_EQ(getPlacedTopLeft(0, ProvinceMapUiModel::getLocationName(this->game(), 0, 0)), Int2(2, 2));
	const TextRenderTextureGenInfo size47 = TextRenderUtils::makeTextureGenInfo(name47, font, &shadow, 0);
	EXPECT_EQ(getPlacedTopLeft(47, name47), Int2(318 - size47.width, getLocationPoint(47).y - (size47.height / 2) - 10));

	// A name wider than the screen starts at 2.
	const std::string wideName(80, 'W');
	this->game().gameState.getWorldMapInstance().getProvinceInstance(0).getLocationInstance(TOWN_ID).setNameOverride(wideName);
	ASSERT_GT(TextRenderUtils::makeTextureGenInfo(wideName, font, &shadow, 0).width, 316);
	EXPECT_EQ(getPlacedTopLeft(TOWN_ID, wideName).x, 2);
	EXPECT_EQ(this->getText(ProvinceMapUI::LocationTextBoxName), wideName);
}

namespace
{
	// The province map drawn by the program's own renderer in a window wider than its 16:10 letterbox: four window pixels
	// per classic pixel each way, with side bars of 160 pixels.
	class ProvinceMapPictureTest : public ProvinceMapUiTest
	{
	protected:
		ProvinceMapPictureTest() : ProvinceMapUiTest(false) {}

		void beforeInit() override
		{
			this->booted.folders.writeChangesFile("[Graphics]\nScreenWidth=1600\nScreenHeight=800\nLetterboxMode=0\n");
		}
	};
} // namespace

// The mouse passes one place and comes to rest on another in the same frame: the name of the place it rests on is drawn
// centred on the place, 10 pixels above it, and kept inside x 2 to 318 and y 2 to 198 near the map's edges, never in the
// side bars. The screenshot's pixels of the name's colour are compared with where the glyphs of the name the program shows
// fall when its line is placed so.
TEST_F(ProvinceMapPictureTest, TheHoveredNameIsDrawnCentredOverItsPlace)
{
	const int places[] = { QUEST_DUNGEON_ID, 0, 47 }; // Mid-map; at the left edge and the top; at the right edge.
	constexpr int placeCount = static_cast<int>(std::size(places));
	Game &game = this->game();
	ASSERT_GT(game.window.getPixelDimensions().x * 10, game.window.getPixelDimensions().y * 16) << "No side bars.";
	this->input.followsMotionEvents = true;

	std::vector<std::string> faults;
	auto checkName = [&](int locationID)
	{
		const UiManager &uiManager = game.uiManager;
		const UiTextBox &textBox = uiManager.getTextBox(uiManager.getElementByName(ProvinceMapUI::LocationTextBoxName));
		const std::string &name = textBox.text;
		const std::string what = "\"" + name + "\" of location " + std::to_string(locationID);
		if (name != ProvinceMapUiModel::getLocationName(game, 0, locationID))
		{
			faults.push_back(what + " is shown");
			return;
		}

		// Where the glyphs fall in the name's own box, and the box's top-left, placed over the point and kept inside.
		const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(textBox.fontDefIndex);
		const TextRenderShadowInfo *shadow = textBox.shadow.has_value() ? &(*textBox.shadow) : nullptr;
		const TextRenderTextureGenInfo size = TextRenderUtils::makeTextureGenInfo(name, font, shadow, 0);
		Buffer2D<uint32_t> line(size.width, size.height);
		line.fill(0);
		TextRenderUtils::drawTextLine(name, font, 0, 0, textBox.textColor, nullptr, shadow, Span2D<uint32_t>(line));
		const Rect glyphs = ScreenTestUtils::findColorBounds(Span2D<const uint32_t>(line), textBox.textColor);
		const Int2 point = getLocationPoint(locationID);
		const int left = std::clamp(point.x - (size.width / 2), 2, std::max(318 - size.width, 2));
		const int top = std::clamp(point.y - (size.height / 2) - 10, 2, std::max(198 - size.height, 2));
		const Rect expected(left + glyphs.x, top + glyphs.y, glyphs.width, glyphs.height);

		const Rect drawn = ScreenTestUtils::findClassicColorBounds(game.renderer.getScreenshot(), game.window, textBox.textColor);
		if (drawn != expected)
		{
			faults.push_back(what + " (at " + std::to_string(point.x) + ", " + std::to_string(point.y) + ") is drawn at " +
			                 ScreenTestUtils::describeBounds(drawn) + " instead of " + ScreenTestUtils::describeBounds(expected));
		}
	};

	const std::string log = captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(placeCount + 2, TestKit::FakeFrameClock().makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame == 1)
			                                  {
				                                  this->startGame(0, { 0, TOWN_ID, QUEST_DUNGEON_ID, 47 });
				                                  game.setNextContext(ProvinceMapUI::ContextName);
				                                  return;
			                                  }

			                                  // The frame before drew the name of the place the mouse came to.
			                                  const int index = frame - 2;
			                                  if (index > 0)
			                                  {
				                                  checkName(places[index - 1]);
			                                  }

			                                  if (index < placeCount)
			                                  {
				                                  this->input.pushMotionTo(TestKit::getWindowPoint(game.window, getLocationPoint(TOWN_ID)));
				                                  this->input.pushMotionTo(
				                                      TestKit::getWindowPoint(game.window, getLocationPoint(places[index])));
			                                  }
		                                  });
	    });

	EXPECT_EQ(faults, std::vector<std::string>());
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

TEST_F(ProvinceMapUiTest, WithoutVisibleLocationsNothingIsHoveredPlacedOrSelected)
{
	this->moveMouse(Int2(100, 100));
	const std::string log = this->open(0, {});
	EXPECT_NE(log.find("Error: No closest location ID found at UI position (100, 100)."), std::string::npos) << log;
	EXPECT_EQ(ProvinceMapUI::state.hoveredLocationID, -1);
	this->update(0.1);
	captureStderr([&]() { this->click(Int2(100, 100)); });
	EXPECT_FALSE(this->game().gameState.getTravelData().has_value());
	EXPECT_FALSE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
}

TEST_F(ProvinceMapUiTest, ASelectedDestinationBlinksWhileTheJourneyIsKept)
{
	this->open(0, { 0, TOWN_ID });
	ProvinceMapUiState &state = ProvinceMapUI::state;
	const std::string destination = this->getHighlightName(TOWN_ID);
	const std::string player = this->getHighlightName(0);

	// Without a journey the blink stands still.
	this->update(0.1);
	EXPECT_EQ(state.blinkState.currentSeconds, 0.0);
	EXPECT_FALSE(this->isElementActive(destination));

	captureStderr([]() { ProvinceMapUI::trySelectLocation(TOWN_ID); });
	EXPECT_EQ(state.blinkState.currentSeconds, 0.0);
	EXPECT_TRUE(this->isElementActive(destination));

	// A 0.2 s period: shown for 0.15 s, hidden for 0.05 s; the player's outline throughout.
	struct BlinkStep
	{
		double dt;
		bool shownAfterNextUpdate;
	};

	const BlinkStep steps[] = { { 0.1, true }, { 0.049, true }, { 0.002, false }, { 0.047, false }, { 0.004, true } };
	for (const BlinkStep &step : steps)
	{
		this->update(step.dt);
		this->update(0.0);
		EXPECT_EQ(this->isElementActive(destination), step.shownAfterNextUpdate) << state.blinkState.currentSeconds;
		EXPECT_TRUE(this->isElementActive(player));
	}

	EXPECT_NEAR(state.blinkState.currentSeconds, 0.002, 1e-9);
	this->game().gameState.setTravelData(std::nullopt);
	this->update(0.0);
	EXPECT_FALSE(this->isElementActive(destination));
	EXPECT_TRUE(this->isElementActive(player));
}

TEST_F(ProvinceMapUiTest, ClicksBetweenTheButtonsSelectTheHoveredLocationAndTheBackButtonLeaves)
{
	this->open(0, { 0, TOWN_ID });
	ProvinceMapUI::updateHoveredLocationID(getLocationPoint(TOWN_ID));
	for (const Int2 &point : { Int2(52, 180), Int2(71, 180) })
	{
		this->game().gameState.setTravelData(std::nullopt);
		captureStderr([&]() { this->click(point); });
		ASSERT_TRUE(this->game().gameState.getTravelData().has_value()) << point.x;
		EXPECT_EQ(this->game().gameState.getTravelData()->locationID, TOWN_ID);
		EXPECT_TRUE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
		this->game().uiManager.invokeButtonCallback(this->game().uiManager.getElementByName(ProvinceMapUI::TextPopUpBackButtonName),
		                                            MouseButtonType::Right);
		EXPECT_FALSE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
		EXPECT_TRUE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));
	}

	EXPECT_TRUE(this->game().getNextContextName().empty());
	this->click(Int2(72, 180));
	EXPECT_EQ(this->game().getNextContextName(), "WorldMap");
	EXPECT_FALSE(WorldMapUI::state.fastTravelRequested);

	// Back is heard only when performed.
	this->game().setNextContext("");
	ProvinceMapUI::onBackInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_TRUE(this->game().getNextContextName().empty());
	ProvinceMapUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->game().getNextContextName(), "WorldMap");
}

// The click's own point decides, not where the mouse has gone when the frame hears it: the search button under a
// click opens the search though the mouse now rests on the back button, and a location under a click is
// selected though the mouse now rests on another.
TEST_F(ProvinceMapUiTest, AClickActsWhereItWasMadeNotWhereTheMouseHasMoved)
{
	const Int2 searchButton(40, 180);
	const Int2 backButton(80, 180);
	this->open(0, { 0, TOWN_ID });
	captureStderr([&]() { this->clickThenMove(searchButton, backButton); });
	EXPECT_TRUE(this->isContextActive(ProvinceMapUI::state.searchInputContextInstID));
	EXPECT_TRUE(this->game().getNextContextName().empty());
	captureStderr([this]() { ProvinceMapUI::onSearchInputBackInputAction(InputActionCallbackValues(&this->game(), true, false, false)); });

	this->moveMouse(getLocationPoint(0));
	ProvinceMapUI::updateHoveredLocationFromMouse();
	captureStderr([&]() { this->clickThenMove(getLocationPoint(TOWN_ID), getLocationPoint(0)); });
	ASSERT_TRUE(this->game().gameState.getTravelData().has_value());
	EXPECT_EQ(this->game().gameState.getTravelData()->locationID, TOWN_ID);
}

// Two presses in one frame of the frame loop, the first of which opens a pop-up (the travel button without a journey):
// the second is the pop-up's, which it closes, and goes no further into the map beneath. A second click on a location
// selects nothing; Escape leaves the map where it is.
TEST_F(ProvinceMapUiTest, ThePressAfterOneThatOpensAPopUpOnlyClosesIt)
{
	const Int2 travelButton(60, 180);
	Game &game = this->game();
	auto pushClick = [&game](const Int2 &classicPoint)
	{
		const Int2 point = ScreenTestUtils::getWindowPoint(game.window, classicPoint);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
		TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
	};

	auto expectMapAlone = [this, &game](const char *secondPress)
	{
		SCOPED_TRACE(secondPress);
		EXPECT_EQ(this->getTopMostContextName(), ProvinceMapUI::ContextName);
		EXPECT_FALSE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
		EXPECT_FALSE(game.gameState.getTravelData().has_value());
		EXPECT_EQ(game.uiManager.getContextByName(WorldMapUI::ContextName), -1);
		EXPECT_TRUE(game.getNextContextName().empty());
	};

	TestKit::FakeFrameClock clock;
	const std::string log = captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(4, clock.makeHost(),
		                                  [&](int frame)
		                                  {
			                                  switch (frame)
			                                  {
			                                  case 1:
				                                  this->startGame(0, { 0, TOWN_ID });
				                                  game.setNextContext(ProvinceMapUI::ContextName);
				                                  break;
			                                  case 2:
				                                  pushClick(travelButton);
				                                  pushClick(getLocationPoint(TOWN_ID));
				                                  break;
			                                  case 3:
				                                  expectMapAlone("a click on a location");
				                                  game.gameState.setTravelData(std::nullopt); // As the case began, whatever it left.
				                                  game.uiManager.setContextEnabled(ProvinceMapUI::state.textPopUpContextInstID, false);
				                                  pushClick(travelButton);
				                                  TestKit::pushKeyPress(SDLK_ESCAPE);
				                                  break;
			                                  default:
				                                  expectMapAlone("Escape");
			                                  }
		                                  });
	    });

	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

// A switch while the search is typed ends the map beneath the search pop-up with every pop-up of its own, and the typing.
TEST_F(ProvinceMapUiTest, ASwitchUnderTheSearchEndsTheMapAndTheTyping)
{
	this->open(0, { 0, TOWN_ID });
	Game &game = this->game();
	captureStderr([]() { ProvinceMapUI::openSearch(); });
	ASSERT_EQ(this->getTopMostContextName(), ProvinceMapUI::SearchInputContextName);
	ASSERT_EQ(SDL_IsTextInputActive(), SDL_TRUE);

	game.setNextContext("Nowhere");
	const std::string log = captureStderr([&game]() { game.handleContextChanges(); });
	EXPECT_EQ(ProvinceMapUI::state.contextInstID, -1);
	for (const char *name : { ProvinceMapUI::ContextName, ProvinceMapUI::TextPopUpContextName, ProvinceMapUI::SearchInputContextName,
	                          ProvinceMapUI::SearchResultsContextName, ProvinceMapUI::DiseaseWarningContextName })
	{
		EXPECT_EQ(game.uiManager.getContextByName(name), -1) << name;
	}

	EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
	EXPECT_FALSE(this->isWorldMapInputActive());
	EXPECT_EQ(this->getTopMostContextName(), UiManager::GlobalContextName);
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

TEST_F(ProvinceMapUiTest, SelectingEstimatesTheJourneyWithoutDrawingFromTheGenerator)
{
	this->open(0, { 0, TOWN_ID, DUNGEON_ID });
	Game &game = this->game();
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const uint32_t randomState = game.dovraRandom.getState();
	captureStderr([]() { ProvinceMapUI::trySelectLocation(TOWN_ID); });
	ASSERT_TRUE(game.gameState.getTravelData().has_value());
	const TravelData travelData = *game.gameState.getTravelData();
	EXPECT_EQ(travelData.provinceID, 0);
	EXPECT_EQ(travelData.locationID, TOWN_ID);

	// From (0, 12) to (48, 38) of province 0's province map: (0, 3) to (15, 12) on the world map, 16 pixels in the
	// first climate band (factor 20 + month) in quarter 0's weather.
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(0);
	const Int2 start = ProvinceMapUiModel::getGlobalPoint(provinceDef.getLocationDef(0), provinceDef);
	const Int2 end = ProvinceMapUiModel::getGlobalPoint(provinceDef.getLocationDef(TOWN_ID), provinceDef);
	EXPECT_EQ(start, Int2(0, 3));
	EXPECT_EQ(end, Int2(15, 12));
	const ProvinceMapUiModel::TravelEstimate estimate = ProvinceMapUiModel::estimateTravel(
	    start, end, 0, ProvinceMapUiModel::TravelTables::make(BinaryAssetLibrary::getInstance(), game.gameState), randomState);
	const int storedWeatherFactor = TestKit::ProvinceMapPlaces::getWeatherFactor(game.gameState.getWeathers()[0]);
	const int weatherFactor = (storedWeatherFactor == 0) ? 100 : storedWeatherFactor;
	EXPECT_EQ(estimate.cost, 16u * static_cast<uint32_t>(2000 / ((weatherFactor * 20) / 100)));
	EXPECT_EQ(travelData.travelDays, estimate.days);
	EXPECT_EQ(game.dovraRandom.getState(), randomState);

	// The estimate from the kit's texts, the days and the distance in place of their markers.
	const ExeDataTravel &travel = exeData.travel;
	const Date &today = game.gameState.getDate();
	const std::string days = String::replace(travel.dayPrediction[1], "%d", std::to_string(estimate.days));
	const std::string distance =
	    String::replace(travel.distancePrediction, "%d", std::to_string(ProvinceMapUiModel::getTravelDistance(start, end)));
	const std::string expected = String::replace(travel.locationFormatTexts[2], '\r', '\n') + travel.arrivalPopUpDate +
	                             ProvinceMapUiModel::makeDateText(today, exeData) + "\n\n" + travel.dayPrediction[0] + days + distance +
	                             travel.arrivalDatePrediction +
	                             ProvinceMapUiModel::makeDateText(ProvinceMapUiModel::getArrivalDate(today, estimate.days), exeData);
	EXPECT_EQ(this->getText(ProvinceMapUI::TextPopUpTextBoxName), String::replace(expected, '\r', '\n'));
	const UiManager &uiManager = game.uiManager;
	const Rect textRect = uiManager.getTransformGlobalRect(uiManager.getElementByName(ProvinceMapUI::TextPopUpTextBoxName));
	const Rect imageRect = uiManager.getTransformGlobalRect(uiManager.getElementByName(ProvinceMapUI::TextPopUpImageName));
	EXPECT_EQ(imageRect.width, std::max(textRect.width + 20, 40));
	EXPECT_EQ(imageRect.height, std::max(textRect.height + 16, 40));
	EXPECT_FALSE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));

	// Selecting again gives the same days; another place replaces the journey.
	captureStderr([]() { ProvinceMapUI::trySelectLocation(TOWN_ID); });
	EXPECT_EQ(game.gameState.getTravelData()->travelDays, travelData.travelDays);
	captureStderr([]() { ProvinceMapUI::trySelectLocation(DUNGEON_ID); });
	EXPECT_EQ(game.gameState.getTravelData()->locationID, DUNGEON_ID);
	EXPECT_EQ(this->getText(ProvinceMapUI::TextPopUpTextBoxName).rfind(String::replace(travel.locationFormatTexts[0], '\r', '\n'), 0), 0u);

	// The player's own place only says so; the journey stays.
	game.gameState.getWorldMapInstance().getProvinceInstance(0).getLocationInstance(0).setNameOverride("Home");
	captureStderr([]() { ProvinceMapUI::trySelectLocation(0); });
	EXPECT_EQ(this->getText(ProvinceMapUI::TextPopUpTextBoxName), ProvinceMapUiModel::makeAlreadyAtDestinationText(exeData, "Home"));
	EXPECT_EQ(game.gameState.getTravelData()->locationID, DUNGEON_ID);
}

namespace
{
	// The province map with the executable's arrival and location texts as well, so that every line of an estimate is the
	// installation's own.
	class ProvinceMapEstimateTest : public ProvinceMapUiTest
	{
	protected:
		void beforeBoot() override
		{
			ProvinceMapUiTest::beforeBoot();
			TestKit::WorldMapTravel::add(this->booted.folders.installation);
		}
	};

	// Where the number stands alone (no letter or digit on either side) at or after the position; npos when it doesn't.
	size_t findWholeNumber(const std::string &text, int number, size_t position)
	{
		return ScreenTestUtils::findWholeWord(text, std::to_string(number), position);
	}
} // namespace

// A click on a location (the mouse's move there and the click's press and release in one frame of the frame loop) shows
// the journey's estimate as a player reads it: the days, then the distance, then the arrival date with its weekday, day,
// month and year as words of their own, no directive or placeholder of the executable in their place, and every line
// inside the screen's 320 pixels.
TEST_F(ProvinceMapEstimateTest, AClickShowsTheDaysTheDistanceAndTheArrivalDateOnTheScreen)
{
	Game &game = this->game();
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
	int fontIndex = -1;
	ASSERT_TRUE(fontLibrary.tryGetDefinitionIndex(ProvinceMapUiView::TextPopUpFontName, &fontIndex));
	const FontDefinition &font = fontLibrary.getDefinition(fontIndex);
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(0);
	const int destinations[] = { TOWN_ID, VILLAGE_ID, DUNGEON_ID };
	std::vector<std::string> faults;
	auto checkEstimate = [&](int locationID)
	{
		SCOPED_TRACE(locationID);
		const std::optional<TravelData> &travelData = game.gameState.getTravelData();
		ASSERT_TRUE(travelData.has_value());
		ASSERT_EQ(travelData->locationID, locationID);
		ASSERT_TRUE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
		const std::string text = this->getText(ProvinceMapUI::TextPopUpTextBoxName);
		const std::string name = "To location " + std::to_string(locationID) + ": ";

		const int distance =
		    ProvinceMapUiModel::getTravelDistance(ProvinceMapUiModel::getGlobalPoint(provinceDef.getLocationDef(0), provinceDef),
		                                          ProvinceMapUiModel::getGlobalPoint(provinceDef.getLocationDef(locationID), provinceDef));
		const Date arrival = ProvinceMapUiModel::getArrivalDate(game.gameState.getDate(), travelData->travelDays);
		const int dayNumber = arrival.day + 1;
		const size_t days = findWholeNumber(text, travelData->travelDays, text.rfind("\n\n"));
		const size_t miles = (days == std::string::npos) ? days : findWholeNumber(text, distance, days + 1);
		const size_t arrivalDay = (miles == std::string::npos)
		                              ? miles
		                              : text.find(std::to_string(dayNumber) + DovraDateUtils::getOrdinalSuffix(dayNumber), miles + 1);
		if (arrivalDay == std::string::npos)
		{
			faults.push_back(name + "no days (" + std::to_string(travelData->travelDays) + "), then distance (" + std::to_string(distance) +
			                 "), then arrival day (" + std::to_string(dayNumber) + ") in \"" + text + "\"");
		}
		else
		{
			// The arrival date reads as words on the line it starts on.
			const size_t previousBreak = text.rfind('\n', arrivalDay);
			const size_t lineStart = (previousBreak == std::string::npos) ? 0 : (previousBreak + 1);
			const size_t lineEnd = text.find('\n', arrivalDay);
			const std::string line = text.substr(lineStart, (lineEnd == std::string::npos) ? lineEnd : (lineEnd - lineStart));
			const std::string fault = ScreenTestUtils::findDateFault(line, arrival, exeData);
			if (!fault.empty())
			{
				faults.push_back(name + "the arrival date: " + fault);
			}
		}

		for (const char *placeholder : { "%", "Travel.", "Status.", "Calendar." })
		{
			if (text.find(placeholder) != std::string::npos)
			{
				faults.push_back(name + "shows \"" + placeholder + "\" in \"" + text + "\"");
			}
		}

		for (const std::string &line : String::split(text, '\n'))
		{
			const int width = TextRenderUtils::getLinePixelWidth(line, font, nullptr);
			if (width > 320)
			{
				faults.push_back(name + "the line \"" + line + "\" is " + std::to_string(width) + " pixels wide");
			}
		}

		const UiManager &uiManager = game.uiManager;
		const Rect box = uiManager.getTransformGlobalRect(uiManager.getElementByName(ProvinceMapUI::TextPopUpTextBoxName));
		if ((box.x < 0) || ((box.x + box.width) > 320))
		{
			faults.push_back(name + "the text spans x " + std::to_string(box.x) + " to " + std::to_string(box.x + box.width));
		}
	};

	const std::string log = captureStderr(
	    [&]()
	    {
		    this->booted.runFramesAtInput(1 + (2 * static_cast<int>(std::size(destinations))), TestKit::FakeFrameClock().makeHost(),
		                                  [&](int frame)
		                                  {
			                                  if (frame == 1)
			                                  {
				                                  this->startGame(0, { 0, TOWN_ID, VILLAGE_ID, DUNGEON_ID });
				                                  game.setNextContext(ProvinceMapUI::ContextName);
				                                  return;
			                                  }

			                                  const size_t index = static_cast<size_t>((frame - 2) / 2);
			                                  if ((frame % 2) == 0)
			                                  {
				                                  const Int2 point =
				                                      ScreenTestUtils::getWindowPoint(game.window, getLocationPoint(destinations[index]));
				                                  this->input.pushMotionTo(point);
				                                  TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, true, point);
				                                  TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, point);
			                                  }
			                                  else
			                                  {
				                                  checkEstimate(destinations[index]);
				                                  TestKit::pushKeyPress(SDLK_ESCAPE);
			                                  }
		                                  });
	    });

	EXPECT_EQ(faults, std::vector<std::string>());
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

TEST_F(ProvinceMapUiTest, TheTravelButtonAsksForAJourneyWarnsTheDiseasedAndRequestsFastTravel)
{
	this->open(0, { 0, TOWN_ID });
	Game &game = this->game();
	const ExeDataTravel &travel = BinaryAssetLibrary::getInstance().getExeData().travel;
	const Int2 travelButton(60, 180);

	this->click(travelButton);
	EXPECT_EQ(this->getText(ProvinceMapUI::TextPopUpTextBoxName), ProvinceMapUiModel::makeTerminatedText(travel.noDestination));
	EXPECT_TRUE(game.getNextContextName().empty());
	TestKit::pushKeyPress(SDLK_ESCAPE); // The pop-up's own Back closes it; the screen beneath is silent.
	captureStderr([&]() { game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&]() { game.handleContextChanges(); }); });
	EXPECT_FALSE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
	EXPECT_TRUE(game.getNextContextName().empty());

	captureStderr([]() { ProvinceMapUI::trySelectLocation(TOWN_ID); });
	game.uiManager.setContextEnabled(ProvinceMapUI::state.textPopUpContextInstID, false);

	// A diseased player is warned; No and Back keep the journey and stay.
	game.player.diseaseID = 2;
	const int warning = ProvinceMapUI::state.diseaseWarningContextInstID;
	for (int answer = 0; answer < 2; answer++)
	{
		this->click(travelButton);
		ASSERT_TRUE(this->isContextActive(warning));
		EXPECT_FALSE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));
		EXPECT_EQ(this->getText(ProvinceMapUI::DiseaseDescriptionTextBoxName),
		          ProvinceMapUiModel::makeTerminatedText(travel.diseaseRiskOfDeath));
		EXPECT_EQ(this->getText(ProvinceMapUI::DiseaseYesTextBoxName), travel.diseaseRiskOfDeathYes);
		EXPECT_EQ(this->getText(ProvinceMapUI::DiseaseNoTextBoxName), travel.diseaseRiskOfDeathNo);

		// Each answer under the one before, a parchment's height further down, on a parchment of the same size.
		const UiManager &uiManager = game.uiManager;
		auto getRect = [&](const char *name) { return uiManager.getTransformGlobalRect(uiManager.getElementByName(name)); };
		const Rect description = getRect(ProvinceMapUI::DiseaseDescriptionImageName);
		const Rect yes = getRect(ProvinceMapUI::DiseaseYesImageName);
		const Rect no = getRect(ProvinceMapUI::DiseaseNoImageName);
		const Rect descriptionText = getRect(ProvinceMapUI::DiseaseDescriptionTextBoxName);
		EXPECT_EQ(description.height, std::max(descriptionText.height, 24) + 16);
		EXPECT_EQ(yes.y, description.y + description.height);
		EXPECT_EQ(no.y, yes.y + yes.height);

		if (answer == 0)
		{
			game.uiManager.invokeButtonCallback(game.uiManager.getElementByName(ProvinceMapUI::DiseaseNoButtonName), MouseButtonType::Left);
		}
		else
		{
			TestKit::pushKeyPress(SDLK_ESCAPE);
			captureStderr([&]() { game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&]() { game.handleContextChanges(); }); });
		}

		EXPECT_FALSE(this->isContextActive(warning));
		EXPECT_TRUE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));
		EXPECT_TRUE(game.gameState.getTravelData().has_value());
		EXPECT_FALSE(WorldMapUI::state.fastTravelRequested);
		EXPECT_TRUE(game.getNextContextName().empty());
	}

	this->click(travelButton);
	game.uiManager.invokeButtonCallback(game.uiManager.getElementByName(ProvinceMapUI::DiseaseYesButtonName), MouseButtonType::Left);
	EXPECT_FALSE(this->isContextActive(warning));
	EXPECT_TRUE(WorldMapUI::state.fastTravelRequested);
	EXPECT_EQ(game.getNextContextName(), "WorldMap");

	// A healthy player goes at once.
	WorldMapUI::state.fastTravelRequested = false;
	game.setNextContext("");
	game.player.diseaseID = -1;
	this->click(travelButton);
	EXPECT_FALSE(this->isContextActive(warning));
	EXPECT_TRUE(WorldMapUI::state.fastTravelRequested);
	EXPECT_EQ(game.getNextContextName(), "WorldMap");
}

TEST_F(ProvinceMapUiTest, TheSearchSelectsAnExactOrOnlyMatchAndListsTheOthers)
{
	this->open(0, { 0, 1, TOWN_ID, 10, DUNGEON_ID });
	Game &game = this->game();
	const ProvinceMapUiState &state = ProvinceMapUI::state;
	const InputActionCallbackValues released(&game, false, false, true);
	auto search = [&](const std::string &typed)
	{
		this->click(Int2(40, 170));
		EXPECT_TRUE(this->isContextActive(state.searchInputContextInstID));
		EXPECT_TRUE(SDL_IsTextInputActive());
		EXPECT_FALSE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));
		EXPECT_EQ(this->getText(ProvinceMapUI::SearchInputTextBoxName), "");
		ProvinceMapUI::onSearchInputTextInput(typed);
		captureStderr([&]() { ProvinceMapUI::onSearchInputAcceptInputAction(released); }); // Every notification counts.
		EXPECT_FALSE(this->isContextActive(state.searchInputContextInstID));
		EXPECT_FALSE(SDL_IsTextInputActive());
	};

	// An exact name in any case is selected at once.
	const std::string townName = ProvinceMapUiModel::getLocationName(game, 0, TOWN_ID);
	search(String::toUppercase(townName));
	EXPECT_EQ(game.gameState.getTravelData()->locationID, TOWN_ID);
	EXPECT_TRUE(this->isContextActive(state.textPopUpContextInstID));
	EXPECT_FALSE(this->isContextActive(state.searchResultsContextInstID));
	game.uiManager.setContextEnabled(state.textPopUpContextInstID, false);

	// "location 1" is part of two visible names (1 and 10): a list of them, sorted.
	search("location 1");
	ASSERT_TRUE(this->isContextActive(state.searchResultsContextInstID));
	const int listBoxID = game.uiManager.getElementByName(ProvinceMapUI::SearchResultsListBoxName);
	const UiListBox &listBox = game.uiManager.getListBox(listBoxID);
	ASSERT_EQ(listBox.items.size(), 2u);
	EXPECT_EQ(listBox.items[0].texts[0], ProvinceMapUiModel::getLocationName(game, 0, 1));
	EXPECT_EQ(listBox.items[1].texts[0], ProvinceMapUiModel::getLocationName(game, 0, 10));
	captureStderr([&]() { listBox.items[1].callback(MouseButtonType::Left); });
	EXPECT_FALSE(this->isContextActive(state.searchResultsContextInstID));
	EXPECT_EQ(game.gameState.getTravelData()->locationID, 10);
	game.uiManager.setContextEnabled(state.textPopUpContextInstID, false);

	// Nothing matches: every visible location; Back closes the list and the name shows again.
	search("nowhere");
	EXPECT_EQ(game.uiManager.getListBox(listBoxID).items.size(), 5u);
	captureStderr([&]() { ProvinceMapUI::onSearchResultsBackInputAction(released); });
	EXPECT_FALSE(this->isContextActive(state.searchResultsContextInstID));
	EXPECT_TRUE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));

	// Backspace edits only when performed; Back leaves the input.
	this->click(Int2(40, 170));
	ProvinceMapUI::onSearchInputTextInput("ab");
	ProvinceMapUI::onSearchInputBackspaceInputAction(released);
	EXPECT_EQ(this->getText(ProvinceMapUI::SearchInputTextBoxName), "ab");
	ProvinceMapUI::onSearchInputBackspaceInputAction(InputActionCallbackValues(&game, true, false, false));
	EXPECT_EQ(this->getText(ProvinceMapUI::SearchInputTextBoxName), "a");
	captureStderr([&]() { ProvinceMapUI::onSearchInputBackInputAction(released); });
	EXPECT_FALSE(this->isContextActive(state.searchInputContextInstID));
	EXPECT_FALSE(SDL_IsTextInputActive());
	EXPECT_TRUE(this->isElementActive(ProvinceMapUI::LocationTextBoxName));
}
