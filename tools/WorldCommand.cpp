#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "SceneSize.h"
#include "ToolGameFolder.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyUtils.h"
#include "Time/ClockLibrary.h"
#include "UI/UiDrawCommandList.h"
#include "Utilities/Platform.h"
#include "World/CoordDouble3.h"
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
	constexpr char USAGE[] = "<game folder> <dungeon|city|wild> <seed> <x> <z> <yaw> <file.png> [width height]";
	constexpr int SIZE_STEP = 8;      // The software backend's frame buffer is a multiple of 8 on each side.
	constexpr int DUNGEON_BLOCKS = 4; // Per side: a dungeon of 128 x 128 voxels.
	constexpr int CHUNK_DISTANCE = 2; // The options' default.
	constexpr double VERTICAL_FOV = 60.0;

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

	// The first city-state of the first province, generated from the given seed instead of its own.
	LocationCityDefinition makeCityDefinition(uint32_t seed)
	{
		ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
		provinceLibrary.init(BinaryAssetLibrary::getInstance());
		LocationCityDefinition cityDef = provinceLibrary.getDefinition(0).getLocationDef(0).getCityDef();
		cityDef.citySeed = seed;
		cityDef.wildSeed = seed;
		return cityDef;
	}

	bool generateMap(const std::string &kind, uint32_t seed, TextureManager &textureManager, MapDefinition *outMapDef)
	{
		if (kind == "dungeon")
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

		const LocationCityDefinition cityDef = makeCityDefinition(seed);
		SkyGenerationExteriorInfo skyInfo;
		skyInfo.init(static_cast<uint32_t>(cityDef.climateType), WeatherType::Clear, false, 0, SkyUtils::getStarCountFromDensity(0), 0,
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

	// Generates a map of the game folder, brings every voxel chunk manager up to date around a point of it and
	// writes the software renderer's frame of the voxels seen from there, at full light.
	int runWorld(const std::vector<std::string> &args)
	{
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

		BinaryAssetLibrary::getInstance().init(ToolGameFolder::isFloppyVersion(gameFolder));

		TextureManager textureManager;
		MapDefinition mapDef;
		if (!generateMap(kind, *seed, textureManager, &mapDef))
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

		const std::string clocksPath = dataFolder + "Clocks.txt";
		ClockLibrary clockLibrary;
		clockLibrary.init(clocksPath.c_str());

		const bool isInterior = mapDef.getMapType() == MapType::Interior;
		const int levelIndex = mapDef.getStartLevelIndex().value_or(0);
		const double ceilingScale = mapDef.getLevelInfoForLevel(levelIndex).getCeilingScale();
		SceneManager sceneManager;
		sceneManager.init(textureManager, renderer);
		sceneManager.updateGameWorldPalette(isInterior, WeatherType::Clear, false, 0.5, textureManager,
		                                    BinaryAssetLibrary::getInstance().getExeData(), clockLibrary);
		RenderVoxelChunkManager &renderManager = sceneManager.renderVoxelChunkManager;
		renderManager.init(renderer);

		// Halfway up the main floor's storey.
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
		renderManager.updateActiveChunks(newPositions, freedPositions, sceneManager.voxelChunkManager, renderer);
		renderManager.update(activePositions, newPositions, ceilingScale, camera.floatingOriginPoint, true, sceneManager.voxelChunkManager,
		                     sceneManager.voxelFaceCombineChunkManager, sceneManager.voxelFrustumCullingChunkManager, textureManager,
		                     renderer);

		RenderDrawCommandList drawCommandList;
		drawCommandList.addDrawCalls(renderManager.getDrawCalls());
		RenderFrameSettings frameSettings;
		frameSettings.init(Color(0, 0, 0, 255), 1.0, -1, 0, 0.0, sceneManager.gameWorldPaletteTextureRef.getID(),
		                   sceneManager.normalLightTableDaytimeTextureRef.getID(), sceneManager.ditherTextureRefs[0].getID(), -1, 5,
		                   DitheringMode::None);
		renderer.submitFrame(drawCommandList, UiDrawCommandList(), camera, frameSettings);

		const Surface screenshot = renderer.getScreenshot();
		const bool isWritten = screenshot.isValid() && PngWriter::write(args[6], static_cast<const uint32_t *>(screenshot.getPixels()),
		                                                                screenshot.getWidth(), screenshot.getHeight());
		const int chunkCount = renderManager.getChunkCount();
		const int drawCallCount = renderManager.getDrawCalls().getCount();
		renderManager.shutdown(renderer);
		if (!isWritten)
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[6].c_str());
			return 1;
		}

		std::printf("%s seed %u at (%g, %g) facing %g: %d chunks, %d voxel draw calls, %dx%d written to \"%s\"\n", kind.c_str(), *seed, x,
		            z, yaw, chunkCount, drawCallCount, width, height, args[6].c_str());
		return 0;
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE, "Draws the voxels of a generated dungeon, city or wilderness around a point with the software renderer.",
	      runWorld });
} // namespace
