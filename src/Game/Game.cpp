#include "Game.h"
#include "GlobalListeners.h"

#include "debug/Debug.h"

Game::Game()
	: Game(Renderer::makeBackend) { }

Game::Game(const Renderer::BackendFactory &backendFactory)
	: renderer(backendFactory)
{
	this->frameTimeHistory.fill(0.0);
	this->globalContextID = -1;
	this->cursorImageElementID = -1;
	this->defaultCursorTextureID = -1;
	this->debugTextBoxElementID = -1;
	this->shouldSimulateScene = false;
	this->shouldRenderScene = false;
	this->running = true;
}

Game::~Game()
{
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

	const std::string activeContextName = this->uiManager.getContext(activeContextID).name;
	if (activeContextName != UiManager::GlobalContextName)
	{
		const int contextID = this->uiManager.getContextByName(activeContextName.c_str());
		if ((contextID < 0) || !this->uiManager.getContext(contextID).active)
		{
			DebugLogErrorFormat("Expected UI context \"%s\" to be enabled.", activeContextName.c_str());
		}
		else if (const UiManager::EndContextFunc *endFunc = this->uiManager.tryGetEndContextFunc(activeContextName))
		{
			// A copy: ending a screen may register functions. A screen may have none (an empty one).
			const UiManager::EndContextFunc func = *endFunc;
			if (func)
			{
				func();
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
