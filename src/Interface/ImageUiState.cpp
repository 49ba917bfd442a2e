#include "ImageUiState.h"
#include "ScreenUiUtils.h"

#include "Game/Game.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

ImageUiInitInfo::ImageUiInitInfo()
	: secondsToDisplay(0.0) { }

void ImageUiInitInfo::init(const std::string &paletteFilename, const std::string &filename, double secondsToDisplay,
	const std::function<void()> &callback)
{
	ImageUiInitInfo &initInfo = ImageUI::state.initInfo;
	initInfo.paletteFilename = paletteFilename;
	initInfo.filename = filename;
	initInfo.secondsToDisplay = secondsToDisplay;
	initInfo.callback = callback;
}

ImageUiState::ImageUiState()
	: game(nullptr), contextInstID(-1), secondsToDisplay(0.0), currentSeconds(0.0), onFinished([]() { }) { }

ImageUiState ImageUI::state;

void ImageUI::create(Game &game)
{
	ImageUiState &state = ImageUI::state;
	const ImageUiInitInfo &initInfo = state.initInfo;
	Debug::assertCondition(__FILE__, __LINE__, initInfo.secondsToDisplay > 0.0, "this->initInfo.secondsToDisplay > 0.0");

	state.game = &game;
	state.secondsToDisplay = initInfo.secondsToDisplay;
	state.currentSeconds = 0.0;
	state.onFinished = initInfo.callback;

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ImageUI::ContextName);
	state.contextInstID = game.uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	// The UI manager keeps the texture; -1 (logged by it) shows nothing.
	const int textureID = game.uiManager.getOrAddTexture(TextureAsset(initInfo.filename), TextureAsset(initInfo.paletteFilename),
		game.textureManager, game.renderer);
	ScreenUiUtils::createFullScreenImage(game, ImageUI::ImageElementName, textureID, state.contextInstID);
	ScreenUiUtils::hideCursor(game);
}

void ImageUI::destroy()
{
	ImageUiState &state = ImageUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	state.secondsToDisplay = 0.0;
	state.currentSeconds = 0.0;
	state.onFinished = []() { };
	ScreenUiUtils::showCursor(game);
}

void ImageUI::update(double dt)
{
	ImageUiState &state = ImageUI::state;
	state.currentSeconds += dt;
	if (state.currentSeconds > state.secondsToDisplay)
	{
		state.onFinished();
	}
}

void ImageUI::onSkipButtonSelected(MouseButtonType)
{
	ImageUI::state.onFinished();
}

void ImageUI::onSkipInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		ImageUI::state.onFinished();
	}
}
