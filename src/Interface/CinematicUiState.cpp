#include <optional>

#include "CinematicUiState.h"
#include "ScreenUiUtils.h"

#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

CinematicUiInitInfo::CinematicUiInitInfo()
	: secondsPerImage(0.0) { }

void CinematicUiInitInfo::init(const std::string &paletteFilename, const std::string &sequenceFilename, double secondsPerImage,
	const std::function<void()> &callback)
{
	CinematicUiInitInfo &initInfo = CinematicUI::state.initInfo;
	initInfo.paletteFilename = paletteFilename;
	initInfo.sequenceFilename = sequenceFilename;
	initInfo.secondsPerImage = secondsPerImage;
	initInfo.callback = callback;
}

CinematicUiState::CinematicUiState()
	: game(nullptr), contextInstID(-1), secondsPerImage(0.0), currentSeconds(0.0), imageIndex(-1), onFinished([]() { }) { }

CinematicUiState CinematicUI::state;

void CinematicUI::create(Game &game)
{
	CinematicUiState &state = CinematicUI::state;
	const CinematicUiInitInfo &initInfo = state.initInfo;
	Debug::assertCondition(__FILE__, __LINE__, initInfo.secondsPerImage > 0.0, "this->initInfo.secondsPerImage > 0.0");

	state.game = &game;
	state.textureIDs.clear();
	const std::string &filename = initInfo.sequenceFilename;
	const std::optional<int> metadataID = game.textureManager.tryGetMetadataID(filename.c_str());
	if (!metadataID.has_value())
	{
		DebugLogErrorFormat("Couldn't get texture file metadata for \"%s\".", filename.c_str());
	}
	else
	{
		const int imageCount = game.textureManager.getMetadata(*metadataID).getTextureCount();
		state.textureIDs.init(imageCount);
		const TextureAsset paletteAsset(initInfo.paletteFilename);
		for (int i = 0; i < imageCount; i++)
		{
			int textureID = -1;
			if (!TextureUtils::tryAllocUiTexture(TextureAsset(filename, i), paletteAsset, game.textureManager, game.renderer, &textureID))
			{
				DebugLogErrorFormat("Couldn't create UI texture for sequence \"%s\" frame %d.", filename.c_str(), i);
				textureID = -1;
			}

			state.textureIDs[i] = textureID;
		}
	}

	state.secondsPerImage = initInfo.secondsPerImage;
	state.currentSeconds = 0.0;
	state.imageIndex = 0;
	state.onFinished = initInfo.callback;

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(CinematicUI::ContextName);
	state.contextInstID = game.uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	// Without images there is nothing to show; the first update finishes the animation.
	if (state.textureIDs.getCount() > 0)
	{
		ScreenUiUtils::createFullScreenImage(game, CinematicUI::ImageElementName, state.textureIDs[0], state.contextInstID);
	}

	ScreenUiUtils::hideCursor(game);
}

void CinematicUI::destroy()
{
	CinematicUiState &state = CinematicUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	ScreenUiUtils::freeTextures(game, state.textureIDs);
	state.secondsPerImage = 0.0;
	state.currentSeconds = 0.0;
	state.imageIndex = -1;
	state.onFinished = []() { };
	ScreenUiUtils::showCursor(game);
}

void CinematicUI::update(double dt)
{
	CinematicUiState &state = CinematicUI::state;
	const int imageCount = state.textureIDs.getCount();
	if (imageCount == 0)
	{
		state.onFinished();
		return;
	}

	const int previousTextureID = state.textureIDs[state.imageIndex];
	state.currentSeconds += dt;
	while (state.currentSeconds > state.secondsPerImage)
	{
		state.currentSeconds -= state.secondsPerImage;
		state.imageIndex++;
	}

	if (state.imageIndex >= imageCount)
	{
		state.imageIndex = imageCount - 1;
		state.onFinished();
	}

	const int textureID = state.textureIDs[state.imageIndex];
	if (textureID != previousTextureID)
	{
		UiManager &uiManager = state.game->uiManager;
		uiManager.setImageTexture(uiManager.getElementByName(CinematicUI::ImageElementName), textureID);
	}
}

void CinematicUI::onSkipButtonSelected(MouseButtonType)
{
	CinematicUI::state.onFinished();
}

void CinematicUI::onSkipInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		CinematicUI::state.onFinished();
	}
}
