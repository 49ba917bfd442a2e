#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "FramePacer.h"
#include "Game.h"
#include "PhysicsContactListener.h"
#include "RenderStageUtils.h"

#include "Audio/MusicDefinition.h"
#include "Audio/MusicLibrary.h"
#include "Collision/PhysicsBodyActivationListener.h"
#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Interface/GameWorldUiView.h"
#include "Interface/IntroUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Sky/SkyInfoDefinition.h"
#include "UI/UiDrawCommandList.h"
#include "World/MapDefinition.h"

#include "debug/Debug.h"

namespace
{
	// The physics adapter steps on the calling thread.
	constexpr int PHYSICS_THREAD_COUNT = 1;

	constexpr int DEBUG_QUADTREE_PROFILER_LEVEL = 3;

	// Runs one stage of a frame. An exception ends the program with the stage's message: a half-run stage
	// leaves the world in no state worth saving.
	template<typename StageFunc>
	void runStage(const FrameLoopHost &host, FrameStage stage, const char *errorFormat, StageFunc &&stageFunc)
	{
		try
		{
			if (host.onStageBegin)
			{
				host.onStageBegin(stage);
			}

			stageFunc();
		}
		catch (const std::exception &e)
		{
			DebugCrashFormat(errorFormat, e.what());
		}
	}
}

void Game::loop()
{
	this->loop(FrameLoopHost::makeSystem());
}

void Game::loop(const FrameLoopHost &host)
{
	// The physics world is stepped only inside the loop, so its layer objects and listeners live here; the
	// listeners are taken off again before they go.
	const PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
	const PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
	const PhysicsObjectLayerPairFilter objectLayerPairFilter;
	PhysicsBodyActivationListener bodyActivationListener;
	PhysicsContactListener contactListener(*this);

	DebugLogFormat("Initializing physics with %d threads, %d max bodies.", PHYSICS_THREAD_COUNT, MAX_PHYSICS_BODIES);
	this->physicsSystem.Init(MAX_PHYSICS_BODIES, broadPhaseLayerInterface, objectVsBroadPhaseLayerFilter, objectLayerPairFilter);
	this->physicsSystem.SetBodyActivationListener(&bodyActivationListener);
	this->physicsSystem.SetContactListener(&contactListener);

	// The first context exists before the first frame; the main menu when no first screen could be prepared.
	const std::string startupContextName = IntroUiModel::prepareStartupContext(*this);
	this->setNextContext(startupContextName.empty() ? MainMenuUI::ContextName : startupContextName.c_str());
	this->handleContextChanges();
	this->startMainMenuMusic();

	FramePacer pacer(host);
	while (this->running)
	{
		const int64_t elapsedNanoseconds = pacer.waitForNextFrame(this->options.getGraphics_TargetFPS());
		const double frameSeconds = static_cast<double>(elapsedNanoseconds) / static_cast<double>(FramePacer::NANOSECONDS_PER_SECOND);
		std::copy_backward(this->frameTimeHistory.begin(), this->frameTimeHistory.end() - 1, this->frameTimeHistory.end());
		this->frameTimeHistory[0] = frameSeconds;

		const double deltaTime = FramePacer::makeDeltaTime(elapsedNanoseconds);
		const int physicsStepCount = FramePacer::makePhysicsStepCount(deltaTime);

		runStage(host, FrameStage::Input, "User input exception: %s", [&]() { this->handleInput(frameSeconds, deltaTime); });
		runStage(host, FrameStage::Tick, "Tick exception: %s", [&]() { this->tick(deltaTime, physicsStepCount); });
		runStage(host, FrameStage::LateTick, "Late tick exception: %s", [&]() { this->applySceneChange(); });
		runStage(host, FrameStage::Render, "Render exception: %s", [&]() { this->render(); });
		runStage(host, FrameStage::CleanUp, "Clean-up exception: %s", [&]() { this->endFrame(); });
	}

	this->releasePhysics();

	// As on the fatal path: without a change the player's file stays as they wrote it, comments included.
	if (this->options.hasUnsavedChanges())
	{
		this->options.saveChanges();
	}

	this->physicsSystem.SetContactListener(nullptr);
	this->physicsSystem.SetBodyActivationListener(nullptr);
}

void Game::startMainMenuMusic()
{
	// It plays through the intro as well.
	const MusicDefinition *mainMenuMusicDef = MusicLibrary::getInstance().getRandomMusicDefinition(MusicType::MainMenu, this->random);
	if (mainMenuMusicDef != nullptr)
	{
		this->audioManager.playMusic(mainMenuMusicDef->filename, true);
	}
	else
	{
		DebugLogWarning("Missing main menu music.");
		this->audioManager.stopMusic();
	}
}

void Game::handleInput(double frameSeconds, double deltaTime)
{
	// A switch asked for by one event's listener applies before the next event is heard. Once a scene change is queued
	// (a quick start, a new character's first dungeon, a door, a journey's end), the frame's other events wait for the
	// late tick to apply it: they are meant for the new scene, and a screen opened with it has no scene before then.
	this->inputManager.update(
	    *this, frameSeconds, this->uiManager, [this]() { this->handleContextChanges(); },
	    [this]() { return this->gameState.hasPendingSceneChange(); });
	this->handleContextChanges();

	// The cursor image is drawn in window pixels with its pivot at the mouse.
	this->uiManager.setTransformPosition(this->cursorImageElementID, this->inputManager.getMousePosition());

	const Int2 windowDims = this->window.getPixelDimensions();
	this->uiManager.update(deltaTime, this->renderer, this->textureManager, windowDims, this->window.getLetterboxAspectRatio());
}

void Game::applySceneChange()
{
	if (this->gameState.hasPendingSceneChange())
	{
		this->gameState.applyPendingSceneChange(*this, this->physicsSystem, 0.0);
	}
}

void Game::render()
{
	RenderDrawCommandList drawCommandList;
	UiDrawCommandList uiCommandList;
	RenderCamera camera;
	RenderFrameSettings frameSettings = RenderStageUtils::makeDefaultFrameSettings();

	// A screen may still ask for the scene when its map has gone (a new game clears it before the next screen opens).
	const bool isSceneDrawn = this->shouldRenderScene && this->isSceneLoaded();
	if (isSceneDrawn)
	{
		const MapDefinition &mapDef = this->gameState.getActiveMapDef();
		const MapType mapType = mapDef.getMapType();
		const bool hasInteriorFog = (mapType == MapType::Interior) &&
			mapDef.getSkyInfoForSky(this->gameState.getActiveSkyIndex()).hasInteriorFog();
		const WeatherType weatherType = this->gameState.getWeatherDefinition().type;
		const Clock &clock = this->gameState.getClock();
		const bool isFoggy = RenderStageUtils::isFoggy(mapType == MapType::Interior, hasInteriorFog, weatherType, clock);
		const WeatherInstance &weatherInst = this->gameState.getWeatherInstance();

		// Back to front: the sky, the voxels, the entities, then the weather before everything.
		const RenderSkyManager &renderSkyManager = this->sceneManager.renderSkyManager;
		const RenderEntityManager &renderEntityManager = this->sceneManager.renderEntityManager;
		const RenderWeatherManager &renderWeatherManager = this->sceneManager.renderWeatherManager;
		drawCommandList.addDrawCalls(renderSkyManager.getBackgroundDrawCalls());
		drawCommandList.addDrawCalls(renderSkyManager.getObjectDrawCalls());
		drawCommandList.addDrawCalls(this->sceneManager.renderVoxelChunkManager.getDrawCalls());
		drawCommandList.addDrawCalls(renderEntityManager.getDrawCalls());
		drawCommandList.addDrawCalls(renderEntityManager.getGhostDrawCalls());
		drawCommandList.addDrawCalls(renderEntityManager.getPuddleSecondPassDrawCalls());
		if (isFoggy && weatherInst.hasHeavyFog())
		{
			drawCommandList.addDrawCalls(renderWeatherManager.getFogDrawCalls());
		}

		if (weatherInst.hasRain())
		{
			drawCommandList.addDrawCalls(renderWeatherManager.getRainDrawCalls());
		}

		if (weatherInst.hasSnow())
		{
			drawCommandList.addDrawCalls(renderWeatherManager.getSnowDrawCalls());
		}

		frameSettings = RenderStageUtils::makeSceneFrameSettings(mapType, hasInteriorFog, weatherType, clock,
		                                                         this->gameState.getChasmAnimSeconds(), this->sceneManager, this->options);

		// Made anew: the late tick may have moved the player.
		camera = RenderStageUtils::makeSceneCamera(this->player.getEyePosition(), this->player.yaw, this->player.pitch, this->options,
		                                           this->window);
	}

	uiCommandList.addElements(this->uiManager.getRenderElements());

	const int profilerLevel = this->options.getMisc_ProfilerLevel();
	this->uiManager.setElementActive(this->debugTextBoxElementID, profilerLevel > 0);
	if (profilerLevel > 0)
	{
		this->updateDebugInfoText();
	}

	// At the highest level, the visibility quadtree of the chunk holding the player's eye.
	std::array<RenderElement2D, DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT> quadtreeElements;
	if ((profilerLevel >= DEBUG_QUADTREE_PROFILER_LEVEL) && isSceneDrawn)
	{
		const CoordDouble3 eyeCoord = this->player.getEyeCoord();
		const VoxelFrustumCullingChunkManager &cullingChunkManager = this->sceneManager.voxelFrustumCullingChunkManager;
		const int chunkIndex = cullingChunkManager.tryGetChunkIndex(eyeCoord.chunk);
		if (chunkIndex >= 0)
		{
			const int leafX = std::clamp(static_cast<int>(std::floor(eyeCoord.point.x)), 0, Chunk::WIDTH - 1);
			const int leafZ = std::clamp(static_cast<int>(std::floor(eyeCoord.point.z)), 0, Chunk::DEPTH - 1);
			GameWorldUiView::updateDebugVoxelVisibilityQuadtree(this->debugQuadtreeState, cullingChunkManager.getChunkAtIndex(chunkIndex),
			                                                    leafX, leafZ, this->renderer);
			const int elementCount = GameWorldUiView::makeDebugVoxelVisibilityQuadtreeElements(
			    this->debugQuadtreeState, this->window.getPixelDimensions(), quadtreeElements);
			uiCommandList.addElements(Span<const RenderElement2D>(quadtreeElements.data(), elementCount));
		}
	}

	this->renderer.submitFrame(drawCommandList, uiCommandList, camera, frameSettings);
}

void Game::endFrame()
{
	this->sceneManager.chunkManager.cleanUp();
	this->sceneManager.voxelChunkManager.cleanUp();

	this->sceneManager.entityChunkManager.endFrame(this->physicsSystem, this->renderer);

	this->sceneManager.voxelFaceCombineChunkManager.endFrame();
}

void Game::releasePhysics()
{
	this->player.freePhysics();

	CollisionChunkManager &collisionChunkManager = this->sceneManager.collisionChunkManager;
	Physics::BodyInterface &bodyInterface = this->physicsSystem.GetBodyInterface();
	for (int i = collisionChunkManager.getChunkCount() - 1; i >= 0; i--)
	{
		collisionChunkManager.getChunkAtIndex(i).freePhysicsCompoundBodies(bodyInterface);
		collisionChunkManager.recycleChunk(i);
	}
}
