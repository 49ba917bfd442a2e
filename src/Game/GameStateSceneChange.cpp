#include <cmath>
#include <utility>

#include "Game.h"
#include "GameState.h"
#include "RenderStageUtils.h"

#include "Entities/EntityDefinitionLibrary.h"
#include "Physics/PhysicsSystem.h"
#include "Player/CombatReactionsRecorder.h"
#include "Rendering/RenderCamera.h"
#include "World/Chunk.h"

#include "debug/Debug.h"

// Applying the one queued scene change: the player's new place, then every chunk and per-scene render
// resource thrown away and the new scene made complete before its first frame is drawn.

namespace
{
	// The chunk holding a voxel coordinate that may lie outside 0..63, and the voxel's column in it.
	int floorDivideByChunk(int value)
	{
		return static_cast<int>(std::floor(static_cast<double>(value) / Chunk::WIDTH));
	}

	int wrapIntoChunk(int value)
	{
		return value - (floorDivideByChunk(value) * Chunk::WIDTH);
	}

	Double3 makeWorldPoint(const Int2 &chunk, double pointX, double y, double pointZ)
	{
		return Double3((static_cast<double>(chunk.x) * Chunk::WIDTH) + pointX, y, (static_cast<double>(chunk.y) * Chunk::DEPTH) + pointZ);
	}
} // namespace

void GameState::tickNewSceneFrame(Game &game, Physics::PhysicsSystem &physicsSystem)
{
	// Without the game-world screen, an enemy's blow still lands (the player may be hurt) and sounds; the
	// screen's part of it (the hurt flash) is dropped.
	CombatReactionsRecorder screenlessReactions(game.audioManager);
	CombatReactions &reactions = game.hasGameWorldReactions() ? game.getGameWorldReactions() : screenlessReactions;

	const Player &player = game.player;
	SceneManager &sceneManager = game.sceneManager;
	const ChunkManager &chunkManager = sceneManager.chunkManager;
	const RenderCamera camera =
	    RenderStageUtils::makeSceneCamera(player.getEyePosition(), player.yaw, player.pitch, game.options, game.window);
	this->tickVoxels(0.0, game);
	this->tickEntitiesPrePhysicsStep(0.0, game, reactions);
	sceneManager.entityChunkManager.updatePostPhysicsStep(sceneManager.voxelChunkManager, physicsSystem);
	sceneManager.collisionChunkManager.update(0.0, chunkManager.getActiveChunkPositions(), chunkManager.getNewChunkPositions(),
	                                          chunkManager.getFreedChunkPositions(), this->getActiveCeilingScale(),
	                                          sceneManager.voxelChunkManager, sceneManager.voxelBoxCombineChunkManager, physicsSystem);
	this->tickSky(0.0, game);
	this->tickVisibility(camera, game);
	this->tickRendering(0.0, camera, false, game);
}

void GameState::applyPendingSceneChange(Game &game, Physics::PhysicsSystem &physicsSystem, double dt)
{
	static_cast<void>(dt);
	Player &player = game.player;

	if (this->hasPendingMapDefChange())
	{
		// A discarded map takes any exterior it was holding with it: nothing is nested any more.
		if (!this->nextMapDiscardsActive)
		{
			this->prevMapDef = std::move(this->activeMapDef);
		}
		else
		{
			this->prevMapDef.clear();
		}

		this->activeMapDef.clear();
		const bool useReturnCoord = this->prevMapReturnCoord.has_value() && this->nextMapDiscardsActive;
		this->nextMapDiscardsActive = false;

		if (this->nextMapDefLocationIDs.has_value())
		{
			this->provinceIndex = this->nextMapDefLocationIDs->provinceID;
			this->locationIndex = this->nextMapDefLocationIDs->locationID;
			this->nextMapDefLocationIDs = std::nullopt;
		}

		this->activeLevelIndex = this->nextMapDef.getStartLevelIndex().value_or(0);
		this->activeMapDef = std::move(this->nextMapDef);
		this->nextMapDef.clear();

		if (this->nextMapDefWeatherDef.has_value())
		{
			this->weatherDef = *this->nextMapDefWeatherDef;
			this->nextMapDefWeatherDef = std::nullopt;
		}

		Int2 startChunk = Int2::Zero;
		double startPointX = 0.0;
		double startPointZ = 0.0;
		if (this->nextMapStartCoord.has_value())
		{
			startChunk = this->nextMapStartCoord->chunk;
			startPointX = this->nextMapStartCoord->voxel.x + 0.5;
			startPointZ = this->nextMapStartCoord->voxel.y + 0.5;
			this->nextMapStartCoord = std::nullopt;
		}
		else if (useReturnCoord)
		{
			startChunk = this->prevMapReturnCoord->chunk;
			startPointX = this->prevMapReturnCoord->voxel.x + 0.5;
			startPointZ = this->prevMapReturnCoord->voxel.z + 0.5;
			this->prevMapReturnCoord = std::nullopt;
		}
		else if (this->activeMapDef.getStartPointCount() == 0)
		{
			DebugLogWarning("No valid start coord for map definition change.");
		}
		else
		{
			const Double2 &startPoint = this->activeMapDef.getStartPoint(0);
			startChunk =
			    Int2(static_cast<int>(std::floor(startPoint.x / Chunk::WIDTH)), static_cast<int>(std::floor(startPoint.y / Chunk::DEPTH)));
			startPointX = startPoint.x - (static_cast<double>(startChunk.x) * Chunk::WIDTH);
			startPointZ = startPoint.y - (static_cast<double>(startChunk.y) * Chunk::DEPTH);
		}

		const Int2 &offset = this->nextMapPlayerStartOffset;
		player.setFeetPosition(makeWorldPoint(startChunk, startPointX + offset.x, this->getActiveCeilingScale(), startPointZ + offset.y));
		this->nextMapPlayerStartOffset = Int2::Zero;
	}
	else if (this->hasPendingLevelIndexChange())
	{
		this->activeLevelIndex = this->nextLevelIndex;
		this->nextLevelIndex = -1;

		// Counted from the stair's own chunk: a stair on a chunk border can put the player in the next chunk.
		const Int2 &offset = this->nextMapPlayerStartOffset;
		const int voxelX = this->nextLevelVoxel.voxel.x + offset.x;
		const int voxelZ = this->nextLevelVoxel.voxel.y + offset.y;
		const Int2 chunk(this->nextLevelVoxel.chunk.x + floorDivideByChunk(voxelX),
		                 this->nextLevelVoxel.chunk.y + floorDivideByChunk(voxelZ));
		player.setFeetPosition(
		    makeWorldPoint(chunk, wrapIntoChunk(voxelX) + 0.5, this->getActiveCeilingScale(), wrapIntoChunk(voxelZ) + 0.5));

		// Facing away from the stair; an offset of (0, 0) has no direction and is fatal.
		const Double3 eye = player.getEyePosition();
		player.lookAt(Double3(eye.x + offset.x, eye.y, eye.z + offset.y));

		this->nextMapPlayerStartOffset = Int2::Zero;
		this->nextLevelVoxel = CoordInt2();
	}
	else
	{
		DebugCrash("Not implemented: Unhandled scene change case.");
	}

	player.setPhysicsVelocity(Double3::Zero);

	const Double3 eye = player.getEyePosition();
	const Int2 playerChunk(static_cast<int>(std::floor(eye.x / Chunk::WIDTH)), static_cast<int>(std::floor(eye.z / Chunk::DEPTH)));
	SceneManager &sceneManager = game.sceneManager;
	ChunkManager &chunkManager = sceneManager.chunkManager;
	chunkManager.clear();
	chunkManager.update(playerChunk, game.options.getMisc_ChunkDistance());

	// Every chunk of the old scene, in the order the ticks would have made them.
	Renderer &renderer = game.renderer;
	sceneManager.voxelChunkManager.recycleAllChunks();
	sceneManager.entityChunkManager.recycleAllChunks(physicsSystem, renderer);
	sceneManager.voxelBoxCombineChunkManager.recycleAllChunks();
	sceneManager.voxelFaceEnableChunkManager.recycleAllChunks();
	sceneManager.voxelFaceCombineChunkManager.recycleAllChunks();
	sceneManager.collisionChunkManager.recycleAllChunks(physicsSystem.GetBodyInterface());
	sceneManager.voxelFrustumCullingChunkManager.recycleAllChunks();
	sceneManager.entityVisibilityChunkManager.recycleAllChunks();

	sceneManager.renderVoxelChunkManager.unloadScene(renderer);
	sceneManager.renderEntityManager.unloadScene(renderer);
	sceneManager.skyInstance.clear();
	sceneManager.renderLightManager.unloadScene();
	sceneManager.renderSkyManager.unloadScene(renderer);

	TextureManager &textureManager = game.textureManager;
	const int skyIndex = this->getActiveSkyIndex();
	const SkyInfoDefinition &skyInfoDef = this->activeMapDef.getSkyInfoForSky(skyIndex);
	sceneManager.skyInstance.init(this->activeMapDef.getSky(skyIndex), skyInfoDef, this->date.day, textureManager);

	// Spell and hit effects can appear anywhere, so their materials are ready before any is made.
	const EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
	for (int i = 0; i < entityDefLibrary.getDefinitionCount(); i++)
	{
		if (entityDefLibrary.getDefinition(i).type == EntityDefinitionType::Vfx)
		{
			sceneManager.renderEntityManager.loadMaterialsForEntity(i, textureManager, renderer);
		}
	}

	sceneManager.renderSkyManager.loadScene(sceneManager.skyInstance, skyInfoDef, textureManager, renderer);
	this->weatherInst.init(this->weatherDef, this->clock, game.random);

	this->entityInitInfoQueue.clear();
	this->guardSpawnState.clearQueue();
	this->automapDirectionsEntries.clear();
	this->hasLoggedMissingCitizenDefs = false;

	this->tickNewSceneFrame(game, physicsSystem);

	// Both selectors go, so that a jingle queued without music can't block the next change's music.
	if (this->nextMusicFunc)
	{
		const MusicDefinition *musicDef = this->nextMusicFunc(game);
		const MusicDefinition *jingleMusicDef = this->nextJingleMusicFunc ? this->nextJingleMusicFunc(game) : nullptr;
		game.audioManager.setMusic(musicDef, jingleMusicDef);
	}

	this->nextMusicFunc = SceneChangeMusicFunc();
	this->nextJingleMusicFunc = SceneChangeMusicFunc();
}
