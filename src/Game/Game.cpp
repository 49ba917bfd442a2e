#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "SDL_mouse.h"

#include "Game.h"
#include "GlobalListeners.h"
#include "OriginalGameLocator.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Audio/MusicLibrary.h"
#include "Audio/SoundLibrary.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/CommonUiView.h"
#include "Interface/GameWorldUiView.h"
#include "Items/ItemConditionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemMaterialLibrary.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "Time/ClockLibrary.h"
#include "UI/FontLibrary.h"
#include "UI/Surface.h"
#include "UI/UiLibrary.h"
#include "Utilities/Platform.h"
#include "World/MeshLibrary.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"
#include "debug/FatalCleanup.h"
#include "utilities/Path.h"
#include "utilities/Singleton.h"
#include "utilities/String.h"
#include "vfs/Manager.h"

namespace
{
	constexpr char DEBUG_TEXT_BOX_NAME[] = "DebugTextBox";
	constexpr int DEBUG_TEXT_LINE_COUNT = 18;
	constexpr int DEBUG_TEXT_LINE_LENGTH = 30;

	// Entries of the frame-time history that the average frame time covers, newest first.
	constexpr int DEBUG_AVERAGE_FRAME_COUNT = 15;

	constexpr double BYTES_PER_MEGABYTE = 1048576.0;

	std::string makeDebugFrameText(const std::array<double, Game::FRAME_TIME_HISTORY_COUNT> &frameTimes)
	{
		const double averageFrameTime =
			std::accumulate(frameTimes.begin(), frameTimes.begin() + DEBUG_AVERAGE_FRAME_COUNT, 0.0) / DEBUG_AVERAGE_FRAME_COUNT;
		const auto [shortest, longest] = std::minmax_element(frameTimes.begin(), frameTimes.end());
		const double averageFPS = 1.0 / averageFrameTime;
		const double highestFPS = 1.0 / *shortest;
		const double lowestFPS = 1.0 / *longest;
		return "FPS: " + String::fixedPrecision(averageFPS, 0) + " (" + String::fixedPrecision(1000.0 / averageFPS, 1) + "ms " +
			String::fixedPrecision(1000.0 / highestFPS, 1) + "ms " + String::fixedPrecision(1000.0 / lowestFPS, 1) + "ms)";
	}

	std::string makeDebugRendererText(const RendererProfilerData2D &data2D, const RendererProfilerData3D &data3D, double submitSeconds,
		double resolutionScale)
	{
		const double pixelCount = static_cast<double>(data3D.getPixelCount());
		auto perPixel = [pixelCount](int64_t count)
		{
			return String::fixedPrecision(static_cast<double>(count) / pixelCount, 2) + "x";
		};

		auto megabytes = [](int64_t bytes)
		{
			return String::fixedPrecision(static_cast<double>(bytes) / BYTES_PER_MEGABYTE, 2) + "MB";
		};

		return "\nScene: " + std::to_string(data3D.width) + "x" + std::to_string(data3D.height) + " (" +
			String::fixedPrecision(resolutionScale * 100.0, 0) + "%)" +
			"\nRender: " + String::fixedPrecision(submitSeconds * 1000.0, 2) + "ms, " + std::to_string(data3D.threadCount) + " thread" +
			((data3D.threadCount > 1) ? "s" : "") +
			"\nObject textures: " + std::to_string(data3D.objectTextureCount) + " (" + megabytes(data3D.objectTextureByteCount) + ")" +
			"\nUI textures: " + std::to_string(data2D.uiTextureCount) + " (" + megabytes(data2D.uiTextureByteCount) + ")" +
			"\nMaterials: " + std::to_string(data3D.materialCount) +
			"\nDraw calls: " + std::to_string(data3D.drawCallCount) +
			"\nRendered Tris: " + std::to_string(data3D.presentedTriangleCount) +
			"\nLights: " + std::to_string(data3D.visibleLightCount) +
			"\nCoverage tests: " + perPixel(data3D.coverageTestCount) +
			"\nDepth tests: " + perPixel(data3D.depthTestCount) +
			"\nOverdraw: " + perPixel(data3D.colorWriteCount);
	}
}

Game::Game()
	: Game(Renderer::makeBackend) { }

Game::Game(const Renderer::BackendFactory &backendFactory)
	: renderer(backendFactory), quickStartSeedSource(MainMenuUiModel::readRandomDevice)
{
	this->frameTimeHistory.fill(0.0);
	this->globalContextID = -1;
	this->cursorImageElementID = -1;
	this->defaultCursorTextureID = -1;
	this->debugTextBoxElementID = -1;
	this->gameWorldReactions = nullptr;
	this->shouldSimulateScene = false;
	this->shouldRenderScene = false;
	this->running = true;
}

bool Game::hasGameWorldReactions() const
{
	return this->gameWorldReactions != nullptr;
}

CombatReactions &Game::getGameWorldReactions()
{
	DebugAssertMsg(this->gameWorldReactions != nullptr, "No game-world screen takes the world's outcomes.");
	return *this->gameWorldReactions;
}

void Game::setGameWorldReactions(CombatReactions *reactions)
{
	this->gameWorldReactions = reactions;
}

Game::~Game()
{
	this->sceneManager.renderVoxelChunkManager.shutdown(this->renderer);
	this->sceneManager.renderEntityManager.shutdown(this->renderer);
	this->sceneManager.renderLightManager.shutdown(this->renderer);
	this->sceneManager.renderSkyManager.shutdown(this->renderer);
	this->sceneManager.renderWeatherManager.shutdown(this->renderer);

	GameWorldUiView::freeDebugVoxelVisibilityQuadtreeState(this->debugQuadtreeState, this->renderer);

	if (this->defaultCursorTextureID >= 0)
	{
		this->renderer.freeUiTexture(this->defaultCursorTextureID);
		this->defaultCursorTextureID = -1;
	}

	if (this->globalContextID >= 0)
	{
		this->uiManager.freeContext(this->globalContextID, this->inputManager, this->renderer);
		this->globalContextID = -1;
		this->cursorImageElementID = -1;
	}

	this->debugTextBoxElementID = -1;
	this->nextContextName.clear();
	this->uiManager.shutdown(this->renderer);
	Debug::setFatalCleanup(nullptr);
}

bool Game::init()
{
	DebugLogFormat("Initializing (Platform: %s).", Platform::getPlatformName().c_str());
	this->initFailureAdvice.clear();
	this->initFailureFile.clear();
	const std::string dataFolderPath = Platform::getBasePath() + "data/";

	this->options.loadStartUpFiles();
	// From here a fatal error keeps the session's option changes, as a clean end does, and closes the sound
	// device before the process ends. Without a change the player's file stays as they wrote it: a failed start
	// sends them to that very file, and a save would drop its comments and every line the loader didn't know.
	Debug::setFatalCleanup([this]()
	{
		if (this->options.hasUnsavedChanges())
		{
			this->options.saveChanges();
		}

		this->audioManager.shutdown();
	});

	const std::optional<OriginalGameLocation> location = OriginalGameLocator::find(this->options.getMisc_DovraPaths());
	if (!location.has_value())
	{
		this->initFailureAdvice = "No installation of the original game was found. Add the folder holding A.EXE or ACD.EXE to "
		                          "DovraPaths (section [Misc]) in the options file:";
		this->initFailureFile = Platform::getOptionsPath() + Options::CHANGES_FILENAME;
		DebugLogError(Debug::appendFilePath(this->initFailureAdvice, this->initFailureFile));
		return false;
	}

	// Opens GLOBAL.BSA, then adds the folder (with its trailing '/') as a root of its own.
	VFS::Manager::get().initialize(std::string(location->folder));

	// Audio, with a relative MIDI configuration taken from the program's folder. Its outcome isn't tested:
	// without a sound device the game runs silent.
	std::string midiConfigPath = this->options.getAudio_MidiConfig();
	if (Path::isRelative(midiConfigPath.c_str()))
	{
		midiConfigPath = Platform::getBasePath() + midiConfigPath;
	}

	this->audioManager.init(this->options.getAudio_MusicVolume(), this->options.getAudio_SoundVolume(),
		this->options.getAudio_SoundChannels(), this->options.getAudio_SoundResampling(), this->options.getAudio_Is3DAudio(), midiConfigPath,
		dataFolderPath + "audio/");

	if (!this->initWindow() || !this->initRenderer(dataFolderPath))
	{
		return false;
	}

	this->initInputManager();

	if (!Singleton<FontLibrary>::getInstance().init())
	{
		DebugLogError("Couldn't init font library.");
		return false;
	}

	if (!this->initLibraries(dataFolderPath, location->isFloppyVersion))
	{
		return false;
	}

	this->sceneManager.init(this->textureManager, this->renderer);
	this->sceneManager.renderSkyManager.init(BinaryAssetLibrary::getInstance().getExeData(), this->textureManager, this->renderer);
	this->sceneManager.renderVoxelChunkManager.init(this->renderer);
	this->sceneManager.renderEntityManager.init(this->renderer);
	if (!this->sceneManager.renderWeatherManager.init(this->textureManager, this->renderer))
	{
		DebugLogError("Couldn't init render weather manager.");
		return false;
	}

	if (!this->sceneManager.renderLightManager.init(this->renderer))
	{
		DebugLogError("Couldn't init render light manager.");
		return false;
	}

	this->uiManager.init();
	this->dialogueManager.init(*this);
	this->initGlobalContext(CommonUiView::allocDefaultCursorTexture(this->textureManager, this->renderer));

	const std::string iconPath = dataFolderPath + "icon.bmp";
	const Surface icon = Surface::loadBMP(iconPath.c_str());
	if (!icon.isValid())
	{
		DebugLogError("Couldn't load window icon with path \"" + iconPath + "\".");
		return false;
	}

	this->window.setIcon(icon);
	this->random.initFromClock();
	this->initDebugTextBox();

	this->debugQuadtreeState = GameWorldUiView::allocDebugVoxelVisibilityQuadtreeState(this->renderer);

	// The UI draws its own cursor.
	SDL_ShowCursor(SDL_DISABLE);

	DebugAssert(this->nextContextName.empty());
	return true;
}

const std::string &Game::getInitFailureAdvice() const
{
	return this->initFailureAdvice;
}

const std::string &Game::getInitFailureFile() const
{
	return this->initFailureFile;
}

bool Game::initLibraries(const std::string &dataFolderPath, bool isFloppyVersion)
{
	const std::string meshesPath = dataFolderPath + "meshes/";
	if (!Singleton<MeshLibrary>::getInstance().init(meshesPath.c_str()))
	{
		DebugLogError("Couldn't init mesh library.");
		return false;
	}

	if (!Singleton<DovraLevelLibrary>::getInstance().init())
	{
		DebugLogError("Couldn't init Dovra level library.");
		return false;
	}

	BinaryAssetLibrary &binaryAssetLibrary = BinaryAssetLibrary::getInstance();
	binaryAssetLibrary.init(isFloppyVersion);

	if (!TextAssetLibrary::getInstance().init())
	{
		DebugLogError("Couldn't init text asset library.");
		return false;
	}

	ProvinceLibrary::getInstance().init(binaryAssetLibrary);

	const std::string clocksPath = dataFolderPath + "Clocks.txt";
	if (!ClockLibrary::getInstance().init(clocksPath.c_str()))
	{
		DebugLogError("Couldn't init clock library with path \"" + clocksPath + "\".");
		return false;
	}

	SoundLibrary::getInstance().init();

	const std::string musicPath = dataFolderPath + "audio/MusicDefinitions.txt";
	if (!MusicLibrary::getInstance().init(musicPath.c_str()))
	{
		DebugLogError("Couldn't init music library with path \"" + musicPath + "\".");
		return false;
	}

	CinematicLibrary::getInstance().init();

	const std::string uiPath = dataFolderPath + "ui/";
	if (!Singleton<UiLibrary>::getInstance().init(uiPath.c_str()))
	{
		DebugLogError("Couldn't init UI library.");
		return false;
	}

	const ExeData &exeData = binaryAssetLibrary.getExeData();
	ItemConditionLibrary::getInstance().init(exeData);
	ItemMaterialLibrary::getInstance().init(exeData);
	ItemLibrary::getInstance().init(exeData);

	WeaponAnimationLibrary::getInstance().init(exeData, this->textureManager);
	CreatureDefinitionLibrary::getInstance().init(exeData);

	CharacterClassLibrary::getInstance().init(exeData);
	CharacterRaceLibrary::getInstance().init(exeData);

	const CharacterClassLibrary &charClassLibrary = CharacterClassLibrary::getInstance();
	EntityAnimationLibrary &entityAnimLibrary = EntityAnimationLibrary::getInstance();
	entityAnimLibrary.init(exeData, charClassLibrary, this->textureManager);
	EntityDefinitionLibrary::getInstance().init(charClassLibrary, entityAnimLibrary);
	return true;
}

bool Game::initWindow()
{
	const RenderBackendType backendType = static_cast<RenderBackendType>(this->options.getGraphics_GraphicsAPI());
	const int width = this->options.getGraphics_ScreenWidth();
	const int height = this->options.getGraphics_ScreenHeight();
	const int windowMode = this->options.getGraphics_WindowMode();
	const int letterboxMode = this->options.getGraphics_LetterboxMode();
	const bool modernInterface = this->options.getGraphics_ModernInterface();
	if (!this->window.init(width, height, windowMode, letterboxMode, modernInterface, backendType))
	{
		DebugLogError("Couldn't init window.");
		return false;
	}

	return true;
}

bool Game::initRenderer(const std::string &dataFolderPath)
{
	const RenderBackendType backendType = static_cast<RenderBackendType>(this->options.getGraphics_GraphicsAPI());
	auto resolutionScaleFunc = [this]()
	{
		return this->options.getGraphics_ResolutionScale();
	};

	const int renderThreadsMode = this->options.getGraphics_RenderThreadsMode();
	const DitheringMode ditheringMode = static_cast<DitheringMode>(this->options.getGraphics_DitheringMode());
	const bool enableValidationLayers = this->options.getMisc_EnableValidationLayers();
	if (!this->renderer.init(&this->window, backendType, resolutionScaleFunc, renderThreadsMode, ditheringMode, enableValidationLayers,
		dataFolderPath))
	{
		DebugLogError("Couldn't init renderer.");
		return false;
	}

	return true;
}

void Game::initInputManager()
{
	this->inputManager.init(this->window);
}

void Game::initGlobalContext(int defaultCursorTextureID)
{
	this->defaultCursorTextureID = defaultCursorTextureID;
	this->globalContextID = this->uiManager.createContext(UiContextInitInfo(UiManager::GlobalContextName, GLOBAL_CONTEXT_DRAW_ORDER));
	DebugAssert(this->globalContextID >= 0);

	UiElementInitInfo cursorInitInfo;
	cursorInitInfo.name = "MouseCursor";
	cursorInitInfo.position = Int2(0, 0);
	cursorInitInfo.sizeType = UiTransformSizeType::Manual;
	cursorInitInfo.size = Int2(0, 0);
	cursorInitInfo.pivot = UiPivotType::TopLeft;
	cursorInitInfo.drawOrder = 0;
	cursorInitInfo.renderSpace = UiRenderSpace::Native;
	this->cursorImageElementID = this->uiManager.createImage(cursorInitInfo, defaultCursorTextureID, this->globalContextID, this->renderer);
	this->setCursorOverride(std::nullopt);

	GlobalListeners::add(*this);
}

void Game::initDebugTextBox()
{
	UiElementInitInfo elementInitInfo;
	elementInitInfo.name = DEBUG_TEXT_BOX_NAME;
	elementInitInfo.position = Int2(2, 2);
	elementInitInfo.pivot = UiPivotType::TopLeft;
	elementInitInfo.drawOrder = 1;
	elementInitInfo.renderSpace = UiRenderSpace::Classic;

	// Sized for the longest text any level writes.
	const std::string worstCaseLine(DEBUG_TEXT_LINE_LENGTH, 'W');
	UiTextBoxInitInfo textBoxInitInfo;
	for (int i = 0; i < DEBUG_TEXT_LINE_COUNT; i++)
	{
		textBoxInitInfo.worstCaseText += ((i > 0) ? "\n" : "") + worstCaseLine;
	}

	textBoxInitInfo.fontName = CommonUiView::DebugInfoFontName;
	textBoxInitInfo.textColor = Color(255, 255, 255);
	textBoxInitInfo.shadow = TextRenderShadowInfo(1, 1, Color(0, 0, 0));
	this->debugTextBoxElementID = this->uiManager.createTextBox(elementInitInfo, textBoxInitInfo, this->globalContextID, this->renderer);
	DebugAssert(this->debugTextBoxElementID >= 0);
}

void Game::updateDebugInfoText()
{
	const int profilerLevel = this->options.getMisc_ProfilerLevel();
	std::string text;
	if (profilerLevel >= 1)
	{
		text = makeDebugFrameText(this->frameTimeHistory);
	}

	if (profilerLevel >= 2)
	{
		const Int2 windowDims = this->window.getPixelDimensions();
		text += "\nWindow: " + std::to_string(windowDims.x) + "x" + std::to_string(windowDims.y);

		const RendererProfilerData3D &data3D = this->renderer.getLastFrameProfilerData3D();
		if ((data3D.width < 1) || (data3D.height < 1))
		{
			text += "\nNo profiler data available.";
		}
		else
		{
			text += makeDebugRendererText(this->renderer.getLastFrameProfilerData2D(), data3D, this->renderer.getLastFrameSubmitSeconds(),
				this->options.getGraphics_ResolutionScale());
		}
	}

	if (profilerLevel >= 3)
	{
		const CoordDouble3 eyeCoord = this->player.getEyeCoord();
		const Double3 &forward = this->player.forward;
		text += "\nChunk: " + eyeCoord.chunk.toString() + "\nChunk pos: " + String::fixedPrecision(eyeCoord.point.x, 2) + ", " +
		        String::fixedPrecision(eyeCoord.point.y, 2) + ", " + String::fixedPrecision(eyeCoord.point.z, 2) +
		        "\nDir: " + String::fixedPrecision(forward.x, 2) + ", " + String::fixedPrecision(forward.y, 2) + ", " +
		        String::fixedPrecision(forward.z, 2);

		const int contextID = this->uiManager.getTopMostActiveContext();
		text += "\n" + this->uiManager.getContext(contextID).name;
	}

	this->uiManager.setTextBoxText(this->debugTextBoxElementID, text);
}

bool Game::characterCreationIsActive() const
{
	return this->charCreationState != nullptr;
}

CharacterCreationState &Game::getCharacterCreationState() const
{
	DebugAssert(this->characterCreationIsActive());
	return *this->charCreationState;
}

void Game::setCharacterCreationState(std::unique_ptr<CharacterCreationState> state)
{
	this->charCreationState = std::move(state);
}

void Game::setNextContext(const char *contextName)
{
	this->nextContextName = contextName;
}

const std::string &Game::getNextContextName() const
{
	return this->nextContextName;
}

void Game::handleContextChanges()
{
	if (this->nextContextName.empty())
	{
		return;
	}

	const int activeContextID = this->uiManager.getTopMostActiveContext();
	DebugAssert(activeContextID >= 0);

	// The screen ends even under a pop-up of its own (a context it made, which has no end function): the pop-up goes
	// with it.
	const int screenContextID = this->uiManager.getTopMostActiveScreenContext();
	const int endingContextID = (screenContextID >= 0) ? screenContextID : activeContextID;
	const std::string endingContextName = this->uiManager.getContext(endingContextID).name;
	if (endingContextName != UiManager::GlobalContextName)
	{
		// The pop-ups over the screen, in case its end leaves one behind.
		const int screenDrawOrder = this->uiManager.getContext(endingContextID).drawOrder;
		std::vector<int> popUpContextIDs;
		for (const int contextID : this->uiManager.getActiveContextIDs())
		{
			const UiContext &context = this->uiManager.getContext(contextID);
			if ((context.drawOrder > screenDrawOrder) && (context.name != UiManager::GlobalContextName))
			{
				popUpContextIDs.emplace_back(contextID);
			}
		}

		const int contextID = this->uiManager.getContextByName(endingContextName.c_str());
		if ((contextID < 0) || !this->uiManager.getContext(contextID).active)
		{
			DebugLogErrorFormat("Expected UI context \"%s\" to be enabled.", endingContextName.c_str());
		}
		else if (const UiManager::EndContextFunc *endFunc = this->uiManager.tryGetEndContextFunc(endingContextName))
		{
			// A copy: ending a screen may register functions. A screen may have none (an empty one).
			const UiManager::EndContextFunc func = *endFunc;
			if (func)
			{
				func();
			}
		}

		for (const int popUpContextID : popUpContextIDs)
		{
			if (this->uiManager.isContextActive(popUpContextID))
			{
				DebugLogErrorFormat("UI context \"%s\" outlived its screen \"%s\"; closed.",
				                    this->uiManager.getContext(popUpContextID).name.c_str(), endingContextName.c_str());
				this->uiManager.setContextEnabled(popUpContextID, false);
			}
		}
	}

	const int nextContextID = this->uiManager.getContextByName(this->nextContextName.c_str());
	if ((nextContextID >= 0) && this->uiManager.getContext(nextContextID).active)
	{
		DebugLogErrorFormat("UI context \"%s\" already enabled.", this->nextContextName.c_str());
		this->nextContextName.clear();
		return;
	}

	if (const UiManager::BeginContextFunc *beginFunc = this->uiManager.tryGetBeginContextFunc(this->nextContextName))
	{
		const UiManager::BeginContextFunc func = *beginFunc;
		if (func)
		{
			func(*this);
		}
	}

	this->nextContextName.clear();
}

void Game::setCursorOverride(const std::optional<UiCursorOverrideState> &cursorOverride)
{
	const int textureID = cursorOverride.has_value() ? cursorOverride->textureID : this->defaultCursorTextureID;
	this->uiManager.setImageTexture(this->cursorImageElementID, textureID);
	const UiPivotType pivot = cursorOverride.has_value() ? cursorOverride->pivotType : UiPivotType::TopLeft;
	this->uiManager.setTransformPivot(this->cursorImageElementID, pivot);

	const std::optional<Int2> textureDims = this->renderer.tryGetUiTextureDims(textureID);
	DebugAssert(textureDims.has_value());

	const double cursorScale = this->options.getGraphics_CursorScale();
	const Int2 size(static_cast<int>(static_cast<double>(textureDims->x) * cursorScale),
		static_cast<int>(static_cast<double>(textureDims->y) * cursorScale));
	this->uiManager.setTransformSize(this->cursorImageElementID, size);
}
