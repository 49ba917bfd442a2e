#include <optional>
#include <string>
#include <tuple>

#include "SDL_events.h"

#include "LoadSaveUiState.h"
#include "MainMenuUiMVC.h"
#include "MainMenuUiState.h"

#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Rendering/RenderVoxelChunkManager.h"
#include "UI/UiLibrary.h"
#include "World/MapType.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	constexpr const char *TestTypeTextBoxName = "TestTypeTextBox";
	constexpr const char *TestIndexTextBoxName = "TestIndexTextBox";
	constexpr const char *TestWeatherTextBoxName = "TestWeatherTextBox";
	constexpr const char *TestIndex2ElementNames[] = { "TestIndex2ArrowsImage", "TestIndex2UpButton", "TestIndex2DownButton" };
	constexpr const char *TestWeatherElementNames[] =
	{
		"TestWeatherArrowsImage", TestWeatherTextBoxName, "TestWeatherUpButton", "TestWeatherDownButton"
	};

	// A step of a selector: one back or forth through 0..count-1, wrapping at both ends.
	int wrapStep(int value, int step, int count)
	{
		return (((value + step) % count) + count) % count;
	}

	void setMenuTextBoxText(const char *elementName, const std::string &text)
	{
		UiManager &uiManager = MainMenuUI::state.game->uiManager;
		uiManager.setTextBoxText(uiManager.getElementByName(elementName), text);
	}

	void resetTestSelection(MainMenuUiState &state)
	{
		state.testIndex = 0;
		state.testIndex2 = 1;
		state.testWeather = 0;
	}

	void stepTestType(int step)
	{
		MainMenuUiState &state = MainMenuUI::state;
		state.testType = wrapStep(state.testType, step, MainMenuUiModel::MaxTestTypes);
		resetTestSelection(state);
		MainMenuUI::updateTypeTextBox();
		MainMenuUI::updateNameTextBox();
		MainMenuUI::updateWeatherTextBox();
	}

	void stepTestIndex(int step)
	{
		MainMenuUiState &state = MainMenuUI::state;
		state.testIndex = wrapStep(state.testIndex, step, MainMenuUiModel::getTestLocationCount(state.testType));
		if (state.testType == MainMenuUiModel::TestType_Interior)
		{
			state.testIndex2 = 1;
		}

		MainMenuUI::updateNameTextBox();
	}

	void stepTestIndex2(int step)
	{
		MainMenuUiState &state = MainMenuUI::state;
		if (state.testType != MainMenuUiModel::TestType_Interior)
		{
			return;
		}

		const auto [minVariant, maxVariant] = std::get<1>(MainMenuUiModel::InteriorLocations.at(state.testIndex));
		state.testIndex2 = minVariant + wrapStep(state.testIndex2 - minVariant, step, (maxVariant - minVariant) + 1);
		MainMenuUI::updateNameTextBox();
	}

	bool showsWeather(int testType)
	{
		return (testType == MainMenuUiModel::TestType_City) || (testType == MainMenuUiModel::TestType_Wilderness);
	}

	void stepTestWeather(int step)
	{
		MainMenuUiState &state = MainMenuUI::state;
		if (!showsWeather(state.testType))
		{
			return;
		}

		state.testWeather = wrapStep(state.testWeather, step, static_cast<int>(MainMenuUiModel::Weathers.size()));
		MainMenuUI::updateWeatherTextBox();
	}

	// What a menu visit leaves behind of a game: the scene's render resources. Returning from a game must
	// leave no world meshes, entity or sky textures, or entity lights.
	void unloadSceneRenderResources(Game &game)
	{
		game.sceneManager.renderVoxelChunkManager.unloadScene(game.renderer);
		game.sceneManager.renderEntityManager.unloadScene(game.renderer);
		game.sceneManager.renderLightManager.unloadScene();
		game.sceneManager.renderSkyManager.unloadScene(game.renderer);
	}
}

MainMenuUiState::MainMenuUiState()
	: game(nullptr), contextInstID(-1), testType(-1), testIndex(-1), testIndex2(-1), testWeather(-1) { }

MainMenuUiState MainMenuUI::state;

void MainMenuUI::create(Game &game)
{
	MainMenuUiState &state = MainMenuUI::state;
	state.game = &game;
	state.testType = MainMenuUiModel::TestType_MainQuest;
	resetTestSelection(state);

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(MainMenuUI::ContextName);
	state.contextInstID = game.uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	MainMenuUI::updateTypeTextBox();
	MainMenuUI::updateNameTextBox();
	MainMenuUI::updateWeatherTextBox();

	unloadSceneRenderResources(game);
	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::MainMenu, true);
}

void MainMenuUI::destroy()
{
	MainMenuUiState &state = MainMenuUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	state.testType = -1;
	state.testIndex = -1;
	state.testIndex2 = -1;
	state.testWeather = -1;
	game.inputManager.setInputActionMapActive(InputActionMapName::MainMenu, false);
}

void MainMenuUI::update(double)
{
	const MainMenuUiState &state = MainMenuUI::state;
	UiManager &uiManager = state.game->uiManager;
	for (const char *name : TestIndex2ElementNames)
	{
		uiManager.setElementActive(uiManager.getElementByName(name), state.testType == MainMenuUiModel::TestType_Interior);
	}

	for (const char *name : TestWeatherElementNames)
	{
		uiManager.setElementActive(uiManager.getElementByName(name), showsWeather(state.testType));
	}
}

void MainMenuUI::updateTypeTextBox()
{
	setMenuTextBoxText(TestTypeTextBoxName, "Test type: " + MainMenuUiModel::getTestTypeName(MainMenuUI::state.testType));
}

void MainMenuUI::updateNameTextBox()
{
	const MainMenuUiState &state = MainMenuUI::state;
	const std::string name = MainMenuUiModel::getSelectedTestName(*state.game, state.testType, state.testIndex, state.testIndex2);
	setMenuTextBoxText(TestIndexTextBoxName, "Test location: " + name);
}

void MainMenuUI::updateWeatherTextBox()
{
	const DovraWeatherType weatherType = MainMenuUiModel::Weathers.at(MainMenuUI::state.testWeather);
	setMenuTextBoxText(TestWeatherTextBoxName, "Test weather: " + MainMenuUiModel::WeatherTypeNames.at(weatherType));
}

void MainMenuUI::onExitGameButtonSelected(MouseButtonType)
{
	SDL_Event event = { };
	event.type = SDL_QUIT;
	SDL_PushEvent(&event);
}

void MainMenuUI::onTestTypeUpButtonSelected(MouseButtonType)
{
	stepTestType(-1);
}

void MainMenuUI::onTestTypeDownButtonSelected(MouseButtonType)
{
	stepTestType(1);
}

void MainMenuUI::onTestIndexUpButtonSelected(MouseButtonType)
{
	stepTestIndex(-1);
}

void MainMenuUI::onTestIndexDownButtonSelected(MouseButtonType)
{
	stepTestIndex(1);
}

void MainMenuUI::onTestIndex2UpButtonSelected(MouseButtonType)
{
	stepTestIndex2(1);
}

void MainMenuUI::onTestIndex2DownButtonSelected(MouseButtonType)
{
	stepTestIndex2(-1);
}

void MainMenuUI::onTestWeatherUpButtonSelected(MouseButtonType)
{
	stepTestWeather(-1);
}

void MainMenuUI::onTestWeatherDownButtonSelected(MouseButtonType)
{
	stepTestWeather(1);
}

void MainMenuUI::onExitGameInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		MainMenuUI::onExitGameButtonSelected(MouseButtonType::Left);
	}
}

void MainMenuUI::onLoadGameButtonSelected(MouseButtonType)
{
	LoadSaveUI::state.mode = LoadSaveMode::Load;
	MainMenuUI::state.game->setNextContext(LoadSaveUI::ContextName);
}

void MainMenuUI::onNewGameButtonSelected(MouseButtonType)
{
	MainMenuUiController::onNewGameButtonSelected(*MainMenuUI::state.game);
}

void MainMenuUI::onLoadGameInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		MainMenuUI::onLoadGameButtonSelected(MouseButtonType::Left);
	}
}

void MainMenuUI::onNewGameInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		MainMenuUI::onNewGameButtonSelected(MouseButtonType::Left);
	}
}

void MainMenuUI::onTestGameButtonSelected(MouseButtonType)
{
	const MainMenuUiState &state = MainMenuUI::state;
	Game &game = *state.game;
	const std::string name = MainMenuUiModel::getSelectedTestName(game, state.testType, state.testIndex, state.testIndex2);

	const MapType mapType = MainMenuUiModel::getTestMapType(state.testType);
	const std::optional<DovraInteriorType> interiorType = MainMenuUiModel::getTestInteriorType(state.testType, state.testIndex);
	const DovraWeatherType weatherType = MainMenuUiModel::Weathers.at(state.testWeather);
	MainMenuUiController::onQuickStartButtonSelected(game, state.testType, state.testIndex, name, interiorType, weatherType, mapType,
	                                                game.quickStartSeedSource);
}

void MainMenuUI::onTestGameInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		MainMenuUI::onTestGameButtonSelected(MouseButtonType::Left);
	}
}
