#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MainMenuUiMVC.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicLibrary.h"
#include "Audio/MusicUtils.h"
#include "Game/Game.h"
#include "Items/ItemLibrary.h"
#include "Player/DovraPlayerUtils.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/PrimaryAttributes.h"
#include "Weather/WeatherDefinition.h"
#include "World/DovraWildUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationWildInfo.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"

// The launcher's quick start: a random character dropped into the chosen test place.

namespace
{
	constexpr int QUICK_START_RACE_COUNT = 8;
	constexpr int QUICK_START_PORTRAIT_COUNT = 10;
	constexpr int FINAL_DUNGEON_LOCATION_INDEX = 0;
	constexpr int STAFF_DUNGEON_FIRST_LOCATION_INDEX = 32;
	constexpr int WILD_DUNGEON_BLOCKS_PER_SIDE = 2;
	constexpr int WILD_DUNGEON_SEED_RANGE = 64;
	constexpr int WILD_START_CHUNK = 32;
	constexpr const char *QuickStartGameWorldContextName = "GameWorld";

	// Everything the map requests share, drawn or read once per quick start.
	struct QuickStartContext
	{
		Game &game;
		const MainMenuUiModel::SeedSource &seedSource;
		const ProvinceLibrary &provinceLibrary;
		int day;
		int starCount;
	};

	void initQuickStartPlayer(Game &game, const ExeData &exeData)
	{
		Random &random = game.random;
		const bool male = (random.next() % 2) == 0;
		const int raceID = random.next() % QUICK_START_RACE_COUNT;
		const CharacterClassLibrary &charClassLibrary = CharacterClassLibrary::getInstance();
		const int classID = random.next() % charClassLibrary.getDefinitionCount();
		const int portraitID = random.next() % QUICK_START_PORTRAIT_COUNT;

		PrimaryAttributes attributes;
		attributes.init(raceID, male, exeData);

		const CharacterClassDefinition &charClassDef = charClassLibrary.getDefinition(classID);
		const int maxHealth = DovraPlayerUtils::calculateMaxHealthPoints(classID, random);
		const int maxStamina = attributes.get(PrimaryAttributes::STRENGTH).maxValue + attributes.get(PrimaryAttributes::ENDURANCE).maxValue;
		const int maxSpellPoints = static_cast<int>(charClassDef.spellPointsMultiplier *
		                                            static_cast<double>(attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue));
		const int gold = (random.next() % MainMenuUiController::QUICK_START_GOLD_RANGE) + MainMenuUiController::QUICK_START_MIN_GOLD;
		game.player.init(MainMenuUiController::QuickStartPlayerName, male, raceID, classID, portraitID, attributes, maxHealth, maxStamina,
		                 maxSpellPoints, gold, game.options.getMisc_GhostMode(), game.physicsSystem);

		// A class that may use no weapon of the item library draws nothing here.
		const ItemLibrary &itemLibrary = ItemLibrary::getInstance();
		const std::vector<int16_t> &allowedWeapons = charClassDef.allowedWeapons;
		const std::vector<int> weaponDefIDs = itemLibrary.getDefinitionIDsIf(
		    [&allowedWeapons](const ItemDefinition &itemDef)
		    {
			    return (itemDef.type == ItemType::Weapon) &&
			           (std::find(allowedWeapons.begin(), allowedWeapons.end(), itemDef.weapon.index) != allowedWeapons.end());
		    });

		if (weaponDefIDs.empty())
		{
			return;
		}

		const int weaponDefID = weaponDefIDs[random.next() % static_cast<int>(weaponDefIDs.size())];
		ItemInventory &inventory = game.player.inventory;
		inventory.insert(weaponDefID, 1);
		const int slotIndex = inventory.findFirstSlotIndex([weaponDefID](const ItemInstance &item) { return item.defID == weaponDefID; });
		inventory.getSlot(slotIndex).isEquipped = true;
		game.player.refreshWeaponAnimation();
	}

	int rollQuickStartProvince(QuickStartContext &context)
	{
		// The centre province is never drawn.
		return context.game.random.next() % (context.provinceLibrary.getDefinitionCount() - 1);
	}

	// The first location, in the given order of the province's location indices, that the predicate accepts; -1 when
	// none does.
	template <typename Predicate>
	int findQuickStartLocation(const ProvinceDefinition &provinceDef, const std::vector<int> &order, const Predicate &predicate)
	{
		const auto found =
		    std::find_if(order.begin(), order.end(), [&](int index) { return predicate(provinceDef.getLocationDef(index)); });
		return (found != order.end()) ? *found : -1;
	}

	std::vector<int> makeQuickStartLocationOrder(const ProvinceDefinition &provinceDef)
	{
		std::vector<int> order(provinceDef.getLocationCount());
		std::iota(order.begin(), order.end(), 0);
		return order;
	}

	// A random city of the province; -1 after an error line when the province has none.
	int findQuickStartCity(const ProvinceDefinition &provinceDef, const MainMenuUiModel::SeedSource &seedSource)
	{
		const int locationIndex = MainMenuUiModel::getRandomCityLocationIndex(provinceDef, seedSource);
		if (locationIndex < 0)
		{
			DebugLogErrorFormat("Couldn't find city in \"%s\".", provinceDef.getName().c_str());
		}

		return locationIndex;
	}

	// Snow can't fall in the desert: it starts as rain there.
	WeatherDefinition makeQuickStartWeather(DovraWeatherType weatherType, const LocationCityDefinition &cityDef, int day, Random &random)
	{
		const bool isSnow = (weatherType == DovraWeatherType::Snow) || (weatherType == DovraWeatherType::SnowOvercast) ||
		                    (weatherType == DovraWeatherType::SnowOvercast2);
		const DovraWeatherType startWeatherType =
		    (isSnow && (cityDef.climateType == DovraClimateType::Desert)) ? DovraWeatherType::Rain : weatherType;

		WeatherDefinition weatherDef;
		weatherDef.initFromClassic(startWeatherType, day, random);
		return weatherDef;
	}

	SkyGenerationExteriorInfo makeQuickStartSky(const QuickStartContext &context, const ProvinceDefinition &provinceDef,
	                                            const LocationCityDefinition &cityDef, const WeatherDefinition &weatherDef)
	{
		SkyGenerationExteriorInfo skyInfo;
		skyInfo.init(static_cast<uint32_t>(cityDef.climateType), weatherDef.type,
		             (weatherDef.type == WeatherType::Rain) && weatherDef.rain.thunderstorm, context.day, context.starCount,
		             cityDef.citySeed, cityDef.skySeed, provinceDef.hasAnimatedDistantLand());
		return skyInfo;
	}

	bool queueQuickStartWild(QuickStartContext &context, DovraWeatherType weatherType)
	{
		const int provinceID = rollQuickStartProvince(context);
		const ProvinceDefinition &provinceDef = context.provinceLibrary.getDefinition(provinceID);
		const int locationIndex = findQuickStartCity(provinceDef, context.seedSource);
		if (locationIndex < 0)
		{
			return false;
		}

		const LocationDefinition &locationDef = provinceDef.getLocationDef(locationIndex);
		const LocationCityDefinition &cityDef = locationDef.getCityDef();
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		const std::optional<MapGenerationWildInfo> wildInfo = DovraWildUtils::makeCityWildInfo(cityDef, exeData.wilderness);
		const WeatherDefinition weatherDef = makeQuickStartWeather(weatherType, cityDef, context.day, context.game.random);
		MapDefinition mapDef;
		if (!wildInfo.has_value() ||
		    !mapDef.initWild(*wildInfo, makeQuickStartSky(context, provinceDef, cityDef, weatherDef), context.game.textureManager))
		{
			DebugLogErrorFormat("Couldn't init MapDefinition for wilderness \"%s\".", locationDef.getName().c_str());
			return false;
		}

		const CoordInt2 startCoord(Int2(WILD_START_CHUNK, WILD_START_CHUNK), Int2::Zero);
		context.game.gameState.queueMapDefChange(std::move(mapDef), startCoord, std::nullopt, Int2::Zero,
		                                         GameState::WorldMapLocationIDs { provinceID, locationIndex }, true, weatherDef);
		return true;
	}

	bool queueQuickStartDungeon(QuickStartContext &context, const std::string &dungeonName)
	{
		const bool isNamed = dungeonName == MainMenuUiModel::RandomNamedDungeon;
		if (!isNamed && (dungeonName != MainMenuUiModel::RandomWildDungeon))
		{
			DebugCrashFormat("Unrecognized dungeon type \"%s\".", dungeonName.c_str());
		}

		Random &random = context.game.random;
		const int provinceID = rollQuickStartProvince(context);
		const ProvinceDefinition &provinceDef = context.provinceLibrary.getDefinition(provinceID);
		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.type = MapGenerationInteriorType::Dungeon;
		int locationIndex = -1;
		if (isNamed)
		{
			locationIndex = findQuickStartLocation(
			    provinceDef, MainMenuUiModel::makeShuffledLocationIndices(provinceDef, context.seedSource),
			    [](const LocationDefinition &locationDef) { return locationDef.getType() == LocationDefinitionType::Dungeon; });
			if (locationIndex < 0)
			{
				DebugLogErrorFormat("Couldn't find named dungeon in \"%s\".", provinceDef.getName().c_str());
				return false;
			}

			const LocationDungeonDefinition &dungeonDef = provinceDef.getLocationDef(locationIndex).getDungeonDef();
			interiorInfo.dungeon.seed = dungeonDef.seed;
			interiorInfo.dungeon.widthChunkCount = dungeonDef.widthChunkCount;
			interiorInfo.dungeon.heightChunkCount = dungeonDef.heightChunkCount;
		}
		else
		{
			const int rollA = random.next();
			const int rollB = random.next();
			locationIndex = findQuickStartCity(provinceDef, context.seedSource);
			if (locationIndex < 0)
			{
				return false;
			}

			const LocationCityDefinition &cityDef = provinceDef.getLocationDef(locationIndex).getCityDef();
			const int offset = (rollA % WILD_DUNGEON_SEED_RANGE) + ((rollB % WILD_DUNGEON_SEED_RANGE) * WILD_DUNGEON_SEED_RANGE);
			interiorInfo.dungeon.seed = static_cast<uint16_t>(cityDef.provinceSeed + static_cast<uint32_t>(offset));
			interiorInfo.dungeon.widthChunkCount = WILD_DUNGEON_BLOCKS_PER_SIDE;
			interiorInfo.dungeon.heightChunkCount = WILD_DUNGEON_BLOCKS_PER_SIDE;
		}

		interiorInfo.dungeon.isArtifactDungeon = false;
		const LocationDefinition &locationDef = provinceDef.getLocationDef(locationIndex);
		MapDefinition mapDef;
		if (!mapDef.initInterior(interiorInfo, context.game.textureManager))
		{
			const char *format =
			    isNamed ? "Couldn't load named dungeon \"%s\"." : "Couldn't init MapDefinition for wilderness dungeon \"%s\".";
			DebugLogErrorFormat(format, locationDef.getName().c_str());
			return false;
		}

		GameState &gameState = context.game.gameState;
		gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2(1, 0),
		                            GameState::WorldMapLocationIDs { provinceID, locationIndex }, true, std::nullopt);
		if (isNamed)
		{
			LocationInstance &locationInst =
			    gameState.getWorldMapInstance().getProvinceInstance(provinceID).getLocationInstance(locationIndex);
			locationInst.setNameOverride(MainMenuUiController::QuickStartDungeonName);
			locationInst.setVisible(true);
		}

		return true;
	}

	bool queueQuickStartPrefab(QuickStartContext &context, int testType, int testIndex, const std::string &mifName,
	                           const std::optional<DovraInteriorType> &optInteriorType)
	{
		int provinceID = DovraLocationUtils::CENTER_PROVINCE_ID;
		int locationIndex = -1;
		if (testType == MainMenuUiModel::TestType_Interior)
		{
			provinceID = rollQuickStartProvince(context);
			locationIndex = findQuickStartCity(context.provinceLibrary.getDefinition(provinceID), context.seedSource);
			if (locationIndex < 0)
			{
				return false;
			}
		}
		else if (testIndex == 0)
		{
			const ProvinceDefinition &centerDef = context.provinceLibrary.getDefinition(provinceID);
			locationIndex = findQuickStartLocation(centerDef, makeQuickStartLocationOrder(centerDef),
			                                       [](const LocationDefinition &locationDef)
			                                       {
				                                       return (locationDef.getType() == LocationDefinitionType::MainQuestDungeon) &&
				                                              (locationDef.getMainQuestDungeonDef().type ==
				                                               LocationMainQuestDungeonDefinitionType::Start);
			                                       });
			if (locationIndex < 0)
			{
				DebugCrash("Couldn't find start dungeon location definition.");
			}
		}
		else if (testIndex == (MainMenuUiModel::MainQuestLocationCount - 1))
		{
			locationIndex = FINAL_DUNGEON_LOCATION_INDEX;
		}
		else
		{
			const ExeDataLocations &exeLocations = BinaryAssetLibrary::getInstance().getExeData().locations;
			const int staffSlot = (testIndex - 1) / 2;
			DebugAssertIndex(staffSlot, static_cast<int>(exeLocations.staffProvinces.size()));
			provinceID = exeLocations.staffProvinces[staffSlot];
			locationIndex = STAFF_DUNGEON_FIRST_LOCATION_INDEX + (testIndex & 1);
		}

		DebugAssertMsg(optInteriorType.has_value(), "A prefab interior needs its interior type.");
		const LocationDefinition &locationDef = context.provinceLibrary.getDefinition(provinceID).getLocationDef(locationIndex);
		const bool rulerIsMale = (locationDef.getType() == LocationDefinitionType::City) && locationDef.getCityDef().rulerIsMale;

		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.type = MapGenerationInteriorType::Prefab;
		interiorInfo.prefab.init(mifName, *optInteriorType, rulerIsMale, MainMenuUiController::QuickStartInteriorName, std::nullopt);
		MapDefinition mapDef;
		if (!mapDef.initInterior(interiorInfo, context.game.textureManager))
		{
			DebugLogErrorFormat("Couldn't init MapDefinition for interior \"%s\".", locationDef.getName().c_str());
			return false;
		}

		context.game.gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero,
		                                         GameState::WorldMapLocationIDs { provinceID, locationIndex }, true, std::nullopt);
		return true;
	}

	bool queueQuickStartCity(QuickStartContext &context, const std::string &cityName, DovraWeatherType weatherType)
	{
		int provinceID = DovraLocationUtils::CENTER_PROVINCE_ID;
		int locationIndex = -1;
		if (cityName == MainMenuUiModel::ImperialMIF)
		{
			const ProvinceDefinition &centerDef = context.provinceLibrary.getDefinition(provinceID);
			locationIndex = findQuickStartLocation(centerDef, makeQuickStartLocationOrder(centerDef),
			                                       [](const LocationDefinition &locationDef)
			                                       {
				                                       if (locationDef.getType() != LocationDefinitionType::City)
				                                       {
					                                       return false;
				                                       }

				                                       const LocationCityDefinition &cityDef = locationDef.getCityDef();
				                                       return (cityDef.cityType == DovraCityType::CityState) && cityDef.premade &&
				                                              cityDef.palaceIsMainQuestDungeon;
			                                       });
			if (locationIndex < 0)
			{
				DebugCrash("Couldn't find premade city with main quest palace dungeon.");
			}
		}
		else
		{
			DovraCityType cityType = DovraCityType::CityState;
			if (cityName == MainMenuUiModel::RandomTown)
			{
				cityType = DovraCityType::Town;
			}
			else if (cityName == MainMenuUiModel::RandomVillage)
			{
				cityType = DovraCityType::Village;
			}
			else if (cityName != MainMenuUiModel::RandomCity)
			{
				DebugCrash("Unhandled return: " + cityName);
			}

			provinceID = rollQuickStartProvince(context);
			const ProvinceDefinition &provinceDef = context.provinceLibrary.getDefinition(provinceID);
			locationIndex = findQuickStartLocation(
			    provinceDef, MainMenuUiModel::makeShuffledLocationIndices(provinceDef, context.seedSource),
			    [cityType](const LocationDefinition &locationDef)
			    { return (locationDef.getType() == LocationDefinitionType::City) && (locationDef.getCityDef().cityType == cityType); });
			if (locationIndex < 0)
			{
				DebugLogErrorFormat("Couldn't find city for \"%s\".", cityName.c_str());
				return false;
			}
		}

		const ProvinceDefinition &provinceDef = context.provinceLibrary.getDefinition(provinceID);
		const LocationDefinition &locationDef = provinceDef.getLocationDef(locationIndex);
		const LocationCityDefinition &cityDef = locationDef.getCityDef();
		MapGenerationCityInfo cityInfo;
		cityInfo.init(cityDef, provinceID);
		const WeatherDefinition weatherDef = makeQuickStartWeather(weatherType, cityDef, context.day, context.game.random);
		MapDefinition mapDef;
		if (!mapDef.initCity(cityInfo, makeQuickStartSky(context, provinceDef, cityDef, weatherDef), context.game.textureManager))
		{
			DebugLogErrorFormat("Couldn't init MapDefinition for city \"%s\".", locationDef.getName().c_str());
			return false;
		}

		context.game.gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero,
		                                         GameState::WorldMapLocationIDs { provinceID, locationIndex }, true, weatherDef);
		return true;
	}
} // namespace

void MainMenuUiController::onQuickStartButtonSelected(Game &game, int testType, int testIndex, const std::string &mifName,
                                                      const std::optional<DovraInteriorType> &optInteriorType, DovraWeatherType weatherType,
                                                      MapType mapType, const MainMenuUiModel::SeedSource &seedSource)
{
	GameState &gameState = game.gameState;
	gameState.init(game.dovraRandom);

	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	initQuickStartPlayer(game, exeData);

	QuickStartContext context { game, seedSource, ProvinceLibrary::getInstance(), gameState.getDate().day,
		                        SkyUtils::getStarCountFromDensity(game.options.getMisc_StarDensity()) };
	bool queued = false;
	switch (mapType)
	{
	case MapType::Interior:
		queued = (testType == MainMenuUiModel::TestType_Dungeon)
		             ? queueQuickStartDungeon(context, mifName)
		             : queueQuickStartPrefab(context, testType, testIndex, mifName, optInteriorType);
		break;
	case MapType::City:
		queued = queueQuickStartCity(context, mifName, weatherType);
		break;
	case MapType::Wilderness:
		queued = queueQuickStartWild(context, weatherType);
		break;
	default:
		DebugCrashFormat("Unrecognized world type \"%d\".", static_cast<int>(mapType));
	}

	if (!queued)
	{
		return;
	}

	gameState.getClock().init(QUICK_START_HOURS, QUICK_START_MINUTES, 0);
	gameState.queueMusicOnSceneChange(MainMenuUiController::selectStartMusic, MainMenuUiController::selectStartJingle);
	game.setNextContext(QuickStartGameWorldContextName);
}

const MusicDefinition *MainMenuUiController::getStartMusic(const MapDefinition &activeMapDef, const WeatherDefinition &weatherDef,
                                                           const Clock &clock, Random &random)
{
	const MusicDefinition *musicDef = nullptr;
	if (activeMapDef.getMapType() == MapType::Interior)
	{
		const InteriorMusicType interiorMusicType = MusicUtils::getInteriorMusicType(activeMapDef.getSubDefinition().interior.interiorType);
		musicDef = MusicLibrary::getInstance().getRandomMusicDefinitionIf(MusicType::Interior, random,
		                                                                  [interiorMusicType](const MusicDefinition &candidate)
		                                                                  { return candidate.interiorType == interiorMusicType; });
	}
	else
	{
		musicDef = MusicUtils::getExteriorMusicDefinition(weatherDef, clock, random);
	}

	if (musicDef == nullptr)
	{
		DebugLogWarning("Missing start music.");
	}

	return musicDef;
}

const MusicDefinition *MainMenuUiController::getStartJingle(MapType activeMapType, const LocationDefinition &locationDef, Random &random)
{
	if ((activeMapType != MapType::City) || (locationDef.getType() != LocationDefinitionType::City))
	{
		return nullptr;
	}

	const LocationCityDefinition &cityDef = locationDef.getCityDef();
	return MusicLibrary::getInstance().getRandomMusicDefinitionIf(MusicType::Jingle, random,
	                                                              [&cityDef](const MusicDefinition &candidate) {
		                                                              return (candidate.jingleCityType == cityDef.cityType) &&
		                                                                     (candidate.jingleClimateType == cityDef.climateType);
	                                                              });
}

const MusicDefinition *MainMenuUiController::selectStartMusic(Game &game)
{
	const GameState &gameState = game.gameState;
	return MainMenuUiController::getStartMusic(gameState.getActiveMapDef(), gameState.getWeatherDefinition(), gameState.getClock(),
	                                           game.random);
}

const MusicDefinition *MainMenuUiController::selectStartJingle(Game &game)
{
	const GameState &gameState = game.gameState;
	if (gameState.getActiveMapDef().getMapType() != MapType::City)
	{
		return nullptr;
	}

	return MainMenuUiController::getStartJingle(MapType::City, gameState.getLocationDefinition(), game.random);
}
