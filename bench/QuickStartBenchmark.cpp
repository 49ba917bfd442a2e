#include <cstdint>
#include <optional>
#include <utility>

#include "benchmark/benchmark.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Game/Game.h"
#include "Interface/MainMenuUiMVC.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyUtils.h"
#include "World/DovraWildUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationWildInfo.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/QuickStartGame.h"
#include "kit/QuickStartPlaces.h"

namespace
{
	// The quick start of each map type over the kit's places (a fixed location order, so that every run lands
	// in the same place) beside the bare build of the map it queues: what the quick start adds is the new game
	// state, the player with its capsule and weapon, the location search and the queueing.
	struct QuickStartBench : TestKit::QuickStartGame
	{
		bool quickStart(int testType, const char *name, std::optional<DovraInteriorType> interiorType, MapType mapType)
		{
			Game &game = *this->booted.game;
			game.gameState.clearMaps();
			game.random.init(1);
			MainMenuUiController::onQuickStartButtonSelected(game, testType, 0, name, interiorType, DovraWeatherType::Clear, mapType,
			                                                 []() { return std::optional<uint32_t>(77); });
			return game.gameState.hasPendingMapDefChange();
		}

		const GameState::WorldMapLocationIDs &getQueuedLocationIDs() const
		{
			return this->booted.game->gameState.getNextMapDefLocationIDs().value();
		}

		const LocationDefinition &getQueuedLocation() const
		{
			const GameState::WorldMapLocationIDs &ids = this->getQueuedLocationIDs();
			return ProvinceLibrary::getInstance().getDefinition(ids.provinceID).getLocationDef(ids.locationID);
		}

		// As the quick start asks for it: the queued weather, the new game's day and the options' stars.
		SkyGenerationExteriorInfo makeSkyInfo(const LocationCityDefinition &cityDef) const
		{
			const Game &game = *this->booted.game;
			const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(this->getQueuedLocationIDs().provinceID);
			SkyGenerationExteriorInfo skyInfo;
			skyInfo.init(static_cast<uint32_t>(cityDef.climateType), game.gameState.getNextMapDefWeatherDef().value().type, false,
			             game.gameState.getDate().day, SkyUtils::getStarCountFromDensity(game.options.getMisc_StarDensity()),
			             cityDef.citySeed, cityDef.skySeed, provinceDef.hasAnimatedDistantLand());
			return skyInfo;
		}
	};

	struct QuickStartKind
	{
		int testType;
		const char *name;
		std::optional<DovraInteriorType> interiorType;
		MapType mapType;
	};

	// By benchmark argument: the start dungeon, a generated dungeon, a city and a wilderness.
	const QuickStartKind QUICK_START_KINDS[] = {
		{ MainMenuUiModel::TestType_MainQuest, TestKit::QuickStartPlaces::START_DUNGEON_MIF, DovraInteriorType::Dungeon,
		  MapType::Interior },
		{ MainMenuUiModel::TestType_Dungeon, MainMenuUiModel::RandomNamedDungeon, DovraInteriorType::Dungeon, MapType::Interior },
		{ MainMenuUiModel::TestType_City, MainMenuUiModel::RandomCity, std::nullopt, MapType::City },
		{ MainMenuUiModel::TestType_Wilderness, MainMenuUiModel::WildPlaceholderName, std::nullopt, MapType::Wilderness },
	};

	void BM_QuickStart(benchmark::State &state)
	{
		const QuickStartKind &kind = QUICK_START_KINDS[state.range(0)];
		QuickStartBench bench;
		if (!bench.boot())
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		state.SetLabel(kind.name);
		for (auto _ : state)
		{
			if (!bench.quickStart(kind.testType, kind.name, kind.interiorType, kind.mapType))
			{
				state.SkipWithError("The quick start queued no map.");
				break;
			}
		}
	}

	BENCHMARK(BM_QuickStart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

	// The same maps built alone, for the places the quick start lands in.
	void BM_QuickStartBareMapBuild(benchmark::State &state)
	{
		const QuickStartKind &kind = QUICK_START_KINDS[state.range(0)];
		QuickStartBench bench;
		if (!bench.boot() || !bench.quickStart(kind.testType, kind.name, kind.interiorType, kind.mapType))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		const LocationDefinition &location = bench.getQueuedLocation();
		TextureManager &textureManager = bench.booted.game->textureManager;
		state.SetLabel(kind.name);
		for (auto _ : state)
		{
			MapDefinition mapDef;
			bool success = false;
			if (kind.mapType == MapType::Interior)
			{
				MapGenerationInteriorInfo info;
				if (kind.testType == MainMenuUiModel::TestType_Dungeon)
				{
					info.type = MapGenerationInteriorType::Dungeon;
					info.dungeon.seed = location.getDungeonDef().seed;
					info.dungeon.widthChunkCount = location.getDungeonDef().widthChunkCount;
					info.dungeon.heightChunkCount = location.getDungeonDef().heightChunkCount;
				}
				else
				{
					info.prefab.init(kind.name, *kind.interiorType, false, MainMenuUiController::QuickStartInteriorName, std::nullopt);
				}

				success = mapDef.initInterior(info, textureManager);
			}
			else if (kind.mapType == MapType::City)
			{
				MapGenerationCityInfo info;
				info.init(location.getCityDef(), bench.getQueuedLocationIDs().provinceID);
				success = mapDef.initCity(info, bench.makeSkyInfo(location.getCityDef()), textureManager);
			}
			else
			{
				const LocationCityDefinition &cityDef = location.getCityDef();
				MapGenerationWildInfo info;
				info.wildBlockIDs = std::move(*DovraWildUtils::generateWildernessIndices(
				    cityDef.wildSeed, BinaryAssetLibrary::getInstance().getExeData().wilderness));
				info.cityDef = &cityDef;
				info.citySeed = cityDef.citySeed;
				success = mapDef.initWild(info, bench.makeSkyInfo(cityDef), textureManager);
			}

			if (!success)
			{
				state.SkipWithError("The map couldn't be built.");
				break;
			}
		}
	}

	BENCHMARK(BM_QuickStartBareMapBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
} // namespace
