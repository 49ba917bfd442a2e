#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "ScreenTestUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Input/InputActionMapName.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "UI/UiCallbackTables.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceLibrary.h"

namespace
{
	const std::vector<uint8_t> STAFF_PROVINCES = { 3, 1, 4, 0, 5, 2, 6, 7 };

	std::vector<uint8_t> makeNamePlant(const std::string &name)
	{
		std::vector<uint8_t> bytes(name.begin(), name.end());
		bytes.push_back(0);
		return bytes;
	}

	// A main-quest dungeon of the given staff slot (0 to 7) and dungeon number, as the menu names it.
	std::string makeQuestDungeonName(int staffSlot, int dungeonNumber)
	{
		const int provinceID = STAFF_PROVINCES[staffSlot];
		const DovraProvinceData &province = BinaryAssetLibrary::getInstance().getCityDataFile().getProvinceData(provinceID);
		return DovraLocationUtils::getMainQuestDungeonMifName(DovraLocationUtils::getDungeonSeed(dungeonNumber, provinceID, province));
	}

	// The start and final dungeons hold lower-case letters, which the menu shows in capitals.
	class MainMenuUiTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::ExePlants &plants = this->booted.folders.installation.exePlants;
			plants[{ "Locations", "StartDungeonMifName" }] = makeNamePlant("start01.Mif");
			plants[{ "Locations", "FinalDungeonMifName" }] = makeNamePlant("Final.mif");
			plants[{ "Locations", "StaffProvinces" }] = STAFF_PROVINCES;
		}

		std::string getText(const char *elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(elementName));
		}

		bool isMenuActionMapActive()
		{
			for (const InputActionMap &map : this->game().inputManager.getInputActionMaps())
			{
				if (map.name == InputActionMapName::MainMenu)
				{
					return map.active;
				}
			}

			return false;
		}

		bool isActive(const char *elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getElement(uiManager.getElementByName(elementName)).active;
		}
	};
}

TEST_F(MainMenuUiTest, TestNamesComeFromTheLocationListsAndTheExecutable)
{
	struct NameCase
	{
		int testType, testIndex, testIndex2;
		std::string name;
	};

	const NameCase cases[] =
	{
		{ 0, 0, 1, "START01.MIF" },
		{ 0, 17, 1, "FINAL.MIF" },
		{ 0, 1, 1, makeQuestDungeonName(0, 1) },
		{ 0, 2, 1, makeQuestDungeonName(0, 0) },
		{ 0, 15, 1, makeQuestDungeonName(7, 1) },
		{ 0, 16, 1, makeQuestDungeonName(7, 0) },
		{ 1, 4, 5, "PALACE5.MIF" },
		{ 1, 10, 1, "WCRYPT1.MIF" },
		{ 2, 0, 1, "IMPERIAL.MIF" },
		{ 3, 0, 1, "WILD" },
		{ 4, 1, 1, "Random Wild" }
	};

	EXPECT_NE(cases[2].name, cases[3].name);
	for (const NameCase &nameCase : cases)
	{
		SCOPED_TRACE(std::to_string(nameCase.testType) + " " + std::to_string(nameCase.testIndex));
		const std::string name =
			MainMenuUiModel::getSelectedTestName(this->game(), nameCase.testType, nameCase.testIndex, nameCase.testIndex2);
		EXPECT_EQ(name, nameCase.name);
	}

	const int counts[] = { 18, 11, 4, 1, 2 };
	for (int testType = 0; testType < MainMenuUiModel::MaxTestTypes; testType++)
	{
		EXPECT_EQ(MainMenuUiModel::getTestLocationCount(testType), counts[testType]) << testType;
	}
}

TEST_F(MainMenuUiTest, CreateFillsTheBoxesAndSwitchesTheMenuActionsOn)
{
	this->openContext(MainMenuUI::ContextName);
	EXPECT_EQ(this->getTopMostContextName(), "MainMenu");
	EXPECT_EQ(this->getText("TestTypeTextBox"), "Test type: Main Quest");
	EXPECT_EQ(this->getText("TestIndexTextBox"), "Test location: START01.MIF");
	EXPECT_EQ(this->getText("TestWeatherTextBox"), "Test weather: Clear");
	EXPECT_TRUE(this->isCursorShown());
	EXPECT_TRUE(this->isMenuActionMapActive());

	MainMenuUI::update(0.0);
	for (const char *name : { "TestIndex2ArrowsImage", "TestIndex2UpButton", "TestIndex2DownButton", "TestWeatherArrowsImage",
		"TestWeatherTextBox", "TestWeatherUpButton", "TestWeatherDownButton" })
	{
		EXPECT_FALSE(this->isActive(name)) << name;
	}

	MainMenuUI::destroy();
	const MainMenuUiState &state = MainMenuUI::state;
	EXPECT_EQ(state.contextInstID, -1);
	EXPECT_EQ(state.testType, -1);
	EXPECT_EQ(state.testWeather, -1);
	EXPECT_FALSE(this->isMenuActionMapActive());
}

TEST_F(MainMenuUiTest, SelectorsWrapAndShowTheRowsOfTheirTestType)
{
	const MainMenuUiState &state = MainMenuUI::state;
	this->openContext(MainMenuUI::ContextName);

	// Locations wrap both ways; a single one stays put.
	MainMenuUI::onTestIndexUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex, 17);
	EXPECT_EQ(this->getText("TestIndexTextBox"), "Test location: FINAL.MIF");
	MainMenuUI::onTestIndexDownButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex, 0);

	// Types wrap and reset the selection.
	MainMenuUI::onTestTypeUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testType, 4);
	EXPECT_EQ(this->getText("TestTypeTextBox"), "Test type: Dungeon");
	MainMenuUI::onTestTypeDownButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testType, 0);

	// Interior: PALACE's variants run 1 to 5, Up forwards; a new location starts again at 1.
	MainMenuUI::onTestTypeDownButtonSelected(MouseButtonType::Left);
	for (int i = 0; i < 4; i++)
	{
		MainMenuUI::onTestIndexDownButtonSelected(MouseButtonType::Left);
	}

	MainMenuUI::onTestIndex2DownButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex2, 5);
	EXPECT_EQ(this->getText("TestIndexTextBox"), "Test location: PALACE5.MIF");
	MainMenuUI::onTestIndex2UpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex2, 1);
	MainMenuUI::onTestIndex2DownButtonSelected(MouseButtonType::Left);
	MainMenuUI::onTestIndexDownButtonSelected(MouseButtonType::Left);
	MainMenuUI::onTestIndexUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex2, 1);
	EXPECT_EQ(this->getText("TestIndexTextBox"), "Test location: PALACE1.MIF");
	MainMenuUI::onTestWeatherDownButtonSelected(MouseButtonType::Left); // Not shown for interiors: ignored.
	EXPECT_EQ(state.testWeather, 0);
	MainMenuUI::update(0.0);
	EXPECT_TRUE(this->isActive("TestIndex2UpButton"));
	EXPECT_FALSE(this->isActive("TestWeatherTextBox"));

	// Wilderness: one location, weathers wrap.
	MainMenuUI::onTestTypeDownButtonSelected(MouseButtonType::Left);
	MainMenuUI::onTestTypeDownButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex, 0);
	MainMenuUI::onTestIndexUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testIndex, 0);
	MainMenuUI::onTestIndex2UpButtonSelected(MouseButtonType::Left); // Not shown outside interiors: ignored.
	EXPECT_EQ(state.testIndex2, 1);
	MainMenuUI::onTestWeatherUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testWeather, 7);
	EXPECT_EQ(this->getText("TestWeatherTextBox"), "Test weather: Snow Overcast 2");
	MainMenuUI::onTestWeatherDownButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getText("TestWeatherTextBox"), "Test weather: Clear");
	MainMenuUI::update(0.0);
	EXPECT_FALSE(this->isActive("TestIndex2ArrowsImage"));
	EXPECT_TRUE(this->isActive("TestWeatherArrowsImage"));
	EXPECT_TRUE(this->isActive("TestWeatherTextBox"));

	// A type change resets the weather too.
	MainMenuUI::onTestWeatherUpButtonSelected(MouseButtonType::Left);
	MainMenuUI::onTestTypeUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(state.testType, 2);
	EXPECT_EQ(this->getText("TestWeatherTextBox"), "Test weather: Clear");
}

TEST_F(MainMenuUiTest, ExitPushesAQuitEventOnlyWhenPerformed)
{
	this->openContext(MainMenuUI::ContextName);
	SDL_PumpEvents();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	MainMenuUI::onExitGameInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_FALSE(SDL_HasEvent(SDL_QUIT));
	MainMenuUI::onExitGameInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

	// The layout's Test reaches the quick start itself, no longer a stand-in.
	EXPECT_EQ(UiCallbackTables::findButtonCallback("MainMenuUI", "onTestGameButtonSelected"), &MainMenuUI::onTestGameButtonSelected);
	EXPECT_EQ(UiCallbackTables::findInputActionCallback("MainMenuUI", "onTestGameInputAction"), &MainMenuUI::onTestGameInputAction);
}

TEST_F(MainMenuUiTest, ShuffledLocationsHoldEveryIndexOnceInTheOrderOfTheirSeed)
{
	const ProvinceDefinition &province = ProvinceLibrary::getInstance().getDefinition(0);
	const int count = province.getLocationCount();
	ASSERT_GT(count, 0);
	std::vector<int> sorted(count);
	std::iota(sorted.begin(), sorted.end(), 0);

	std::vector<std::vector<int>> orders;
	for (const uint32_t seed : { 1u, 2u, 2147483647u, 0xFFFFFFFFu })
	{
		std::vector<int> order = MainMenuUiModel::makeShuffledLocationIndices(province, [seed]() { return std::optional<uint32_t>(seed); });
		EXPECT_EQ(order, MainMenuUiModel::makeShuffledLocationIndices(province, [seed]() { return std::optional<uint32_t>(seed); }));
		EXPECT_NE(order, sorted) << seed;
		std::sort(order.begin(), order.end());
		EXPECT_EQ(order, sorted) << seed;
		orders.push_back(MainMenuUiModel::makeShuffledLocationIndices(province, [seed]() { return std::optional<uint32_t>(seed); }));
	}

	// 2^31 - 1 is the seed 0, which the generator can't take: it is 1.
	EXPECT_EQ(orders[0], orders[2]);
	EXPECT_NE(orders[0], orders[1]);

	// A failed random device: a warning and an order all the same.
	std::vector<int> clockOrder;
	const std::string log = TestKit::captureStderr([&]()
	{
		clockOrder = MainMenuUiModel::makeShuffledLocationIndices(province, []() { return std::optional<uint32_t>(); });
	});

	const std::string warning = "Warning: Couldn't read the random device; the location shuffle is seeded from the clock.";
	EXPECT_NE(log.find(warning), std::string::npos) << log;
	std::sort(clockOrder.begin(), clockOrder.end());
	EXPECT_EQ(clockOrder, sorted);

	const int cityIndex = MainMenuUiModel::getRandomCityLocationIndex(province);
	ASSERT_GE(cityIndex, 0);
	EXPECT_EQ(province.getLocationDef(cityIndex).getType(), LocationDefinitionType::City);
}
