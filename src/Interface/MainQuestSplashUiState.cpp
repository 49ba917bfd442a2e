#include "MainQuestSplashUiState.h"
#include "ScreenUiUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextAssetLibrary.h"
#include "Assets/TextureAsset.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicUtils.h"
#include "Game/Game.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *SplashGameWorldContextName = "GameWorld";

	int getSplashIndex(int provinceID, const ExeData &exeData)
	{
		const auto &indices = exeData.travel.staffDungeonSplashIndices;
		DebugAssertIndex(provinceID, static_cast<int>(indices.size()));
		return indices[provinceID];
	}

	// Into the dungeon, to its music or in silence.
	void leaveSplash(Game &game)
	{
		const MusicDefinition *musicDef = MusicUtils::getRandomDungeonMusicDefinition(game.random);
		if (musicDef != nullptr)
		{
			game.audioManager.playMusic(musicDef->filename, true);
		}
		else
		{
			DebugLogWarning("Missing main quest dungeon music.");
			game.audioManager.stopMusic();
		}

		game.setNextContext(SplashGameWorldContextName);
	}
} // namespace

MainQuestSplashUiState::MainQuestSplashUiState() : game(nullptr), contextInstID(-1), provinceID(-1) {}

MainQuestSplashUiState MainQuestSplashUI::state;

std::optional<std::string> MainQuestSplashUI::tryGetSplashFilename(int provinceID, const ExeData &exeData)
{
	const int splashIndex = getSplashIndex(provinceID, exeData);
	const auto &filenames = exeData.travel.staffDungeonSplashes;
	if (splashIndex >= static_cast<int>(filenames.size()))
	{
		DebugLogErrorFormat("Province %d's staff dungeon splash %d is outside the %d splash pictures.", provinceID, splashIndex,
		                    static_cast<int>(filenames.size()));
		return std::nullopt;
	}

	return String::toUppercase(filenames[splashIndex]);
}

std::optional<std::string> MainQuestSplashUI::tryGetSplashText(int provinceID, const ExeData &exeData,
                                                               const TextAssetLibrary &textAssetLibrary)
{
	const int splashIndex = getSplashIndex(provinceID, exeData);
	const TextAssetParser::DungeonEntries &entries = textAssetLibrary.getDungeonTxtEntries();
	if (splashIndex >= static_cast<int>(entries.size()))
	{
		DebugLogErrorFormat("Province %d's staff dungeon splash %d is outside the %d dungeon texts.", provinceID, splashIndex,
		                    static_cast<int>(entries.size()));
		return std::nullopt;
	}

	const auto &[title, description] = entries[splashIndex];
	return title + "\n" + description;
}

void MainQuestSplashUI::create(Game &game)
{
	MainQuestSplashUiState &state = MainQuestSplashUI::state;
	DebugAssertMsg(state.provinceID >= 0, "this->provinceID >= 0");
	state.game = &game;

	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(MainQuestSplashUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const std::optional<std::string> filename = MainQuestSplashUI::tryGetSplashFilename(state.provinceID, exeData);
	if (filename.has_value())
	{
		const TextureAsset textureAsset { std::string(*filename) };
		const int textureID = uiManager.getOrAddTexture(textureAsset, textureAsset, game.textureManager, game.renderer);
		if (textureID >= 0)
		{
			ScreenUiUtils::createFullScreenImage(game, MainQuestSplashUI::BackgroundImageName, textureID, state.contextInstID);
		}
	}

	const std::optional<std::string> text = MainQuestSplashUI::tryGetSplashText(state.provinceID, exeData, TextAssetLibrary::getInstance());
	if (text.has_value())
	{
		uiManager.setTextBoxText(uiManager.getElementByName(MainQuestSplashUI::TextBoxName), *text);
	}

	game.setCursorOverride(std::nullopt);
}

void MainQuestSplashUI::destroy()
{
	MainQuestSplashUiState &state = MainQuestSplashUI::state;
	if (state.contextInstID >= 0)
	{
		Game &game = *state.game;
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	state.provinceID = -1;
}

void MainQuestSplashUI::update(double) {}

void MainQuestSplashUI::onExitButtonSelected(MouseButtonType)
{
	leaveSplash(*MainQuestSplashUI::state.game);
}

void MainQuestSplashUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		leaveSplash(*values.game);
	}
}
