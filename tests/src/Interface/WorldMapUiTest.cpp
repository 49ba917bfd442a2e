#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SDL_keyboard.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/TextCinematicUiState.h"
#include "Interface/WorldMapUiMVC.h"
#include "Interface/WorldMapUiState.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/WorldMapTravel.h"

#include "ProvinceClickTestUtils.h"
#include "ScreenTestUtils.h"

namespace
{
	using TestKit::captureStderr;
	using TestKit::WorldMapTravel::FRAME_COUNT;

	constexpr int TOWN_ID = 8;

	const std::array<WorldMapMask, WorldMapMask::COUNT> &getMasks()
	{
		return BinaryAssetLibrary::getInstance().getWorldMapMasks();
	}

	bool isMaskBitSet(int maskIndex, const Int2 &point)
	{
		const WorldMapMask &mask = getMasks()[maskIndex];
		return mask.getRect().contains(point) && mask.get(point.x, point.y);
	}

	// The first point of the 320 x 200 screen, row by row, where the predicate holds.
	std::optional<Int2> findPoint(const std::function<bool(const Int2 &)> &predicate)
	{
		for (int y = 0; y < 200; y++)
		{
			for (int x = 0; x < 320; x++)
			{
				if (predicate(Int2(x, y)))
				{
					return Int2(x, y);
				}
			}
		}

		return std::nullopt;
	}

	// The world map of a new game, opened by the context switch, with the mouse where a test puts it.
	class WorldMapUiTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		TestKit::FakeInputState input;

		void beforeBoot() override
		{
			TestKit::ProvinceMapPlaces::add(this->booted.folders.installation);
			TestKit::WorldMapTravel::add(this->booted.folders.installation);
		}

		void TearDown() override
		{
			if (WorldMapUI::state.contextInstID >= 0)
			{
				captureStderr([]() { WorldMapUI::destroy(); });
			}

			if (ProvinceMapUI::state.contextInstID >= 0)
			{
				captureStderr([]() { ProvinceMapUI::destroy(); });
			}

			WorldMapUI::state.fastTravelRequested = false;
			TextCinematicUI::state.initInfo = TextCinematicUiInitInfo();
		}

		// The player at the first city-state of the province; a journey is requested when travel data is given.
		std::string open(int provinceID, const std::optional<TravelData> &travelData = std::nullopt)
		{
			Game &game = this->game();
			game.inputManager.setStateSource(this->input.makeSource());
			game.gameState.init(game.dovraRandom);
			game.gameState.setCurrentLocation(provinceID, 0);
			game.gameState.setTravelData(travelData);
			WorldMapUI::state.fastTravelRequested = travelData.has_value();
			return this->openContext(WorldMapUI::ContextName);
		}

		void press(const Int2 &classicPoint, MouseButtonType button = MouseButtonType::Left, bool pressed = true)
		{
			// The click's own point; the mouse has already left it.
			const Int2 point = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
			this->input.mousePosition = Int2(point.x + 40, point.y + 40);
			WorldMapUI::onMouseButtonChanged(this->game(), button, point, pressed);
		}

		bool isElementActive(const char *name)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getElement(uiManager.getElementByName(name)).active;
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

		std::string update(double dt)
		{
			return captureStderr([dt]() { WorldMapUI::update(dt); });
		}
	};

	class WorldMapWithoutHorseTest : public WorldMapUiTest
	{
	protected:
		void beforeBoot() override
		{
			WorldMapUiTest::beforeBoot();
			this->booted.folders.installation.files.erase("HORSE.DFA");
		}
	};

	class WorldMapWithoutNamesTest : public WorldMapUiTest
	{
	protected:
		void beforeBoot() override
		{
			WorldMapUiTest::beforeBoot();
			this->booted.folders.installation.files.erase("OUTPROV.CIF");
		}
	};

	// The names file holds images for provinces 0 to 2 only.
	class WorldMapWithFewNamesTest : public WorldMapUiTest
	{
	protected:
		void beforeBoot() override
		{
			WorldMapUiTest::beforeBoot();
			this->booted.folders.installation.files["OUTPROV.CIF"] =
			    this->booted.folders.installation.files.at("OUTPROV.CIF").substr(0, 3 * (12 + (24 * 7)));
		}
	};
} // namespace

TEST(WorldMapUiModelTest, TheHorseRunsADayPerFrameForAtLeastASecondAndLoops)
{
	struct DurationCase
	{
		int days;
		double seconds;
	};

	for (const DurationCase &durationCase : { DurationCase { 0, 1.0 }, { 1, 1.0 }, { 24, 1.0 }, { 30, 1.25 }, { 48, 2.0 } })
	{
		EXPECT_EQ(WorldMapUiModel::getAnimationSeconds(durationCase.days), durationCase.seconds) << durationCase.days;
	}

	// dt 0.3 holds seven whole frames; the step is subtracted, so what is left is the rounding of 0.3 - 7 x 1/24.
	double frameSeconds = 0.0;
	int frameIndex = 0;
	WorldMapUiModel::advanceAnimation(0.3, 9, &frameSeconds, &frameIndex);
	EXPECT_EQ(frameIndex, 7);
	double expectedLeft = 0.3;
	for (int i = 0; i < 7; i++)
	{
		expectedLeft -= 1.0 / 24.0;
	}

	EXPECT_EQ(frameSeconds, expectedLeft);
	EXPECT_NEAR(frameSeconds, 0.0083, 1e-4);

	// Past the last frame comes the first.
	WorldMapUiModel::advanceAnimation(1.0 / 24.0, 9, &frameSeconds, &frameIndex);
	EXPECT_EQ(frameIndex, 8);
	WorldMapUiModel::advanceAnimation(1.0 / 24.0, 9, &frameSeconds, &frameIndex);
	EXPECT_EQ(frameIndex, 0);
}

TEST_F(WorldMapUiTest, OpeningNamesThePlayersProvinceAndKeepsTheHorseHiddenWhileBrowsing)
{
	const int texturesBefore = this->getUiTextureCount();
	const std::string log = this->open(4);
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(this->getTopMostContextName(), "WorldMap");
	EXPECT_TRUE(this->isWorldMapInputActive());
	EXPECT_TRUE(this->isCursorShown());

	// Image 4 of the names, where that image is placed.
	const WorldMapUiState &state = WorldMapUI::state;
	const UiManager &uiManager = this->game().uiManager;
	const int highlightID = uiManager.getElementByName(WorldMapUI::HighlightedProvinceImageName);
	ASSERT_GE(highlightID, 0);
	EXPECT_EQ(uiManager.getImageTextureID(highlightID), state.highlightedProvinceTextureID);
	const Rect highlightRect = uiManager.getTransformGlobalRect(highlightID);
	EXPECT_EQ(Int2(highlightRect.x, highlightRect.y), TestKit::WorldMapTravel::getHighlightOffset(4));
	EXPECT_EQ(Int2(highlightRect.width, highlightRect.height), TestKit::WorldMapTravel::HIGHLIGHT_SIZE);
	EXPECT_EQ(this->getUiTexel(state.highlightedProvinceTextureID, 3, 3),
	          this->getPaletteColor("KORVANE.MNU", TestKit::WorldMapTravel::HIGHLIGHT_INDEX_BASE + 4));

	// A texture per frame of the horse, whose first frame waits hidden in the middle.
	ASSERT_EQ(state.fastTravelTextureIDs.getCount(), FRAME_COUNT);
	EXPECT_EQ(this->getUiTexel(state.fastTravelTextureIDs.get(5), 0, 0),
	          this->getPaletteColor("KORVANE.MNU", TestKit::WorldMapTravel::FRAME_INDEX_BASE + 5));
	const int popUpID = uiManager.getElementByName(WorldMapUI::FastTravelPopUpImageName);
	EXPECT_EQ(uiManager.getImageTextureID(popUpID), state.fastTravelTextureIDs.get(0));
	EXPECT_FALSE(this->isElementActive(WorldMapUI::FastTravelPopUpImageName));
	const Rect popUpRect = uiManager.getTransformGlobalRect(popUpID);
	EXPECT_EQ(Int2(popUpRect.x + (popUpRect.width / 2), popUpRect.y + (popUpRect.height / 2)), Int2(160, 100));
	EXPECT_EQ(state.frameIndex, 0);
	EXPECT_EQ(state.targetSeconds, 0.0);

	// Browsing runs no animation.
	this->update(1.0);
	EXPECT_EQ(state.frameIndex, 0);
	EXPECT_EQ(state.elapsedSeconds, 0.0);

	// The layout's picture (kept by the UI manager), the name and the nine frames.
	EXPECT_EQ(this->getUiTextureCount(), texturesBefore + 1 + 1 + FRAME_COUNT);
	captureStderr([]() { WorldMapUI::destroy(); });
	EXPECT_EQ(this->getUiTextureCount(), texturesBefore + 1);
	EXPECT_EQ(state.contextInstID, -1);
	EXPECT_EQ(state.highlightedProvinceTextureID, -1);
	EXPECT_EQ(state.fastTravelTextureIDs.getCount(), 0);
	EXPECT_FALSE(this->isWorldMapInputActive());
}

TEST_F(WorldMapUiTest, ALeftPressOpensTheLowestProvinceWithItsBitOrLeavesByTheExit)
{
	this->open(0, TravelData { TOWN_ID, 1, 3 });
	WorldMapUI::state.fastTravelRequested = false; // Browsing with a journey selected.
	auto inRectOnly = [](int maskIndex, const Int2 &point)
	{ return getMasks()[maskIndex].getRect().contains(point) && !getMasks()[maskIndex].get(point.x, point.y); };

	// Masks 0 and 1 overlap: the lower one wins where its bit is set, and a clear bit falls through.
	const std::optional<Int2> bothSet = findPoint([](const Int2 &p) { return isMaskBitSet(0, p) && isMaskBitSet(1, p); });
	const std::optional<Int2> onlyLater = findPoint([&](const Int2 &p) { return inRectOnly(0, p) && isMaskBitSet(1, p); });
	const std::optional<Int2> centre = findPoint(
	    [](const Int2 &p)
	    {
		    for (int m = 0; m < 8; m++)
		    {
			    if (isMaskBitSet(m, p))
			    {
				    return false;
			    }
		    }

		    return isMaskBitSet(8, p);
	    });
	ASSERT_TRUE(bothSet.has_value() && onlyLater.has_value() && centre.has_value());

	struct ProvinceCase
	{
		Int2 point;
		int provinceID;
	};

	for (const ProvinceCase &provinceCase : { ProvinceCase { *bothSet, 0 }, { *onlyLater, 1 }, { *centre, 8 } })
	{
		SCOPED_TRACE(provinceCase.provinceID);
		Game &game = this->game();
		game.setNextContext("");
		ProvinceMapUI::state.provinceID = -1;

		// Right presses and releases do nothing.
		this->press(provinceCase.point, MouseButtonType::Right);
		this->press(provinceCase.point, MouseButtonType::Left, false);
		EXPECT_TRUE(game.getNextContextName().empty());

		this->press(provinceCase.point);
		EXPECT_EQ(ProvinceMapUI::state.provinceID, provinceCase.provinceID);
		EXPECT_EQ(game.getNextContextName(), "ProvinceMap");
		EXPECT_TRUE(game.gameState.getTravelData().has_value()); // The journey waits on the province map.
	}

	// Outside every mask, or on a clear bit of the exit, nothing happens.
	Game &game = this->game();
	const std::optional<Int2> exitClear = findPoint([&](const Int2 &p) { return inRectOnly(9, p); });
	const std::optional<Int2> exitSet = findPoint([](const Int2 &p) { return isMaskBitSet(9, p); });
	ASSERT_TRUE(exitClear.has_value() && exitSet.has_value());
	for (const Int2 &point : { Int2(0, 0), *exitClear })
	{
		game.setNextContext("");
		this->press(point);
		EXPECT_TRUE(game.getNextContextName().empty()) << point.x << ", " << point.y;
	}

	// The exit leaves for the game world and discards the journey.
	this->press(*exitSet);
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
	EXPECT_FALSE(game.gameState.getTravelData().has_value());
}

// Every province opens from any point the map shows it at: points spread over each drawn shape, clicked through the
// frame loop. Each frame's burst goes back from the opened province map (Back) and clicks the world map beneath.
TEST_F(WorldMapUiTest, AClickAnywhereOnAProvincesDrawnShapeOpensIt)
{
	const std::vector<ProvinceClickTestUtils::ProvinceClick> clicks =
	    ProvinceClickTestUtils::makeClicks(this->booted.folders.installation.assets, 9);
	Game &game = this->game();
	std::string misses;
	const std::string log = captureStderr(
	    [&]()
	    {
		    misses = ProvinceClickTestUtils::runClicks(
		        this->booted, clicks,
		        [this, &game]()
		        {
			        game.inputManager.setStateSource(this->input.makeSource());
			        game.gameState.init(game.dovraRandom);
			        game.gameState.setCurrentLocation(0, 0);
			        game.setNextContext(WorldMapUI::ContextName);
		        },
		        [this, &game](const Int2 &point)
		        {
			        // Back to the world map where the last click opened a province.
			        if (this->getTopMostContextName() == ProvinceMapUI::ContextName)
			        {
				        TestKit::pushKeyPress(SDLK_ESCAPE);
			        }

			        ProvinceMapUI::state.provinceID = -1;
			        ProvinceClickTestUtils::pushLeftClick(game.window, point);
		        },
		        [this, &game]()
		        {
			        const bool opened = (this->getTopMostContextName() == ProvinceMapUI::ContextName) && game.getNextContextName().empty();
			        return opened ? ProvinceMapUI::state.provinceID : -1;
		        });
	    });

	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_TRUE(misses.empty()) << misses;
}

TEST_F(WorldMapUiTest, BackAndTheBackButtonLeaveAndDiscardTheJourney)
{
	this->open(0, TravelData { TOWN_ID, 1, 3 });
	WorldMapUI::state.fastTravelRequested = false;
	Game &game = this->game();
	UiManager &uiManager = game.uiManager;
	uiManager.invokeButtonCallback(uiManager.getElementByName("BackButton"), MouseButtonType::Right);
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
	EXPECT_FALSE(game.gameState.getTravelData().has_value());

	// The action only when performed.
	game.setNextContext("");
	game.gameState.setTravelData(TravelData { TOWN_ID, 1, 3 });
	WorldMapUI::onBackInputAction(InputActionCallbackValues(&game, false, true, false));
	EXPECT_TRUE(game.getNextContextName().empty());
	EXPECT_TRUE(game.gameState.getTravelData().has_value());
	WorldMapUI::onBackInputAction(InputActionCallbackValues(&game, true, false, false));
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
	EXPECT_FALSE(game.gameState.getTravelData().has_value());
}

TEST_F(WorldMapUiTest, AJourneysLengthSetsTheHorsesTime)
{
	struct DurationCase
	{
		int days;
		double seconds;
	};

	for (const DurationCase &durationCase : { DurationCase { 1, 1.0 }, { 24, 1.0 }, { 30, 1.25 }, { 48, 2.0 } })
	{
		this->open(0, TravelData { TOWN_ID, 1, durationCase.days });
		EXPECT_EQ(WorldMapUI::state.targetSeconds, durationCase.seconds) << durationCase.days;
		EXPECT_TRUE(this->isElementActive(WorldMapUI::FastTravelPopUpImageName));
		captureStderr([]() { WorldMapUI::destroy(); });
		EXPECT_FALSE(WorldMapUI::state.fastTravelRequested);
	}
}

TEST_F(WorldMapUiTest, WhileTravellingTheHorseLoopsInputIsIgnoredAndTheArrivalRunsOnce)
{
	// A journey of 110 days ends a diseased traveller: the arrival builds nothing.
	this->open(0, TravelData { TOWN_ID, 1, 110 });
	this->game().player.diseaseID = 1;
	Game &game = this->game();
	const WorldMapUiState &state = WorldMapUI::state;
	EXPECT_EQ(state.targetSeconds, 110.0 / 24.0);

	this->update(0.3);
	EXPECT_EQ(state.frameIndex, 7);
	EXPECT_NEAR(state.frameSeconds, 0.0083, 1e-4);
	EXPECT_EQ(this->getImageTexture(WorldMapUI::FastTravelPopUpImageName), state.fastTravelTextureIDs.get(7));

	// Clicks, the exit, the Back button and Back are all ignored.
	const std::optional<Int2> province = findPoint([](const Int2 &p) { return isMaskBitSet(2, p); });
	const std::optional<Int2> exit = findPoint([](const Int2 &p) { return isMaskBitSet(9, p); });
	ASSERT_TRUE(province.has_value() && exit.has_value());
	this->press(*province);
	this->press(*exit);
	game.uiManager.invokeButtonCallback(game.uiManager.getElementByName("BackButton"), MouseButtonType::Left);
	WorldMapUI::onBackInputAction(InputActionCallbackValues(&game, true, false, false));
	EXPECT_TRUE(game.getNextContextName().empty());
	EXPECT_TRUE(game.gameState.getTravelData().has_value());

	this->update(4.0);
	EXPECT_EQ(state.frameIndex, (7 + 96) % FRAME_COUNT);
	EXPECT_TRUE(game.gameState.getTravelData().has_value());

	// The first update that reaches the time hands over to the arrival, and only that one.
	const std::string log = this->update(0.3);
	EXPECT_NE(log.find("Player died from disease while fast traveling."), std::string::npos) << log;
	EXPECT_EQ(game.getNextContextName(), TextCinematicUI::ContextName);
	const TextCinematicUiInitInfo &initInfo = TextCinematicUI::state.initInfo;
	EXPECT_EQ(CinematicLibrary::getInstance().getTextCinematic(initInfo.textCinematicDefinitionIndex).kind, TextCinematicKind::Death);
	EXPECT_FALSE(game.gameState.getTravelData().has_value());
	EXPECT_FALSE(state.fastTravelRequested);
	game.setNextContext("");
	EXPECT_EQ(this->update(1.0).find("Player died"), std::string::npos);
	EXPECT_TRUE(game.getNextContextName().empty());
}

TEST_F(WorldMapWithoutHorseTest, WithoutTheHorseTheJourneyStillRunsItsTime)
{
	this->game().player.diseaseID = 1;
	const std::string log = this->open(0, TravelData { TOWN_ID, 1, 120 });
	EXPECT_NE(log.find("Error: Couldn't get texture file metadata for fast travel animation \"HORSE.DFA\"."), std::string::npos) << log;
	EXPECT_EQ(WorldMapUI::state.fastTravelTextureIDs.getCount(), 0);
	EXPECT_EQ(this->game().uiManager.getElementByName(WorldMapUI::FastTravelPopUpImageName), -1);

	this->update(4.9);
	EXPECT_TRUE(WorldMapUI::state.fastTravelRequested);
	this->update(0.2);
	EXPECT_FALSE(WorldMapUI::state.fastTravelRequested);
	EXPECT_FALSE(this->game().gameState.getTravelData().has_value());
}

TEST_F(WorldMapWithFewNamesTest, AProvinceWithoutANameImageShowsNoNameAndTheMapStillWorks)
{
	const std::string log = this->open(4);
	EXPECT_NE(log.find("Error: \"OUTPROV.CIF\" places no image for province 4; no province name is highlighted."), std::string::npos)
	    << log;
	size_t errorCount = 0;
	for (size_t at = log.find("Error"); at != std::string::npos; at = log.find("Error", at + 1))
	{
		errorCount++;
	}

	EXPECT_EQ(errorCount, 1u) << log;
	EXPECT_EQ(WorldMapUI::state.highlightedProvinceTextureID, -1);
	EXPECT_EQ(this->game().uiManager.getElementByName(WorldMapUI::HighlightedProvinceImageName), -1);

	// Province 2's image is there.
	captureStderr([]() { WorldMapUI::destroy(); });
	EXPECT_EQ(this->open(2).find("Error"), std::string::npos);
	EXPECT_GE(WorldMapUI::state.highlightedProvinceTextureID, 0);
}

TEST_F(WorldMapWithoutNamesTest, WithoutTheNamesFileNoNameShowsAndTheMapStillWorks)
{
	const std::string log = this->open(1);
	EXPECT_NE(log.find("Error: Couldn't get texture file metadata for \"OUTPROV.CIF\"; no province name is highlighted."),
	          std::string::npos)
	    << log;
	EXPECT_EQ(this->game().uiManager.getElementByName(WorldMapUI::HighlightedProvinceImageName), -1);
	EXPECT_EQ(this->getTopMostContextName(), "WorldMap");
	WorldMapUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");
}
