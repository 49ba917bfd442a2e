#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "GameCombatContext.h"
#include "GameMapLogic.h"
#include "GameState.h"
#include "LevelTransitionCalculation.h"
#include "RenderStageUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Input/MouseButtonType.h"
#include "Interface/GameWorldUiModel.h"
#include "Math/Rect.h"
#include "Player/CombatLogic.h"
#include "Player/CombatReactions.h"
#include "Player/PlayerLogic.h"
#include "Rendering/RenderCamera.h"
#include "Stats/CharacterClassLibrary.h"
#include "World/Chunk.h"

#include "utilities/Span.h"
#include "utilities/String.h"

#include "debug/Debug.h"

// The world part of the tick stage: one frame of the game world, from the player's input to the render data.

namespace
{
	constexpr char INTERFACE_BAR_IMAGE[] = "P1.IMG";

	// The classic scene view's nine cursor regions (top, middle and bottom bands, each left, centre and right) in
	// window pixels, from their 320 x 200 layout.
	std::array<Rect, PlayerLogic::CURSOR_REGION_COUNT> makeClassicCursorRegions(const Int2 &windowDims)
	{
		constexpr std::array<std::array<int, 4>, PlayerLogic::CURSOR_REGION_COUNT> CLASSIC_REGIONS = { {
			{ 0, 0, 141, 49 },
			{ 141, 0, 38, 49 },
			{ 179, 0, 141, 49 },
			{ 0, 49, 90, 70 },
			{ 90, 49, 140, 70 },
			{ 230, 49, 90, 70 },
			{ 0, 119, 141, 28 },
			{ 141, 119, 38, 28 },
			{ 179, 119, 141, 28 },
		} };

		const double scaleX = static_cast<double>(windowDims.x) / 320.0;
		const double scaleY = static_cast<double>(windowDims.y) / 200.0;
		const auto scale = [](int value, double factor) { return static_cast<int>(std::ceil(value * factor)); };
		std::array<Rect, PlayerLogic::CURSOR_REGION_COUNT> regions;
		for (size_t i = 0; i < regions.size(); i++)
		{
			const std::array<int, 4> &region = CLASSIC_REGIONS[i];
			regions[i] = Rect(scale(region[0], scaleX), scale(region[1], scaleY), scale(region[2], scaleX), scale(region[3], scaleY));
		}

		return regions;
	}

	// The chunk of a world position, rounding toward minus infinity.
	Int2 getChunkOfPoint(const Double3 &point)
	{
		return Int2(static_cast<int>(std::floor(point.x / Chunk::WIDTH)), static_cast<int>(std::floor(point.z / Chunk::DEPTH)));
	}

	// What this frame's attack reads of the mouse. A classic swing is the drag since the input manager last
	// sampled the cursor, at most 1/30 s ago, so a drag of the same speed swings at any frame rate. The
	// classic bow aims through the cursor, and not while the cursor lies on the interface bar.
	PlayerLogic::AttackInput makeAttackInput(Game &game)
	{
		const InputManager &inputManager = game.inputManager;
		const Int2 mousePosition = inputManager.getMousePosition();
		PlayerLogic::AttackInput input;
		input.isModernInterface = game.options.getGraphics_ModernInterface();
		input.isRightButtonHeld = inputManager.mouseButtonIsDown(MouseButtonType::Right);
		input.cursorDrag = mousePosition - inputManager.getPreviousMousePosition();
		input.windowDims = game.window.getPixelDimensions();
		if (input.isModernInterface)
		{
			input.rangedAim = game.player.forward;
		}
		else if (input.isRightButtonHeld)
		{
			const std::optional<int> barMetadataID = game.textureManager.tryGetMetadataID(INTERFACE_BAR_IMAGE);
			if (!barMetadataID.has_value())
			{
				DebugCrashFormat("Couldn't get game world interface metadata ID for \"%s\".", INTERFACE_BAR_IMAGE);
			}

			const int barHeight = game.textureManager.getMetadata(*barMetadataID).getHeight(0);
			if (game.window.nativeToOriginal(mousePosition).y < (200 - barHeight))
			{
				input.rangedAim = GameWorldUiModel::screenToWorldRayDirection(game, mousePosition);
			}
		}

		return input;
	}
} // namespace

std::optional<std::string> Game::makeStatusEffectText(int prevDiseaseID, double prevParalysisSeconds, const Player &player,
                                                      const ExeDataStatus &status)
{
	const std::string *effectName = nullptr;
	if ((player.diseaseID >= 0) && (player.diseaseID != prevDiseaseID))
	{
		effectName = &status.effectsList[1];
	}
	else if ((player.paralysisSeconds > 0.0) && !(prevParalysisSeconds > 0.0))
	{
		effectName = &status.effectNames[0];
	}

	if (effectName == nullptr)
	{
		return std::nullopt;
	}

	std::string text = status.effect;
	String::replaceFirst(text, "%s", *effectName);
	if (!text.empty())
	{
		text.pop_back();
	}

	return text;
}

bool Game::isSceneLoaded() const
{
	return (this->gameState.getActiveMapDef().getMapType() != MapType::None) && (this->gameState.getActiveLevelIndex() >= 0);
}

void Game::tick(double deltaTime, int physicsStepCount)
{
	if (this->shouldSimulateScene && this->isSceneLoaded())
	{
		this->tickWorld(deltaTime, physicsStepCount);
	}

	// Every frame, also while the world stands still: finished one-shots give their sources back and a queued song starts.
	this->audioManager.update();
}

void Game::tickWorld(double dt, int physicsStepCount)
{
	GameState &gameState = this->gameState;
	Player &player = this->player;
	SceneManager &scene = this->sceneManager;
	const Options &options = this->options;
	CombatReactions &reactions = this->getGameWorldReactions();
	const Int2 windowDims = this->window.getPixelDimensions();
	const bool isGhostMode = options.getMisc_GhostMode();

	const std::array<Rect, PlayerLogic::CURSOR_REGION_COUNT> cursorRegions = makeClassicCursorRegions(windowDims);
	const Span<const Rect> cursorRegionSpan(cursorRegions.data(), static_cast<int>(cursorRegions.size()));
	const bool canActBeforeMoving = PlayerLogic::canAct(player, gameState);
	PlayerLogic::turnFromInput(player, this->inputManager, options, canActBeforeMoving, cursorRegionSpan, windowDims, dt);
	PlayerLogic::moveFromInput(player, this->inputManager, options, canActBeforeMoving, cursorRegionSpan, dt);

	// The status effect text compares against the condition before this frame's ticks.
	const int prevDiseaseID = player.diseaseID;
	const double prevParalysisSeconds = player.paralysisSeconds;

	const Int2 playerChunk = player.isPhysicsInited() ? getChunkOfPoint(player.getPhysicsPosition()) : Int2::Zero;
	ChunkManager &chunkManager = scene.chunkManager;
	chunkManager.update(playerChunk, options.getMisc_ChunkDistance());

	gameState.tickGameClock(dt, *this, reactions);

	double chasmAnimSeconds = gameState.getChasmAnimSeconds() + dt;
	if (chasmAnimSeconds >= CHASM_ANIM_PERIOD_SECONDS)
	{
		chasmAnimSeconds = std::fmod(chasmAnimSeconds, CHASM_ANIM_PERIOD_SECONDS);
	}

	gameState.setChasmAnimSeconds(chasmAnimSeconds);

	gameState.tickSky(dt, *this);

	// A minimised window may report no pixels; the particles then move as in a square view.
	const double windowAspect = static_cast<double>(std::max(windowDims.x, 1)) / static_cast<double>(std::max(windowDims.y, 1));
	gameState.getWeatherInstance().update(dt, gameState.getClock(), windowAspect, this->random, this->audioManager);

	reactions.tickTextBoxes(dt);
	gameState.tickPlayerCondition(dt, *this, reactions);

	const double ceilingScale = gameState.getActiveCeilingScale();
	CombatLogic::Context combatContext = GameCombatContext::make(*this);
	player.weaponAnimInst.update(dt);
	PlayerLogic::tickWeaponAttack(makeAttackInput(*this), PlayerLogic::canAct(player, gameState), scene.voxelChunkManager, ceilingScale,
	                              combatContext);

	gameState.tickPlayerLevel(*this, reactions);
	gameState.tickVoxels(dt, *this);
	scene.collisionChunkManager.update(dt, chunkManager.getActiveChunkPositions(), chunkManager.getNewChunkPositions(),
	                                   chunkManager.getFreedChunkPositions(), ceilingScale, scene.voxelChunkManager,
	                                   scene.voxelBoxCombineChunkManager, this->physicsSystem);

	if (!isGhostMode)
	{
		if ((player.movementMode == Player::MOVEMENT_MODE_WALKING) && !player.groundState.onGround)
		{
			player.accelerate(Double3(0.0, -1.0, 0.0), 9.81, dt);
		}

		// A paralysed or resting player on the ground doesn't slide.
		if (player.groundState.onGround && !PlayerLogic::canAct(player, gameState))
		{
			player.setPhysicsVelocity(Double3::Zero);
		}
	}

	gameState.tickEntitiesPrePhysicsStep(dt, *this, reactions);

	// The contact listener queues combat results, explosions and a level transition during the step.
	this->physicsSystem.Update(static_cast<float>(dt), physicsStepCount);

	const MapType mapType = gameState.getActiveMapDef().getMapType();
	player.updatePostPhysics(dt, ceilingScale, mapType == MapType::Interior, scene.voxelChunkManager, scene.collisionChunkManager,
	                         gameState.getWeatherDefinition(), gameState.getClock(), this->random, this->audioManager);
	scene.entityChunkManager.updatePostPhysicsStep(scene.voxelChunkManager, this->physicsSystem);

	PlayerLogic::resolveVoxelHits(scene.voxelChunkManager, ceilingScale, combatContext);
	CombatLogic::processCombatResults(combatContext);

	// Arrows of this frame's attack, explosions of the step and effects of the combat results are all made here.
	std::vector<EntityInitInfo> &entityInitInfoQueue = gameState.getEntityInitInfoQueue();
	for (const EntityInitInfo &initInfo : entityInitInfoQueue)
	{
		scene.entityChunkManager.createEntity(initInfo, this->random, this->physicsSystem, this->renderer);
		if (!initInfo.soundFilename.empty())
		{
			this->audioManager.playSoundOneShot(initInfo.soundFilename, initInfo.position);
		}
	}

	entityInitInfoQueue.clear();

	// Only queues a change; the late tick applies it. The request goes whatever came of it.
	const std::optional<LevelTransitionCalculation> levelTransition = gameState.getLevelTransitionCalculation();
	if (levelTransition.has_value())
	{
		MapLogic::handleInteriorLevelTransition(*this, levelTransition->playerCoord, levelTransition->transitionCoord);
		gameState.clearLevelTransitionCalculation();
	}

	const Double3 eye = player.getEyePosition();
	const RenderCamera camera = RenderStageUtils::makeSceneCamera(eye, player.yaw, player.pitch, options, this->window);
	const std::optional<std::string> effectText =
	    makeStatusEffectText(prevDiseaseID, prevParalysisSeconds, player, BinaryAssetLibrary::getInstance().getExeData().status);
	if (effectText.has_value())
	{
		reactions.setEffectText(*effectText);
	}

	// Voxel transforms are relative to the camera's chunk: all are rebuilt when the eye isn't in the player's chunk,
	// and always in ghost mode.
	const bool rebuildAllTransforms = (getChunkOfPoint(eye) != playerChunk) || isGhostMode;
	gameState.tickVisibility(camera, *this);
	gameState.tickRendering(dt, camera, rebuildAllTransforms, *this);

	this->audioManager.updateListener(eye, player.forward, player.up);
}
