#include <algorithm>
#include <cstddef>
#include <optional>

#include "CinematicLibrary.h"
#include "ScreenUiUtils.h"
#include "TextCinematicUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Audio/VOCFile.h"
#include "Game/Game.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"
#include "vfs/Manager.h"

namespace
{
	constexpr char VOICE_FILENAME_FORMAT[] = "SPEECH/%d_%02d%c.VOC";

	bool isFloppyEdition()
	{
		return BinaryAssetLibrary::getInstance().getExeData().isFloppyVersion;
	}

	// One UI texture per image of the animation, all in the file's first palette.
	void makeTextCinematicTextures(const std::string &filename, Game &game, Buffer<int> &textureIDs)
	{
		TextureManager &textureManager = game.textureManager;
		const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(filename.c_str());
		if (!paletteIDs.has_value())
		{
			DebugLogErrorFormat("Couldn't get palette ID for \"%s\".", filename.c_str());
			return;
		}

		const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(filename.c_str());
		if (!builderIDs.has_value())
		{
			DebugLogErrorFormat("Couldn't get texture builder IDs for \"%s\".", filename.c_str());
			return;
		}

		const Palette &palette = textureManager.getPalette(paletteIDs->getID(0));
		textureIDs.init(builderIDs->count);
		for (int i = 0; i < builderIDs->count; i++)
		{
			const TextureBuilder &builder = textureManager.getTextureBuilder(builderIDs->getID(i));
			const int textureID = game.renderer.createUiTexture(builder.getWidth(), builder.getHeight());
			textureIDs[i] = textureID;
			if (textureID < 0)
			{
				DebugLogErrorFormat("Couldn't create UI texture for \"%s\" index %d.", filename.c_str(), i);
				continue;
			}

			const Buffer<uint8_t> &texels = builder.getTexels();
			const Span<const std::byte> texelBytes(reinterpret_cast<const std::byte *>(texels.get()), texels.getCount());
			if (!game.renderer.populateUiTexture(textureID, texelBytes, &palette))
			{
				DebugLogErrorFormat("Couldn't populate UI texture for \"%s\" index %d.", filename.c_str(), i);
			}
		}
	}

	bool voiceFileExists(const std::string &filename)
	{
		bool inGlobalBSA = false;
		return VFS::Manager::get().open(filename.c_str(), &inGlobalBSA) != nullptr;
	}

	// How long the clip speaks: its samples at its rate. A file that doesn't read (after its error line) says nothing.
	double getVoiceSeconds(const std::string &filename)
	{
		VOCFile voc;
		if (!voiceFileExists(filename) || !voc.init(filename.c_str()) || (voc.getSampleRate() <= 0))
		{
			return 0.0;
		}

		return static_cast<double>(voc.getAudioData().getCount()) / static_cast<double>(voc.getSampleRate());
	}

	// Starts the clip, which lasts its length on the frame clock: a device plays it on a clock of its own, which the
	// frames' time follows in the program but not where frames run on a clock of their own. The clip plays from now,
	// so a frame that overshot the last clip's end gives it no head start.
	void startVoice(const std::string &filename, TextCinematicSpeechState &speech, AudioManager &audioManager)
	{
		speech.clipSecondsLeft = getVoiceSeconds(filename);
		audioManager.playSoundOneShot(filename);
	}

	// frameSeconds is the frame's own time, not the world's step, which is cut short after a slow frame: the device
	// goes on playing through a slow frame, and counting less would open a silence before the next clip.
	void updateSpeech(TextCinematicUiState &state, double frameSeconds)
	{
		AudioManager &audioManager = state.game->audioManager;
		TextCinematicSpeechState &speech = state.speechState;
		if (speech.nextVoiceIndex == 0)
		{
			startVoice(speech.getVoiceFilename(0), speech, audioManager);
			speech.nextVoiceIndex = 1;
			return;
		}

		speech.clipSecondsLeft -= frameSeconds;
		if (speech.clipSecondsLeft > 0.0)
		{
			return;
		}

		const std::string filename = speech.getVoiceFilename(speech.nextVoiceIndex);
		if (!voiceFileExists(filename))
		{
			state.onFinished();
			return;
		}

		startVoice(filename, speech, audioManager);
		const bool startsPage = (speech.nextVoiceIndex % 2) == 0;
		speech.nextVoiceIndex++;
		if (startsPage)
		{
			state.subtitleIndex++;
			TextCinematicUI::updateSubtitles();
		}
	}
} // namespace

TextCinematicUiInitInfo::TextCinematicUiInitInfo() : textCinematicDefinitionIndex(-1), secondsPerImage(0.0) {}

void TextCinematicUiInitInfo::init(int textCinematicDefinitionIndex, double secondsPerImage, const std::function<void()> &callback)
{
	DebugAssert(secondsPerImage > 0.0);
	TextCinematicUiInitInfo &initInfo = TextCinematicUI::state.initInfo;
	initInfo.textCinematicDefinitionIndex = textCinematicDefinitionIndex;
	initInfo.secondsPerImage = secondsPerImage;
	initInfo.callback = callback;
}

TextCinematicSpeechState::TextCinematicSpeechState() : templateDatKey(-1), nextVoiceIndex(0), clipSecondsLeft(0.0) {}

std::string TextCinematicSpeechState::getVoiceFilename(int index) const
{
	const char letter = ((index % 2) == 0) ? 'A' : 'B';
	return String::format(VOICE_FILENAME_FORMAT, this->templateDatKey, index / 2, letter);
}

TextCinematicUiState::TextCinematicUiState()
    : game(nullptr), contextInstID(-1), secondsPerImage(0.0), currentImageSeconds(0.0), animImageIndex(-1), subtitleIndex(-1),
      textCinematicDefinitionIndex(-1), onFinished([]() {})
{
}

TextCinematicUiState TextCinematicUI::state;

std::vector<std::string> TextCinematicUI::makeSubtitlePages(const std::string &narration, const std::string &playerName)
{
	const std::string named = String::replace(narration + "\n", "%pcf", playerName);
	const std::string wrapped = String::distributeNewlines(named, TextCinematicUI::LINE_LENGTH);
	const int lineCount = static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
	const Buffer<std::string> lines = String::split(wrapped, '\n');

	std::vector<std::string> pages;
	for (int first = 0; first < lineCount; first += TextCinematicUI::LINES_PER_PAGE)
	{
		std::string page;
		const int end = std::min(first + TextCinematicUI::LINES_PER_PAGE, lineCount);
		for (int i = first; i < end; i++)
		{
			if (!page.empty())
			{
				page += '\n';
			}

			page += lines[i];
		}

		if (!page.empty())
		{
			pages.emplace_back(std::move(page));
		}
	}

	return pages;
}

void TextCinematicUI::create(Game &game)
{
	TextCinematicUiState &state = TextCinematicUI::state;
	const TextCinematicUiInitInfo &initInfo = state.initInfo;
	Debug::assertCondition(__FILE__, __LINE__, initInfo.secondsPerImage > 0.0, "this->initInfo.secondsPerImage > 0.0");

	state.game = &game;
	const TextCinematicDefinition &definition = CinematicLibrary::getInstance().getTextCinematic(initInfo.textCinematicDefinitionIndex);
	state.animTextureIDs.clear();
	makeTextCinematicTextures(definition.animationFilename, game, state.animTextureIDs);

	const DovraTemplateDatEntry &entry = TextAssetLibrary::getInstance().getTemplateDat().getEntry(definition.templateDatKey);
	const std::string narration = entry.values.empty() ? std::string() : entry.values.front();
	state.subtitlePages = TextCinematicUI::makeSubtitlePages(narration, game.player.displayName);

	if (!isFloppyEdition())
	{
		state.speechState.templateDatKey = definition.templateDatKey;
		state.speechState.nextVoiceIndex = 0;
		state.speechState.clipSecondsLeft = 0.0;
	}

	state.secondsPerImage = initInfo.secondsPerImage;
	state.currentImageSeconds = 0.0;
	state.animImageIndex = 0;
	state.subtitleIndex = 0;
	state.textCinematicDefinitionIndex = initInfo.textCinematicDefinitionIndex;
	state.onFinished = initInfo.callback;

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(TextCinematicUI::ContextName);
	state.contextInstID = game.uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	// An animation that yielded no image leaves the subtitles over an empty screen.
	if (state.animTextureIDs.getCount() > 0)
	{
		ScreenUiUtils::createFullScreenImage(game, TextCinematicUI::ImageElementName, state.animTextureIDs[0], state.contextInstID);
	}

	const int textBoxID = game.uiManager.getElementByName(TextCinematicUI::SubtitlesTextBoxName);
	game.uiManager.setTextBoxColor(textBoxID, definition.textColor);
	TextCinematicUI::updateSubtitles();
	ScreenUiUtils::hideCursor(game);
}

void TextCinematicUI::destroy()
{
	TextCinematicUiState &state = TextCinematicUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	ScreenUiUtils::freeTextures(game, state.animTextureIDs);
	state.secondsPerImage = 0.0;
	state.currentImageSeconds = 0.0;
	state.animImageIndex = -1;
	state.subtitleIndex = -1;
	state.textCinematicDefinitionIndex = -1;
	state.onFinished = []() {};
	ScreenUiUtils::showCursor(game);
	game.audioManager.stopSounds();
}

void TextCinematicUI::update(double dt)
{
	TextCinematicUiState &state = TextCinematicUI::state;
	const int imageCount = state.animTextureIDs.getCount();
	if (imageCount > 0)
	{
		const int previousTextureID = state.animTextureIDs[state.animImageIndex];
		state.currentImageSeconds += dt;
		while (state.currentImageSeconds > state.secondsPerImage)
		{
			state.currentImageSeconds -= state.secondsPerImage;
			state.animImageIndex = (state.animImageIndex + 1) % imageCount;
		}

		const int textureID = state.animTextureIDs[state.animImageIndex];
		if (textureID != previousTextureID)
		{
			UiManager &uiManager = state.game->uiManager;
			uiManager.setImageTexture(uiManager.getElementByName(TextCinematicUI::ImageElementName), textureID);
		}
	}

	if (!isFloppyEdition())
	{
		updateSpeech(state, state.game->frameTimeHistory.front());
	}
}

void TextCinematicUI::updateSubtitles()
{
	const TextCinematicUiState &state = TextCinematicUI::state;
	const int pageCount = static_cast<int>(state.subtitlePages.size());
	const bool isPage = (state.subtitleIndex >= 0) && (state.subtitleIndex < pageCount);
	UiManager &uiManager = state.game->uiManager;
	uiManager.setTextBoxText(uiManager.getElementByName(TextCinematicUI::SubtitlesTextBoxName),
	                         isPage ? state.subtitlePages[state.subtitleIndex] : std::string());
}

void TextCinematicUI::onSkipButtonSelected(MouseButtonType)
{
	if (!isFloppyEdition())
	{
		return;
	}

	TextCinematicUiState &state = TextCinematicUI::state;
	state.subtitleIndex++;
	const int pageCount = static_cast<int>(state.subtitlePages.size());
	if (state.subtitleIndex >= pageCount)
	{
		state.subtitleIndex = pageCount - 1;
		state.onFinished();
	}

	TextCinematicUI::updateSubtitles();
}

void TextCinematicUI::onSkipInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		TextCinematicUI::state.onFinished();
	}
}
