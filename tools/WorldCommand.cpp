#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "SceneSize.h"
#include "ToolEntityLibraries.h"
#include "ToolGameFolder.h"
#include "ToolPhysicsWorld.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextAssetLibrary.h"
#include "Assets/TextureManager.h"
#include "Audio/AudioManager.h"
#include "Collision/Physics.h"
#include "Collision/RayCastHit.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Entities/EntityGenInfo.h"
#include "Game/GameState.h"
#include "Game/RenderStageUtils.h"
#include "Interface/GameWorldUiModel.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/Player.h"
#include "Player/PlayerLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Rendering/DovraRenderUtils.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"
#include "UI/UiDrawCommandList.h"
#include "Utilities/Platform.h"
#include "Voxels/VoxelUtils.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"
#include "World/CoordDouble3.h"
#include "World/DovraInteriorType.h"
#include "World/DovraWildUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationWildInfo.h"
#include "World/MeshLibrary.h"
#include "World/SceneManager.h"
#include "WorldMap/ProvinceLibrary.h"

namespace
{
	constexpr char NAME[] = "world";
	constexpr char USAGE[] = "<game folder> <dungeon|city|wild> <seed> <x> <z> <yaw> <file.png> [width height] [--time hh:mm] "
	                         "[--weather clear|rain|snow|fog] [--click <x> <y>]";
	constexpr int SIZE_STEP = 8;      // The software backend's frame buffer is a multiple of 8 on each side.
	constexpr int DUNGEON_BLOCKS = 4; // Per side: a dungeon of 128 x 128 voxels.
	constexpr int CHUNK_DISTANCE = 2; // The options' default.
	constexpr double VERTICAL_FOV = 60.0;
	constexpr uint32_t ENTITY_RANDOM_SEED = 1; // Every run of a place shows the same entities.
	constexpr uint32_t WEATHER_RANDOM_SEED = 1;

	// The tool's choices of what the sky does: fog is overcast weather with heavy fog.
	struct WorldWeather
	{
		const char *name;
		void (*init)(WeatherDefinition &weatherDef);
	};

	constexpr WorldWeather WORLD_WEATHERS[] = {
		{ "clear", [](WeatherDefinition &weatherDef) { weatherDef.initClear(); } },
		{ "rain", [](WeatherDefinition &weatherDef) { weatherDef.initRain(false); } },
		{ "snow", [](WeatherDefinition &weatherDef) { weatherDef.initSnow(false, false); } },
		{ "fog", [](WeatherDefinition &weatherDef) { weatherDef.initOvercast(true); } },
	};

	struct WorldOptions
	{
		int hours = 12;
		int minutes = 0;
		const WorldWeather *weather = &WORLD_WEATHERS[0];
		std::optional<Int2> click; // A window point.
	};

	bool parseDouble(const std::string &text, double *outValue)
	{
		char *end = nullptr;
		*outValue = std::strtod(text.c_str(), &end);
		return !text.empty() && (*end == '\0');
	}

	std::optional<uint32_t> parseSeed(const std::string &text)
	{
		char *end = nullptr;
		const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
		if (text.empty() || (*end != '\0') || (text[0] == '-') || (value > UINT32_MAX))
		{
			return std::nullopt;
		}

		return static_cast<uint32_t>(value);
	}

	// "hh:mm" of a 24-hour clock.
	bool parseTime(const std::string &text, int *outHours, int *outMinutes)
	{
		if ((text.size() != 5) || (text[2] != ':'))
		{
			return false;
		}

		for (const char c : { text[0], text[1], text[3], text[4] })
		{
			if ((c < '0') || (c > '9'))
			{
				return false;
			}
		}

		*outHours = ((text[0] - '0') * 10) + (text[1] - '0');
		*outMinutes = ((text[3] - '0') * 10) + (text[4] - '0');
		return Clock::isValid(*outHours, *outMinutes, 0);
	}

	// Takes the options out of the arguments, wherever they stand. False after printing why.
	bool takeOptions(std::vector<std::string> &args, WorldOptions *outOptions)
	{
		std::vector<std::string> positional;
		for (size_t i = 0; i < args.size(); i++)
		{
			const std::string &arg = args[i];
			if (arg == "--click")
			{
				double clickX = 0.0, clickY = 0.0;
				if (((i + 2) >= args.size()) || !parseDouble(args[i + 1], &clickX) || !parseDouble(args[i + 2], &clickY))
				{
					std::fprintf(stderr, "usage: %s %s\n--click needs a window point.\n", NAME, USAGE);
					return false;
				}

				outOptions->click = Int2(static_cast<int>(clickX), static_cast<int>(clickY));
				i += 2;
				continue;
			}

			if ((arg != "--time") && (arg != "--weather"))
			{
				positional.emplace_back(arg);
				continue;
			}

			if ((i + 1) >= args.size())
			{
				std::fprintf(stderr, "usage: %s %s\n%s needs a value.\n", NAME, USAGE, arg.c_str());
				return false;
			}

			const std::string &value = args[++i];
			if (arg == "--time")
			{
				if (!parseTime(value, &outOptions->hours, &outOptions->minutes))
				{
					std::fprintf(stderr, "usage: %s %s\nThe time is hh:mm from 00:00 to 23:59.\n", NAME, USAGE);
					return false;
				}

				continue;
			}

			outOptions->weather = nullptr;
			for (const WorldWeather &weather : WORLD_WEATHERS)
			{
				if (value == weather.name)
				{
					outOptions->weather = &weather;
				}
			}

			if (outOptions->weather == nullptr)
			{
				std::fprintf(stderr, "usage: %s %s\nThe weather is clear, rain, snow or fog.\n", NAME, USAGE);
				return false;
			}
		}

		args = std::move(positional);
		return true;
	}

	// The place the tool's cities and wildernesses stand for: the first location of the first province, whose
	// seeds the command's seed replaces.
	const LocationDefinition &getWorldLocation()
	{
		ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
		provinceLibrary.init(BinaryAssetLibrary::getInstance());
		return provinceLibrary.getDefinition(0).getLocationDef(0);
	}

	// location: the place of a city or wilderness, null for a dungeon.
	bool generateMap(const std::string &kind, uint32_t seed, const LocationDefinition *location, const WeatherDefinition &weatherDef,
	                 TextureManager &textureManager, MapDefinition *outMapDef)
	{
		if (location == nullptr)
		{
			MapGenerationInteriorInfo info;
			info.type = MapGenerationInteriorType::Dungeon;
			info.dungeon.seed = seed;
			info.dungeon.widthChunkCount = DUNGEON_BLOCKS;
			info.dungeon.heightChunkCount = DUNGEON_BLOCKS;
			return outMapDef->initInterior(info, textureManager);
		}

		if (!Singleton<DovraLevelLibrary>::getInstance().init())
		{
			std::fprintf(stderr, "Not every city block could be read; generation goes on with the others.\n");
		}

		LocationCityDefinition cityDef = location->getCityDef();
		cityDef.citySeed = seed;
		cityDef.wildSeed = seed;
		SkyGenerationExteriorInfo skyInfo;
		skyInfo.init(static_cast<uint32_t>(cityDef.climateType), weatherDef.type, false, 0, SkyUtils::getStarCountFromDensity(0), 0,
		             cityDef.skySeed, false);
		if (kind == "city")
		{
			MapGenerationCityInfo info;
			info.init(cityDef, 0);
			return outMapDef->initCity(info, skyInfo, textureManager);
		}

		std::optional<Buffer2D<uint8_t>> wildBlockIDs =
		    DovraWildUtils::generateWildernessIndices(seed, BinaryAssetLibrary::getInstance().getExeData().wilderness);
		if (!wildBlockIDs.has_value())
		{
			return false;
		}

		MapGenerationWildInfo info;
		info.wildBlockIDs = std::move(*wildBlockIDs);
		info.cityDef = &cityDef;
		info.citySeed = seed;
		return outMapDef->initWild(info, skyInfo, textureManager);
	}

	// Fills an entity chunk for every new voxel chunk with the level's entities standing in it.
	void populateEntityChunks(Span<const Int2> newPositions, const MapDefinition &mapDef, int activeLevelIndex,
	                          const EntityGenInfo &genInfo, SceneManager &sceneManager, Random &random, ToolPhysicsWorld &physicsWorld,
	                          TextureManager &textureManager, Renderer &renderer)
	{
		EntityChunkManager &entityChunkManager = sceneManager.entityChunkManager;
		const bool isWild = mapDef.getMapType() == MapType::Wilderness;
		for (const Int2 &position : newPositions)
		{
			const int levelIndex = isWild ? mapDef.getSubDefinition().wild.getLevelDefIndex(position) : activeLevelIndex;
			const Int2 levelOffset = isWild ? Int2::Zero : Int2(position.x * Chunk::WIDTH, position.y * Chunk::DEPTH);
			const VoxelChunk &voxelChunk = sceneManager.voxelChunkManager.getChunkAtPosition(position);
			EntityChunk &entityChunk = entityChunkManager.getChunkAtIndex(entityChunkManager.spawnChunk());
			entityChunk.init(position, voxelChunk.getHeight());
			entityChunkManager.populateChunkEntities(entityChunk, voxelChunk, mapDef.getLevel(levelIndex),
			                                         mapDef.getLevelInfoForLevel(levelIndex), levelOffset, genInfo, std::nullopt, random,
			                                         EntityDefinitionLibrary::getInstance(), physicsWorld.system, textureManager, renderer);
		}
	}

	std::string describeHit(const RayCastHit &hit, bool isHit)
	{
		char text[160];
		if (!isHit)
		{
			return "nothing";
		}
		else if (hit.type == RayCastHitType::Voxel)
		{
			const Int3 voxel = VoxelUtils::coordToWorldVoxel(hit.voxelHit.voxel);
			std::snprintf(text, sizeof(text), "voxel (%d, %d, %d) face %d at %.6f", voxel.x, voxel.y, voxel.z,
			              static_cast<int>(hit.voxelHit.facing), hit.t);
		}
		else
		{
			std::snprintf(text, sizeof(text), "entity %d at %.6f", hit.entityHit.id, hit.t);
		}

		return text;
	}

	// The calls a click made, as the recorder kept them, one line each, by kind.
	std::string describeCalls(const CombatReactionsRecorder &reactions)
	{
		std::string text;
		for (const GameWorldInteractionType type : reactions.interactionTypes)
		{
			text += "  GameWorldUI::setInteractionType " + std::to_string(static_cast<int>(type)) + "\n";
		}

		for (const CombatReactionsRecorder::ActionText &actionText : reactions.actionTexts)
		{
			text += "  GameWorldUI action text \"" + actionText.text + "\"\n";
		}

		for (const CombatReactionsRecorder::TextPopUp &popUp : reactions.textPopUps)
		{
			text += "  GameWorldUI::showTextPopUp \"" + popUp.text + "\"\n";
		}

		for (const CombatReactionsRecorder::EntityCall &call : reactions.entityCalls)
		{
			text += "  " + call.name + " entity " + std::to_string(call.id) + "\n";
		}

		for (const CombatReactionsRecorder::KeyPickUp &keyPickUp : reactions.keyPickUps)
		{
			text += "  onKeyPickedUp key " + std::to_string(keyPickUp.keyID) + "\n";
		}

		for (const CombatReactionsRecorder::DoorOpen &door : reactions.doorOpens)
		{
			char line[160];
			std::snprintf(line, sizeof(line), "  MapLogic::handleDoorOpen chunk (%d, %d) voxel (%d, %d, %d) key %d%s%s\n", door.chunk.x,
			              door.chunk.y, door.voxel.x, door.voxel.y, door.voxel.z, door.keyID, door.isKeyApplied ? " applied" : "",
			              door.isLockpickingSuccessful ? ", lock picked" : "");
			text += line;
		}

		for (const CombatReactionsRecorder::MapTransition &transition : reactions.mapTransitions)
		{
			text += "  MapLogic::handleMapTransition type " + std::to_string(static_cast<int>(transition.transitionDef.type)) + " face " +
			        std::to_string(static_cast<int>(transition.hit.voxelHit.facing)) + "\n";
		}

		for (const bool isViolence : reactions.guardEncounters)
		{
			text += std::string("  GameState::queueCityGuardEncounter") + (isViolence ? " (violence)" : "") + "\n";
		}

		for (const CombatReactionsRecorder::Sound &sound : reactions.sounds)
		{
			text += "  sound " + sound.filename + "\n";
		}

		return text.empty() ? "  no calls\n" : text;
	}

	// A primary click at the window point by a player standing at the camera's eye, as the game world's screen
	// makes it: the ray's hit and the calls the interaction made.
	std::string clickWorld(const Int2 &windowPoint, const RenderCamera &camera, const Int2 &windowDims, const MapDefinition &mapDef,
	                       int levelIndex, const std::optional<DovraCityType> &cityType, const Clock &clock, SceneManager &sceneManager,
	                       ToolPhysicsWorld &physicsWorld, TextureManager &textureManager)
	{
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		const double ceilingScale = mapDef.getLevelInfoForLevel(levelIndex).getCeilingScale();
		const ChunkManager &chunkManager = sceneManager.chunkManager;
		sceneManager.voxelBoxCombineChunkManager.update(chunkManager.getNewChunkPositions(), chunkManager.getFreedChunkPositions(),
		                                                chunkManager.getActiveChunkPositions(), sceneManager.voxelChunkManager);
		sceneManager.collisionChunkManager.update(0.0, chunkManager.getActiveChunkPositions(), chunkManager.getNewChunkPositions(),
		                                          chunkManager.getFreedChunkPositions(), ceilingScale, sceneManager.voxelChunkManager,
		                                          sceneManager.voxelBoxCombineChunkManager, physicsWorld.system);

		// The player's body is needed for its eye; its weapon for nothing here.
		WeaponAnimationLibrary::getInstance().init(exeData, textureManager);
		PrimaryAttributes attributes;
		Player player;
		player.init("Click", true, 0, 0, 0, attributes, 1.0, 1.0, 0.0, 0, false, physicsWorld.system);
		player.setPhysicsPosition(camera.worldPoint - Double3(0.0, Player::EYE_OFFSET, 0.0));
		player.yaw = camera.yaw;
		player.pitch = camera.pitch;
		player.updateCameraFrame();

		GameState gameState;
		gameState.getClock() = clock;
		Random random(ENTITY_RANDOM_SEED);
		DovraRandom dovraRandom(ENTITY_RANDOM_SEED);
		AudioManager audioManager;
		CombatReactionsRecorder reactions(audioManager);
		CombatLogic::Context combat { player,
			                          sceneManager.entityChunkManager,
			                          gameState,
			                          random,
			                          dovraRandom,
			                          exeData,
			                          EntityDefinitionLibrary::getInstance(),
			                          CreatureDefinitionLibrary::getInstance(),
			                          CharacterClassLibrary::getInstance(),
			                          false,
			                          reactions };
		GameWorldUiModel::ScreenView screenView;
		screenView.windowWidth = windowDims.x;
		screenView.sceneViewHeight = windowDims.y;
		screenView.verticalFov = VERTICAL_FOV;
		PlayerLogic::InteractionContext context { combat,
			                                      sceneManager.voxelChunkManager,
			                                      sceneManager.collisionChunkManager,
			                                      TextAssetLibrary::getInstance().getTemplateDat(),
			                                      ClockLibrary::getInstance(),
			                                      mapDef.getLevelInfoForLevel(levelIndex),
			                                      screenView,
			                                      GameWorldInteractionType::Normal,
			                                      mapDef.getMapType(),
			                                      cityType,
			                                      ceilingScale };

		RayCastHit hit;
		const bool isHit = Physics::rayCast(
		    player.getEyeCoord(), GameWorldUiModel::screenToWorldRayDirection(player, screenView, windowPoint), ceilingScale,
		    player.forward, true, sceneManager.voxelChunkManager, sceneManager.entityChunkManager, sceneManager.collisionChunkManager, hit);
		PlayerLogic::handleScreenToWorldInteraction(windowPoint, true, false, context);

		player.freePhysics();
		sceneManager.collisionChunkManager.recycleAllChunks(physicsWorld.system.GetBodyInterface());
		return "click (" + std::to_string(windowPoint.x) + ", " + std::to_string(windowPoint.y) + "): " + describeHit(hit, isHit) + "\n" +
		       describeCalls(reactions);
	}

	// Generates a map of the game folder and draws the frame seen from a point of it at a time of day and in
	// a weather, as the game's render stage assembles it: the sky, the voxels, the entities and the weather,
	// lit by the clock (an interior at full light) and the visible lights.
	int runWorld(const std::vector<std::string> &commandArgs)
	{
		std::vector<std::string> args = commandArgs;
		WorldOptions options;
		if (!takeOptions(args, &options))
		{
			return 2;
		}

		if (args.size() < 7)
		{
			std::fprintf(stderr, "usage: %s %s\n", NAME, USAGE);
			return 2;
		}

		const std::string &gameFolder = args[0];
		const std::string &kind = args[1];
		const std::optional<uint32_t> seed = parseSeed(args[2]);
		double x = 0.0, z = 0.0, yaw = 0.0;
		if (((kind != "dungeon") && (kind != "city") && (kind != "wild")) || !seed.has_value() || !parseDouble(args[3], &x) ||
		    !parseDouble(args[4], &z) || !parseDouble(args[5], &yaw))
		{
			std::fprintf(stderr, "usage: %s %s\nThe seed is 0 to 4294967295; x, z and yaw (degrees) are numbers.\n", NAME, USAGE);
			return 2;
		}

		int width = 0, height = 0;
		const std::vector<std::string> pictureArgs(args.begin() + 6, args.end());
		if (!SceneSize::tryParse(pictureArgs, NAME, USAGE, SIZE_STEP, &width, &height))
		{
			return 2;
		}

		if (!ToolGameFolder::mount(gameFolder))
		{
			return 1;
		}

		const std::string dataFolder = Platform::getBasePath() + "data/";
		const std::string meshFolder = dataFolder + "meshes/";
		if (!Singleton<MeshLibrary>::getInstance().init(meshFolder.c_str()))
		{
			std::fprintf(stderr, "Couldn't read the voxel meshes in \"%s\".\n", meshFolder.c_str());
			return 1;
		}

		const std::string clocksPath = dataFolder + "Clocks.txt";
		ClockLibrary &clockLibrary = ClockLibrary::getInstance();
		if (!clockLibrary.init(clocksPath.c_str()))
		{
			std::fprintf(stderr, "Couldn't read the clocks in \"%s\".\n", clocksPath.c_str());
			return 1;
		}

		BinaryAssetLibrary::getInstance().init(ToolGameFolder::isFloppyVersion(gameFolder));
		const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
		TextureManager textureManager;

		// A folder without some kind of data still shows the rest.
		const bool hasEntities = ToolEntityLibraries::init(textureManager);
		if (!hasEntities)
		{
			std::fprintf(stderr, "Entities are left out.\n");
			if (options.click.has_value())
			{
				std::fprintf(stderr, "A click needs the entity libraries.\n");
				return 1;
			}
		}

		WeatherDefinition weatherDef;
		options.weather->init(weatherDef);
		const LocationDefinition *location = (kind != "dungeon") ? &getWorldLocation() : nullptr;
		MapDefinition mapDef;
		if (!generateMap(kind, *seed, location, weatherDef, textureManager, &mapDef))
		{
			std::fprintf(stderr, "Couldn't generate the %s of seed %u from \"%s\".\n", kind.c_str(), *seed, gameFolder.c_str());
			return 1;
		}

		// Drawn headless unless a display is asked for.
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		Window window;
		Renderer renderer;
		if (!window.init(width, height, 0, 0, true, RenderBackendType::Sdl2DSoft3D) ||
		    !renderer.init(
		        &window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, dataFolder))
		{
			std::fprintf(stderr, "Couldn't start the software renderer.\n");
			return 1;
		}

		// The render managers in the game's start-up order.
		SceneManager sceneManager;
		sceneManager.init(textureManager, renderer);
		RenderVoxelChunkManager &renderVoxelManager = sceneManager.renderVoxelChunkManager;
		RenderEntityManager &renderEntityManager = sceneManager.renderEntityManager;
		RenderLightManager &renderLightManager = sceneManager.renderLightManager;
		RenderSkyManager &renderSkyManager = sceneManager.renderSkyManager;
		RenderWeatherManager &renderWeatherManager = sceneManager.renderWeatherManager;
		renderVoxelManager.init(renderer);
		renderSkyManager.init(exeData, textureManager, renderer);
		renderEntityManager.init(renderer);
		const bool hasWeather = renderWeatherManager.init(textureManager, renderer);
		if (!hasWeather)
		{
			std::fprintf(stderr, "The weather is left out.\n");
		}

		renderLightManager.init(renderer);

		Clock clock;
		clock.init(options.hours, options.minutes, 0);
		const double dayPercent = clock.getTotalSeconds() / Clock::SECONDS_PER_DAY;
		const MapType mapType = mapDef.getMapType();
		const bool isInterior = mapType == MapType::Interior;
		const int levelIndex = mapDef.getStartLevelIndex().value_or(0);
		const int skyIndex = mapDef.getSkyIndexForLevel(levelIndex);
		const SkyInfoDefinition &skyInfoDef = mapDef.getSkyInfoForSky(skyIndex);
		const bool isFoggy = RenderStageUtils::isFoggy(isInterior, skyInfoDef.hasInteriorFog(), weatherDef.type, clock);
		const bool nightLightsAreActive = DovraClockUtils::nightLightsAreActive(clock, clockLibrary);
		sceneManager.updateGameWorldPalette(isInterior, weatherDef.type, isFoggy, dayPercent, textureManager, exeData, clockLibrary);

		Random weatherRandom(WEATHER_RANDOM_SEED);
		WeatherInstance weatherInst;
		weatherInst.init(weatherDef, clock, exeData, clockLibrary, weatherRandom);
		SkyInstance &skyInst = sceneManager.skyInstance;
		skyInst.init(mapDef.getSky(skyIndex), skyInfoDef, 0, textureManager);
		skyInst.update(0.0, (location != nullptr) ? location->getLatitude() : 0.0, clock, weatherInst, weatherRandom);
		renderSkyManager.loadScene(skyInst, skyInfoDef, textureManager, renderer);

		// Halfway up the main floor's storey.
		const double ceilingScale = mapDef.getLevelInfoForLevel(levelIndex).getCeilingScale();
		RenderCamera camera;
		camera.init(Double3(x, ceilingScale * 1.5, z), yaw, 0.0, VERTICAL_FOV, static_cast<double>(width) / static_cast<double>(height),
		            1.0);

		ChunkManager &chunkManager = sceneManager.chunkManager;
		chunkManager.update(camera.chunk, CHUNK_DISTANCE);
		const Span<const Int2> activePositions = chunkManager.getActiveChunkPositions();
		const Span<const Int2> newPositions = chunkManager.getNewChunkPositions();
		const Span<const Int2> freedPositions = chunkManager.getFreedChunkPositions();
		sceneManager.voxelChunkManager.update(0.0, newPositions, freedPositions, CoordDouble3(camera.chunk, camera.floatingWorldPoint),
		                                      ceilingScale, levelIndex, mapDef, nullptr);
		sceneManager.voxelFaceEnableChunkManager.update(newPositions, freedPositions, activePositions, sceneManager.voxelChunkManager);
		sceneManager.voxelFaceCombineChunkManager.update(newPositions, freedPositions, activePositions, sceneManager.voxelChunkManager,
		                                                 sceneManager.voxelFaceEnableChunkManager);
		sceneManager.voxelFrustumCullingChunkManager.update(newPositions, freedPositions, camera, ceilingScale,
		                                                    sceneManager.voxelChunkManager);
		renderVoxelManager.updateActiveChunks(newPositions, freedPositions, sceneManager.voxelChunkManager, renderer);
		renderVoxelManager.update(activePositions, newPositions, ceilingScale, camera.floatingOriginPoint, true,
		                          sceneManager.voxelChunkManager, sceneManager.voxelFaceCombineChunkManager,
		                          sceneManager.voxelFrustumCullingChunkManager, textureManager, renderer);

		ToolPhysicsWorld physicsWorld;
		if (hasEntities)
		{
			EntityGenInfo genInfo;
			genInfo.nightLightsAreActive = nightLightsAreActive;
			genInfo.levelIndex = levelIndex;
			genInfo.cityType = (kind == "city") ? static_cast<int>(location->getCityDef().cityType) : 0;
			genInfo.interiorType = isInterior ? static_cast<int>(DovraInteriorType::Dungeon) : 0;
			Random entityRandom(ENTITY_RANDOM_SEED);
			populateEntityChunks(newPositions, mapDef, levelIndex, genInfo, sceneManager, entityRandom, physicsWorld, textureManager,
			                     renderer);
			sceneManager.entityVisibilityChunkManager.update(activePositions, newPositions, freedPositions, camera, ceilingScale,
			                                                 sceneManager.voxelChunkManager, sceneManager.entityChunkManager);
			renderEntityManager.update(activePositions, newPositions, camera, yaw, sceneManager.entityChunkManager,
			                           sceneManager.entityVisibilityChunkManager, textureManager, renderer);
		}

		renderLightManager.update(camera, nightLightsAreActive, isFoggy, false, sceneManager.entityChunkManager, renderer);
		sceneManager.skyVisibilityManager.update(camera, skyInst);
		const double ambientPercent = isInterior ? 1.0 : DovraRenderUtils::getAmbientPercent(clock, mapType, isFoggy, clockLibrary);
		renderSkyManager.update(skyInst, sceneManager.skyVisibilityManager, weatherInst, camera, !isInterior, dayPercent, isFoggy,
		                        DovraRenderUtils::getAmbientPercent(clock, mapType, false, clockLibrary), renderer);
		if (hasWeather)
		{
			renderWeatherManager.update(weatherInst, camera, 0.0, exeData, renderer);
		}

		// The render stage's order: sky, voxels, entities, then the weather in front of everything.
		const Span<const RenderDrawCall> fogDrawCalls =
		    (isFoggy && weatherInst.hasHeavyFog()) ? renderWeatherManager.getFogDrawCalls() : Span<const RenderDrawCall>();
		const Span<const RenderDrawCall> drawCallLists[] = { renderSkyManager.getBackgroundDrawCalls(),
			                                                 renderSkyManager.getObjectDrawCalls(),
			                                                 renderVoxelManager.getDrawCalls(),
			                                                 renderEntityManager.getDrawCalls(),
			                                                 renderEntityManager.getGhostDrawCalls(),
			                                                 renderEntityManager.getPuddleSecondPassDrawCalls(),
			                                                 fogDrawCalls,
			                                                 renderWeatherManager.getRainDrawCalls(),
			                                                 renderWeatherManager.getSnowDrawCalls() };
		RenderDrawCommandList drawCommandList;
		for (const Span<const RenderDrawCall> &drawCalls : drawCallLists)
		{
			drawCommandList.addDrawCalls(drawCalls);
		}

		RenderFrameSettings frameSettings;
		frameSettings.init(Color(0, 0, 0, 255), ambientPercent, renderLightManager.getVisibleLightsBufferID(),
		                   renderLightManager.getVisibleLightCount(), 0.0, sceneManager.gameWorldPaletteTextureRef.getID(),
		                   RenderStageUtils::getLightTableTextureID(sceneManager, isFoggy, isInterior, clock),
		                   sceneManager.ditherTextureRefs[0].getID(), renderSkyManager.getBackgroundTextureID(), 5, DitheringMode::None);
		renderer.submitFrame(drawCommandList, UiDrawCommandList(), camera, frameSettings);

		const Surface screenshot = renderer.getScreenshot();
		const bool isWritten = screenshot.isValid() && PngWriter::write(args[6], static_cast<const uint32_t *>(screenshot.getPixels()),
		                                                                screenshot.getWidth(), screenshot.getHeight());
		const int chunkCount = renderVoxelManager.getChunkCount();
		const int voxelDrawCallCount = drawCallLists[2].getCount();
		const int entityDrawCallCount = drawCallLists[3].getCount() + drawCallLists[4].getCount() + drawCallLists[5].getCount();
		const int skyDrawCallCount = drawCallLists[0].getCount() + drawCallLists[1].getCount();
		const int weatherDrawCallCount = drawCallLists[6].getCount() + drawCallLists[7].getCount() + drawCallLists[8].getCount();
		const int lightCount = renderLightManager.getVisibleLightCount();
		std::string clickReport;
		if (options.click.has_value())
		{
			const std::optional<DovraCityType> cityType =
			    (kind != "dungeon") ? std::optional<DovraCityType>(location->getCityDef().cityType) : std::nullopt;
			clickReport = clickWorld(*options.click, camera, Int2(width, height), mapDef, levelIndex, cityType, clock, sceneManager,
			                         physicsWorld, textureManager);
		}

		sceneManager.entityChunkManager.recycleAllChunks(physicsWorld.system, renderer);
		renderVoxelManager.shutdown(renderer);
		renderEntityManager.shutdown(renderer);
		renderLightManager.shutdown(renderer);
		renderSkyManager.shutdown(renderer);
		renderWeatherManager.shutdown(renderer);
		if (!isWritten)
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[6].c_str());
			return 1;
		}

		std::printf("%s seed %u at (%g, %g) facing %g, %02d:%02d, %s%s: %d chunks, %d voxel, %d entity, %d sky and %d weather draw calls, "
		            "%d lights, %dx%d written to \"%s\"\n",
		            kind.c_str(), *seed, x, z, yaw, options.hours, options.minutes, options.weather->name, isFoggy ? " (foggy)" : "",
		            chunkCount, voxelDrawCallCount, entityDrawCallCount, skyDrawCallCount, weatherDrawCallCount, lightCount, width, height,
		            args[6].c_str());
		std::printf("%s", clickReport.c_str());
		return 0;
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Draws a generated dungeon, city or wilderness around a point with the software renderer: its sky, voxels, entities and "
	      "weather at a time of day (noon unless given). A click at a window point prints what the ray from the eye meets and what "
	      "clicking there would do.",
	      runWorld });
} // namespace
