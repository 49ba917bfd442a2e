#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "Game.h"
#include "GameMapLogic.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicLibrary.h"
#include "Audio/MusicUtils.h"
#include "Collision/RayCastHit.h"
#include "Interface/WorldMapUiState.h"
#include "Math/Vector2f.h"
#include "Player/CombatReactions.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyUtils.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelTraitsDefinition.h"
#include "Weather/WeatherDefinition.h"
#include "World/Chunk.h"
#include "World/DovraWildUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationWildInfo.h"
#include "World/MapLogic.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"

namespace
{
	const MusicDefinition *chooseMapLogicInteriorMusic(Game &game)
	{
		const MapDefinition &mapDef = game.gameState.getActiveMapDef();
		DebugAssert(mapDef.getMapType() == MapType::Interior);
		const InteriorMusicType musicType = MusicUtils::getInteriorMusicType(mapDef.getSubDefinition().interior.interiorType);
		const MusicDefinition *musicDef = MusicLibrary::getInstance().getRandomMusicDefinitionIf(
		    MusicType::Interior, game.random,
		    [musicType](const MusicDefinition &candidate) { return candidate.interiorType == musicType; });
		if (musicDef == nullptr)
		{
			DebugLogWarning("Missing interior music.");
		}

		return musicDef;
	}

	// Music only for a change this call queued: a refused one (another change pending, nothing to return to)
	// must not leave its music to the next change.
	void queueMapLogicMusic(GameState &gameState, bool wasChangePending, const GameState::SceneChangeMusicFunc &musicFunc,
	                        const GameState::SceneChangeMusicFunc &jingleMusicFunc)
	{
		if (!wasChangePending && gameState.hasPendingMapDefChange())
		{
			gameState.queueMusicOnSceneChange(musicFunc, jingleMusicFunc);
		}
	}

	SkyGenerationExteriorInfo makeMapLogicSkyInfo(const Game &game, const ProvinceDefinition &provinceDef,
	                                              const LocationCityDefinition &cityDef, const WeatherDefinition &weatherDef)
	{
		SkyGenerationExteriorInfo skyInfo;
		skyInfo.init(static_cast<uint32_t>(cityDef.climateType), weatherDef.type,
		             (weatherDef.type == WeatherType::Rain) && weatherDef.rain.thunderstorm, game.gameState.getDate().day,
		             SkyUtils::getStarCountFromDensity(game.options.getMisc_StarDensity()), cityDef.citySeed, cityDef.skySeed,
		             provinceDef.hasAnimatedDistantLand());
		return skyInfo;
	}

	MapGenerationInteriorInfo makeMapLogicInteriorInfo(const TransitionDefinition &transitionDef)
	{
		MapGenerationInteriorInfo info;
		if (transitionDef.interiorGenType == TransitionDefinition::InteriorGenType::Dungeon)
		{
			info.type = MapGenerationInteriorType::Dungeon;
			info.dungeon.seed = transitionDef.dungeon.seed;
			info.dungeon.widthChunkCount = transitionDef.dungeon.widthChunkCount;
			info.dungeon.heightChunkCount = transitionDef.dungeon.heightChunkCount;
			info.dungeon.isArtifactDungeon = transitionDef.dungeon.isArtifactDungeon;
		}
		else
		{
			const TransitionDefinition::Prefab &prefab = transitionDef.prefab;
			info.type = MapGenerationInteriorType::Prefab;
			info.prefab.init(prefab.mifName, static_cast<DovraInteriorType>(prefab.interiorType), prefab.rulerIsMale,
			                 transitionDef.displayName, prefab.entranceVoxelCode);
		}

		return info;
	}

	// Nothing stands in the voxel and the voxel beneath holds the player up: ground, or the top of a wall or a raised
	// platform. Water, lava, a chasm or air beneath would drop the player in.
	bool isMapLogicVoxelOpen(const VoxelChunkManager &voxelChunkManager, const CoordInt3 &coord)
	{
		const int chunkIndex = voxelChunkManager.tryGetChunkIndex(coord.chunk);
		if (chunkIndex < 0)
		{
			return false;
		}

		const VoxelChunk &chunk = voxelChunkManager.getChunkAtIndex(chunkIndex);
		const Int3 &voxel = coord.voxel;
		if (!chunk.isValidVoxel(voxel.x, voxel.y, voxel.z) || !chunk.isValidVoxel(voxel.x, voxel.y - 1, voxel.z))
		{
			return false;
		}

		auto getType = [&chunk, &voxel](int y) { return chunk.getTraitsDef(chunk.getTraitsDefID(voxel.x, y, voxel.z)).type; };
		const DovraVoxelType floorType = getType(voxel.y - 1);
		return (getType(voxel.y) == DovraVoxelType::None) &&
		       ((floorType == DovraVoxelType::Floor) || (floorType == DovraVoxelType::Wall) || (floorType == DovraVoxelType::Raised));
	}

	void enterMapLogicInterior(Game &game, const RayCastHit &hit, const TransitionDefinition &transitionDef)
	{
		const Double3 feet = game.player.getFeetPosition();
		const VoxelChunkManager &voxelChunkManager = game.sceneManager.voxelChunkManager;
		const std::optional<CoordInt3> returnCoord = MapLogic::makeEnterInteriorReturnCoord(
		    hit.voxelHit.voxel, hit.voxelHit.facing, Double2(feet.x, feet.z),
		    [&voxelChunkManager](const CoordInt3 &coord) { return isMapLogicVoxelOpen(voxelChunkManager, coord); });
		if (!returnCoord.has_value())
		{
			return;
		}

		const MapGenerationInteriorInfo interiorInfo = makeMapLogicInteriorInfo(transitionDef);
		MapDefinition mapDef;
		if (!mapDef.initInterior(interiorInfo, game.textureManager))
		{
			DebugLogError("Couldn't init MapDefinition for interior type " + std::to_string(transitionDef.prefab.interiorType) + ".");
			return;
		}

		const bool isDungeon = interiorInfo.type == MapGenerationInteriorType::Dungeon;
		WeatherDefinition clearWeather;
		clearWeather.initClear();
		GameState &gameState = game.gameState;
		gameState.queueMapDefChange(std::move(mapDef), std::nullopt, returnCoord, isDungeon ? Int2(1, 0) : Int2::Zero, std::nullopt, false,
		                            clearWeather);
	}

	void passMapLogicCityGate(Game &game, const RayCastHit &hit)
	{
		GameState &gameState = game.gameState;
		const ProvinceDefinition &provinceDef = gameState.getProvinceDefinition();
		const LocationDefinition &locationDef = gameState.getLocationDefinition();
		const LocationCityDefinition &cityDef = locationDef.getCityDef();
		const WeatherDefinition &weatherDef = gameState.getWeatherDefinition();
		MapDefinition mapDef;
		if (gameState.getActiveMapDef().getMapType() == MapType::City)
		{
			const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
			const std::optional<MapGenerationWildInfo> wildInfo = DovraWildUtils::makeCityWildInfo(cityDef, exeData.wilderness);
			if (!wildInfo.has_value() ||
			    !mapDef.initWild(*wildInfo, makeMapLogicSkyInfo(game, provinceDef, cityDef, weatherDef), game.textureManager))
			{
				DebugLogError("Couldn't init MapDefinition for switch from city to wilderness for \"" + locationDef.getName() + "\".");
				return;
			}

			const CoordInt2 startCoord = MapLogic::makeCityGateWildStartCoord(hit.voxelHit.voxel, hit.voxelHit.facing);
			gameState.queueMapDefChange(std::move(mapDef), startCoord, std::nullopt, Int2::Zero, std::nullopt, true, std::nullopt);
			return;
		}

		if (!MapLogic::tryMakeCityMapDefinition(game, provinceDef, gameState.getProvinceIndex(), cityDef, weatherDef, &mapDef))
		{
			DebugLogError("Couldn't init MapDefinition for switch from wilderness to city for \"" + locationDef.getName() + "\".");
			return;
		}

		gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero, std::nullopt, true, std::nullopt);
	}

	// Where no next level leads: the player stands back in the voxel it came from and the world map opens.
	void reachMapLogicDeadEnd(Game &game, const CoordInt3 &playerCoord)
	{
		Player &player = game.player;
		const double ceilingScale = game.gameState.getActiveCeilingScale();
		const Double3 center = MapLogic::makeVoxelCenter(playerCoord.chunk, playerCoord.voxel, ceilingScale);
		player.setPhysicsPosition(Double3(center.x, ceilingScale + (player.getColliderHeight() / 2.0), center.z));
		player.setPhysicsVelocity(Double3::Zero);
		game.setNextContext(WorldMapUI::ContextName);
	}
} // namespace

const MusicDefinition *MapLogic::chooseExteriorMusic(Game &game)
{
	const GameState &gameState = game.gameState;
	const MusicDefinition *musicDef =
	    MusicUtils::getExteriorMusicDefinition(gameState.getWeatherDefinition(), gameState.getClock(), game.random);
	if (musicDef == nullptr)
	{
		DebugLogWarning("Missing exterior music.");
	}

	return musicDef;
}

const MusicDefinition *MapLogic::chooseCityJingle(Game &game)
{
	const GameState &gameState = game.gameState;
	if ((gameState.getActiveMapDef().getMapType() != MapType::City) ||
	    (gameState.getLocationDefinition().getType() != LocationDefinitionType::City))
	{
		return nullptr;
	}

	const LocationCityDefinition &cityDef = gameState.getLocationDefinition().getCityDef();
	const MusicDefinition *musicDef = MusicLibrary::getInstance().getRandomMusicDefinitionIf(
	    MusicType::Jingle, game.random,
	    [&cityDef](const MusicDefinition &candidate)
	    { return (candidate.jingleCityType == cityDef.cityType) && (candidate.jingleClimateType == cityDef.climateType); });
	if (musicDef == nullptr)
	{
		DebugLogWarning("Missing jingle music.");
	}

	return musicDef;
}

bool MapLogic::tryMakeCityMapDefinition(Game &game, const ProvinceDefinition &provinceDef, int provinceID,
                                        const LocationCityDefinition &cityDef, const WeatherDefinition &weatherDef,
                                        MapDefinition *outMapDef)
{
	DebugAssertMsg(cityDef.reservedBlocks != nullptr, "cityDef.reservedBlocks != nullptr");
	MapGenerationCityInfo cityInfo;
	cityInfo.init(cityDef, provinceID);
	return outMapDef->initCity(cityInfo, makeMapLogicSkyInfo(game, provinceDef, cityDef, weatherDef), game.textureManager);
}

void MapLogic::handleDoorOpen(Game &game, CombatReactions &reactions, VoxelChunk &chunk, const Int3 &voxel, double ceilingScale,
                              bool isKeyApplied, int keyID, bool isLockpickingSuccessful, bool isBashed)
{
	DoorOpening opening;
	if (!MapLogic::openDoor(chunk, voxel, ceilingScale, isKeyApplied, keyID, isLockpickingSuccessful, isBashed, &opening))
	{
		return;
	}

	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	if (opening.isUnlockedWithKey)
	{
		// The door is heard once the player has read which key opened it.
		reactions.onDoorUnlockedWithKey(keyID, opening.openSoundFilename, opening.soundPosition);
		game.player.removeFromKeyInventory(keyID);
		return;
	}

	if (opening.isLockpicked)
	{
		const std::string &text = exeData.thieving.thievingSuccess;
		reactions.showActionText(
		    text, std::max(LOCKPICK_TEXT_SECONDS_PER_CHARACTER * static_cast<double>(text.size()), LOCKPICK_TEXT_MIN_SECONDS));
	}

	reactions.playSoundAt(opening.openSoundFilename, opening.soundPosition);
}

void MapLogic::handleMapTransition(Game &game, const RayCastHit &hit, const TransitionDefinition &transitionDef)
{
	DebugAssert(transitionDef.type != TransitionType::InteriorLevelChange);
	DebugAssert(hit.type == RayCastHitType::Voxel);

	GameState &gameState = game.gameState;
	if ((gameState.getLocationIndex() < 0) || (gameState.getLocationDefinition().getType() != LocationDefinitionType::City))
	{
		// Only a city location has exteriors to move between.
		DebugLogWarning("Map transition type " + std::to_string(static_cast<int>(transitionDef.type)) + " outside a city location.");
		return;
	}

	const bool wasChangePending = gameState.hasPendingSceneChange();
	const MapType mapType = gameState.getActiveMapDef().getMapType();
	if (mapType == MapType::Interior)
	{
		DebugAssert(transitionDef.type == TransitionType::ExitInterior);
		gameState.queueMapDefPop(game.random);
		queueMapLogicMusic(gameState, wasChangePending, MapLogic::chooseExteriorMusic, MapLogic::chooseCityJingle);
		return;
	}

	if (transitionDef.type == TransitionType::EnterInterior)
	{
		enterMapLogicInterior(game, hit, transitionDef);
		queueMapLogicMusic(gameState, wasChangePending, chooseMapLogicInteriorMusic, {});
	}
	else if (transitionDef.type == TransitionType::CityGate)
	{
		if ((mapType != MapType::City) && (mapType != MapType::Wilderness))
		{
			DebugLogError("Map type \"" + std::to_string(static_cast<int>(mapType)) + "\" does not support city gate transitions.");
			return;
		}

		passMapLogicCityGate(game, hit);
		queueMapLogicMusic(gameState, wasChangePending, MapLogic::chooseExteriorMusic, MapLogic::chooseCityJingle);
	}
	else
	{
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(transitionDef.type)));
	}
}

void MapLogic::handleInteriorLevelTransition(Game &game, const CoordInt3 &playerCoord, const CoordInt3 &transitionCoord)
{
	GameState &gameState = game.gameState;
	const MapDefinition &interiorMapDef = gameState.getActiveMapDef();
	DebugAssertMsg(interiorMapDef.getMapType() == MapType::Interior, "interiorMapDef.getMapType() == MapType::Interior");

	const VoxelChunkManager &voxelChunkManager = game.sceneManager.voxelChunkManager;
	if (voxelChunkManager.tryGetChunkIndex(transitionCoord.chunk) < 0)
	{
		DebugLogError("No voxel chunk at (" + transitionCoord.chunk.toString() + ") for checking level transition.");
		return;
	}

	const VoxelChunk &chunk = voxelChunkManager.getChunkAtPosition(transitionCoord.chunk);
	const Int3 &voxel = transitionCoord.voxel;
	if ((voxel.x < 0) || (voxel.x >= Chunk::WIDTH) || (voxel.z < 0) || (voxel.z >= Chunk::DEPTH) || (voxel.y < 0) ||
	    (voxel.y >= chunk.getHeight()))
	{
		return;
	}

	VoxelChunk::VoxelTransitionDefID transitionDefID;
	if (!chunk.getTraitsDef(chunk.getTraitsDefID(voxel.x, voxel.y, voxel.z)).hasType(DovraVoxelType::Wall) ||
	    !chunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &transitionDefID))
	{
		return;
	}

	const TransitionDefinition &transitionDef = chunk.getTransitionDef(transitionDefID);
	if (transitionDef.type != TransitionType::InteriorLevelChange)
	{
		return;
	}

	const Int2 direction = getLevelTransitionReturnDirection(playerCoord, transitionCoord);
	const CoordInt2 stairCoord(transitionCoord.chunk, Int2(voxel.x, voxel.z));
	const int levelIndex = gameState.getActiveLevelIndex();
	if (transitionDef.isLevelUp)
	{
		if (levelIndex > 0)
		{
			gameState.queueLevelIndexChange(levelIndex - 1, stairCoord, direction);
			return;
		}

		const LocationDefinition &locationDef = gameState.getLocationDefinition();
		if ((locationDef.getType() == LocationDefinitionType::MainQuestDungeon) &&
		    (locationDef.getMainQuestDungeonDef().type == LocationMainQuestDungeonDefinitionType::Start))
		{
			handleStartDungeonLevelUpVoxelEnter(game);
		}
		else if ((locationDef.getType() == LocationDefinitionType::City) && gameState.isActiveMapNested())
		{
			const bool wasChangePending = gameState.hasPendingSceneChange();
			gameState.queueMapDefPop(game.random);
			queueMapLogicMusic(gameState, wasChangePending, MapLogic::chooseExteriorMusic, {});
		}
		else
		{
			reachMapLogicDeadEnd(game, playerCoord);
		}
	}
	else if (levelIndex < (interiorMapDef.getLevelCount() - 1))
	{
		gameState.queueLevelIndexChange(levelIndex + 1, stairCoord, direction);
	}
	else
	{
		reachMapLogicDeadEnd(game, playerCoord);
	}
}

void MapLogic::handleStartDungeonLevelUpVoxelEnter(Game &game)
{
	Player &player = game.player;
	player.setPhysicsVelocity(Double3::Zero);
	player.keyInventory.fill(-1);

	GameState &gameState = game.gameState;
	const int provinceID = player.raceID;
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(provinceID);
	const int locationIndex = game.random.next(DovraLocationUtils::CITY_COUNT);
	const LocationDefinition &locationDef = provinceDef.getLocationDef(locationIndex);
	DebugAssert(locationDef.getType() == LocationDefinitionType::City);

	WeatherDefinition weatherDef;
	weatherDef.initFromClassic(gameState.getWeatherForLocation(provinceID, locationIndex), gameState.getDate().day, game.random);

	const LocationCityDefinition &cityDef = locationDef.getCityDef();
	DebugAssertMsg(cityDef.reservedBlocks != nullptr, "cityReservedBlocks != nullptr");
	MapDefinition mapDef;
	if (!MapLogic::tryMakeCityMapDefinition(game, provinceDef, provinceID, cityDef, weatherDef, &mapDef))
	{
		DebugLogError("Couldn't init MapDefinition for city \"" + locationDef.getName() + "\".");
		return;
	}

	const bool wasChangePending = gameState.hasPendingSceneChange();
	gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero,
	                            GameState::WorldMapLocationIDs { provinceID, locationIndex }, true, weatherDef);
	queueMapLogicMusic(gameState, wasChangePending, MapLogic::chooseExteriorMusic, {});
}
