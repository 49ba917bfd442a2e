#include <optional>
#include <string>

#include "Game.h"
#include "GameEntityFrameListener.h"
#include "GameState.h"
#include "RenderStageUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/CitizenGenInfo.h"
#include "Entities/EntityDefinitionKey.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Entities/EntityFramePlayer.h"
#include "Entities/EntityGenInfo.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "Rendering/RenderCamera.h"
#include "Time/DovraClockUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"

#include "debug/Debug.h"

// The scene's per-frame ticks: what each reads of the game state and in which order it drives the scene
// manager's chunk, visibility and render managers.

namespace
{
	bool isPlayerWeaponSheathed(const Player &player)
	{
		const WeaponAnimationDefinition &animDef =
		    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
		int sheathedStateIndex = -1;
		return animDef.tryGetStateIndex(WeaponAnimationUtils::STATE_SHEATHED, &sheathedStateIndex) &&
		       (player.weaponAnimInst.currentStateIndex == sheathedStateIndex);
	}

	// The first citizen definition of the sex and climate, in definition order.
	std::optional<int> findCitizenDefID(bool male, DovraClimateType climateType, const EntityDefinitionLibrary &entityDefLibrary)
	{
		EntityDefinitionKey key;
		key.initCitizen(male, static_cast<int>(climateType));
		int defID = -1;
		if (!entityDefLibrary.tryGetDefinitionID(key, &defID))
		{
			return std::nullopt;
		}

		return defID;
	}
} // namespace

void GameState::tickVoxels(double dt, Game &game)
{
	SceneManager &sceneManager = game.sceneManager;
	const ChunkManager &chunkManager = sceneManager.chunkManager;
	const Span<const Int2> activePositions = chunkManager.getActiveChunkPositions();
	const Span<const Int2> newPositions = chunkManager.getNewChunkPositions();
	const Span<const Int2> freedPositions = chunkManager.getFreedChunkPositions();

	AudioManager &audioManager = game.audioManager;
	const VoxelChunkManager::PlaySoundFunc playSound = [&audioManager](const std::string &filename, const Double3 &position)
	{ audioManager.playSoundOneShot(filename, position); };

	VoxelChunkManager &voxelChunkManager = sceneManager.voxelChunkManager;
	voxelChunkManager.update(dt, newPositions, freedPositions, game.player.getEyeCoord(), this->getActiveCeilingScale(),
	                         this->activeLevelIndex, this->activeMapDef, playSound);

	// Face combining reads the face-enable chunks of this frame.
	sceneManager.voxelBoxCombineChunkManager.update(newPositions, freedPositions, activePositions, voxelChunkManager);
	sceneManager.voxelFaceEnableChunkManager.update(newPositions, freedPositions, activePositions, voxelChunkManager);
	sceneManager.voxelFaceCombineChunkManager.update(newPositions, freedPositions, activePositions, voxelChunkManager,
	                                                 sceneManager.voxelFaceEnableChunkManager);
}

EntityGenInfo GameState::makeEntityGenInfo(int playerLevel) const
{
	const LocationDefinition &locationDef = this->getLocationDefinition();
	const bool isCityLocation = locationDef.getType() == LocationDefinitionType::City;
	const bool isInterior = this->activeMapDef.getMapType() == MapType::Interior;

	EntityGenInfo entityGenInfo;
	entityGenInfo.playerLevel = playerLevel;
	entityGenInfo.nightLightsAreActive = DovraClockUtils::nightLightsAreActive(this->clock);
	entityGenInfo.cityType = isCityLocation ? static_cast<int>(locationDef.getCityDef().cityType) : 0;
	entityGenInfo.interiorType = isInterior ? static_cast<int>(this->activeMapDef.getSubDefinition().interior.interiorType) : 0;
	entityGenInfo.levelIndex = this->activeLevelIndex;
	entityGenInfo.provinceID = this->provinceIndex;
	return entityGenInfo;
}

std::optional<CitizenGenInfo> GameState::makeCitizenGenInfo(const EntityDefinitionLibrary &entityDefLibrary, bool *outAreDefsMissing) const
{
	*outAreDefsMissing = false;
	const MapType mapType = this->activeMapDef.getMapType();
	const LocationDefinition &locationDef = this->getLocationDefinition();
	if (((mapType != MapType::City) && (mapType != MapType::Wilderness)) || (locationDef.getType() != LocationDefinitionType::City))
	{
		return std::nullopt;
	}

	const DovraClimateType climateType = locationDef.getCityDef().climateType;
	const std::optional<int> maleDefID = findCitizenDefID(true, climateType, entityDefLibrary);
	const std::optional<int> femaleDefID = findCitizenDefID(false, climateType, entityDefLibrary);
	if (!maleDefID.has_value() || !femaleDefID.has_value())
	{
		*outAreDefsMissing = true;
		return std::nullopt;
	}

	return CitizenGenInfo { *maleDefID, *femaleDefID, &entityDefLibrary.getDefinition(*maleDefID),
		                    &entityDefLibrary.getDefinition(*femaleDefID), this->getProvinceDefinition().getProvinceID() };
}

void GameState::tickEntitiesPrePhysicsStep(double dt, Game &game, CombatReactions &reactions)
{
	const MapDefinition &mapDef = this->activeMapDef;
	const LevelDefinition &levelDef = mapDef.getLevel(this->activeLevelIndex);
	const LevelInfoDefinition &levelInfoDef = mapDef.getLevelInfoForLevel(this->activeLevelIndex);
	const EntityGenInfo entityGenInfo = this->makeEntityGenInfo(game.player.level);

	bool areCitizenDefsMissing = false;
	const std::optional<CitizenGenInfo> citizenGenInfo =
	    this->makeCitizenGenInfo(EntityDefinitionLibrary::getInstance(), &areCitizenDefsMissing);
	if (areCitizenDefsMissing && !this->hasLoggedMissingCitizenDefs)
	{
		// Damaged entity tables cost the scene its citizens, not the game.
		DebugLogError("Couldn't get citizen entity def ID from library.");
		this->hasLoggedMissingCitizenDefs = true;
	}

	const Player &player = game.player;
	const EntityFramePlayer framePlayer { player.getEyePosition(), player.getPhysicsVelocity(), isPlayerWeaponSheathed(player) };
	GameEntityFrameListener listener(game, reactions);

	SceneManager &sceneManager = game.sceneManager;
	const ChunkManager &chunkManager = sceneManager.chunkManager;
	sceneManager.entityChunkManager.updatePrePhysicsStep(
	    dt, chunkManager.getActiveChunkPositions(), chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(), framePlayer,
	    &levelDef, &levelInfoDef, mapDef.getSubDefinition(), mapDef.getLevels(), mapDef.getLevelInfoMappings(), mapDef.getLevelInfos(),
	    entityGenInfo, citizenGenInfo, this->getActiveCeilingScale(), sceneManager.voxelChunkManager, game.random, game.physicsSystem,
	    listener, game.textureManager, game.renderer);

	this->guardSpawnState.tick(dt);
}

void GameState::tickSky(double dt, Game &game)
{
	const double latitude = this->getLocationDefinition().getLatitude();
	game.sceneManager.skyInstance.update(dt, latitude, this->clock, this->weatherInst, game.random);
}

void GameState::tickVisibility(const RenderCamera &camera, Game &game)
{
	SceneManager &sceneManager = game.sceneManager;
	const ChunkManager &chunkManager = sceneManager.chunkManager;
	const double ceilingScale = this->getActiveCeilingScale();
	sceneManager.voxelFrustumCullingChunkManager.update(chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(), camera,
	                                                    ceilingScale, sceneManager.voxelChunkManager);
	sceneManager.entityVisibilityChunkManager.update(chunkManager.getActiveChunkPositions(), chunkManager.getNewChunkPositions(),
	                                                 chunkManager.getFreedChunkPositions(), camera, ceilingScale,
	                                                 sceneManager.voxelChunkManager, sceneManager.entityChunkManager);
	sceneManager.skyVisibilityManager.update(camera, sceneManager.skyInstance);
}

void GameState::tickRendering(double dt, const RenderCamera &camera, bool rebuildAllTransforms, Game &game)
{
	const MapType mapType = this->activeMapDef.getMapType();
	const bool isInterior = mapType == MapType::Interior;
	const bool hasInteriorFog = this->activeMapDef.getSkyInfoForSky(this->getActiveSkyIndex()).hasInteriorFog();
	const bool isFoggy = RenderStageUtils::isFoggy(isInterior, hasInteriorFog, this->weatherDef.type, this->clock);
	const bool nightLightsAreActive = DovraClockUtils::nightLightsAreActive(this->clock);
	const double dayPercent = this->clock.getTotalSeconds() / Clock::SECONDS_PER_DAY;
	const double skyAmbientPercent = RenderStageUtils::getSkyAmbientPercent(this->clock);
	const double ceilingScale = this->getActiveCeilingScale();

	SceneManager &sceneManager = game.sceneManager;
	const ChunkManager &chunkManager = sceneManager.chunkManager;
	const Span<const Int2> activePositions = chunkManager.getActiveChunkPositions();
	const Span<const Int2> newPositions = chunkManager.getNewChunkPositions();
	TextureManager &textureManager = game.textureManager;
	Renderer &renderer = game.renderer;

	RenderVoxelChunkManager &renderVoxelChunkManager = sceneManager.renderVoxelChunkManager;
	renderVoxelChunkManager.updateActiveChunks(newPositions, chunkManager.getFreedChunkPositions(), sceneManager.voxelChunkManager,
	                                           renderer);
	renderVoxelChunkManager.update(activePositions, newPositions, ceilingScale, camera.floatingOriginPoint, rebuildAllTransforms,
	                               sceneManager.voxelChunkManager, sceneManager.voxelFaceCombineChunkManager,
	                               sceneManager.voxelFrustumCullingChunkManager, textureManager, renderer);
	sceneManager.renderEntityManager.update(activePositions, newPositions, camera, game.player.yaw, sceneManager.entityChunkManager,
	                                        sceneManager.entityVisibilityChunkManager, textureManager, renderer);
	sceneManager.renderLightManager.update(camera, nightLightsAreActive, isFoggy, game.options.getMisc_PlayerHasLight(),
	                                       sceneManager.entityChunkManager, renderer);
	sceneManager.updateGameWorldPalette(isInterior, this->weatherDef.type, isFoggy, dayPercent, textureManager);
	sceneManager.renderSkyManager.update(sceneManager.skyInstance, sceneManager.skyVisibilityManager, this->weatherInst, camera,
	                                     !isInterior, dayPercent, isFoggy, skyAmbientPercent, renderer);
	sceneManager.renderWeatherManager.update(this->weatherInst, camera, dt, BinaryAssetLibrary::getInstance().getExeData(), renderer);
}
