#include <algorithm>

#include "ImageSequenceUiState.h"
#include "ScreenUiUtils.h"

#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	template<typename T>
	void copyIntoBuffer(Span<const T> values, Buffer<T> &buffer)
	{
		buffer.init(values.getCount());
		std::copy(values.begin(), values.end(), buffer.begin());
	}

	void showSequencePicture(const ImageSequenceUiState &state)
	{
		UiManager &uiManager = state.game->uiManager;
		uiManager.setImageTexture(uiManager.getElementByName(ImageSequenceUI::ImageElementName), state.textureIDs[state.imageIndex]);
	}
}

void ImageSequenceUiInitInfo::init(Span<const std::string> paletteNames, Span<const std::string> filenames,
	Span<const double> imageDurations, const std::function<void()> &callback)
{
	DebugAssert(paletteNames.getCount() > 0);

	ImageSequenceUiInitInfo &initInfo = ImageSequenceUI::state.initInfo;
	copyIntoBuffer(paletteNames, initInfo.paletteNames);
	copyIntoBuffer(filenames, initInfo.filenames);
	copyIntoBuffer(imageDurations, initInfo.imageDurations);
	initInfo.callback = callback;
}

ImageSequenceUiState::ImageSequenceUiState()
	: game(nullptr), contextInstID(-1), currentSeconds(0.0), imageIndex(-1), onFinished([]() { }) { }

ImageSequenceUiState ImageSequenceUI::state;

void ImageSequenceUI::create(Game &game)
{
	ImageSequenceUiState &state = ImageSequenceUI::state;
	const ImageSequenceUiInitInfo &initInfo = state.initInfo;
	const int pictureCount = initInfo.paletteNames.getCount();
	Debug::assertCondition(__FILE__, __LINE__, pictureCount > 0, "this->initInfo.paletteNames.getCount() > 0");

	state.game = &game;
	state.textureIDs.init(pictureCount);
	for (int i = 0; i < pictureCount; i++)
	{
		const std::string &filename = initInfo.filenames.get(i);
		const std::string &paletteName = initInfo.paletteNames.get(i);
		int textureID = -1;
		if (!TextureUtils::tryAllocUiTexture(TextureAsset(filename), TextureAsset(paletteName), game.textureManager, game.renderer,
			&textureID))
		{
			DebugLogErrorFormat("Couldn't create texture for image %d from \"%s\" with palette \"%s\".", i, filename.c_str(),
				paletteName.c_str());
			textureID = -1;
		}

		state.textureIDs[i] = textureID;
	}

	copyIntoBuffer(Span<const double>(initInfo.imageDurations), state.imageDurations);
	state.currentSeconds = 0.0;
	state.imageIndex = 0;
	state.onFinished = initInfo.callback;

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ImageSequenceUI::ContextName);
	state.contextInstID = game.uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	ScreenUiUtils::createFullScreenImage(game, ImageSequenceUI::ImageElementName, state.textureIDs[0], state.contextInstID);
	ScreenUiUtils::hideCursor(game);
}

void ImageSequenceUI::destroy()
{
	ImageSequenceUiState &state = ImageSequenceUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	ScreenUiUtils::freeTextures(game, state.textureIDs);
	state.imageDurations.clear();
	state.currentSeconds = 0.0;
	state.imageIndex = -1;
	state.onFinished = []() { };
	ScreenUiUtils::showCursor(game);
}

void ImageSequenceUI::update(double dt)
{
	ImageSequenceUiState &state = ImageSequenceUI::state;
	const int previousTextureID = state.textureIDs[state.imageIndex];
	state.currentSeconds += dt;
	if (state.currentSeconds >= state.imageDurations.get(state.imageIndex))
	{
		state.currentSeconds = 0.0;
		state.imageIndex++;
		if (state.imageIndex >= state.textureIDs.getCount())
		{
			state.onFinished();
		}
	}

	state.imageIndex = std::min(state.imageIndex, state.textureIDs.getCount() - 1);
	if (state.textureIDs[state.imageIndex] != previousTextureID)
	{
		showSequencePicture(state);
	}
}

void ImageSequenceUI::onSkipButtonSelected(MouseButtonType)
{
	ImageSequenceUiState &state = ImageSequenceUI::state;
	state.currentSeconds = 0.0;
	state.imageIndex++;
	if (state.imageIndex >= state.textureIDs.getCount())
	{
		state.imageIndex = state.textureIDs.getCount() - 1;
		state.onFinished();
	}
	else
	{
		showSequencePicture(state);
	}
}

void ImageSequenceUI::onSkipInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		ImageSequenceUI::state.onFinished();
	}
}
