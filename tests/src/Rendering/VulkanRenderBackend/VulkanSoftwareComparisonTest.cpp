#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../../../../tools/PaletteImageComparison.h"
#include "../../../../tools/ShaderShowcaseScene.h"
#include "../../../../tools/VulkanSceneCopy.h"
#include <random>

#include "LavapipeBackendFixture.h"
#include "kit/ByteFile.h"
#include "kit/CityGenerationNames.h"
#include "kit/GameFolder.h"
#include "kit/GameTables.h"
#include "kit/ImgWriter.h"
#include "kit/InfWriter.h"
#include "kit/LevelLayerKit.h"
#include "kit/MifWriter.h"
#include "kit/RasterizerScene.h"
#include "kit/RawTileWriter.h"
#include "kit/RecordedSoftwareScene.h"
#include "kit/RecordingRenderBackend.h"
#include "kit/SoftwareRendererScene.h"
#include "kit/SyntheticCity.h"
#include "kit/VoxelRenderScene.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/MIFFile.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/DovraRandom.h"
#include "Rendering/Renderer.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "World/DovraCityUtils.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationLibraries.h"

namespace
{
	constexpr int COMPARISON_WIDTH = 160;
	constexpr int COMPARISON_HEIGHT = 96;
	constexpr int COMPARISON_FRAME_COUNT = 100;

	std::vector<uint8_t> makeComparisonTexels(int width, int height)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int i = 0; i < (width * height); i++)
		{
			texels[static_cast<size_t>(i)] = static_cast<uint8_t>(((i * 37) % 63) + 1);
		}

		return texels;
	}

	// A quad facing the camera whose texture repeats the given number of times each way.
	void addComparisonQuad(TestKit::RasterizerScene &scene, double x0, double y0, double x1, double y1, double z, double repeat,
	                       const TestKit::SceneDrawSettings &settings)
	{
		scene.addDrawCall({ x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, { 0.0, repeat, repeat, repeat, repeat, 0.0, 0.0, 0.0 },
		                  { 0, 1, 2, 0, 2, 3 }, settings);
	}

	// Overlapping walls at several depths, opaque and with holes, textures of odd sizes (their texels larger
	// than pixels, as in the game), light levels from full to none; lit per pixel, by 40 lights over an ambient tenth. The light table is
	// the kit's: each row adds 64 to the texel, so a pixel's row shows in its palette index.
	void addComparisonWalls(TestKit::RasterizerScene &scene, RenderLightingType lightingType)
	{
		const int textureIDs[] = { scene.addTexture(16, 16, makeComparisonTexels(16, 16)),
			                       scene.addTexture(5, 7, makeComparisonTexels(5, 7)), scene.addTexture(3, 9, makeComparisonTexels(3, 9)) };
		std::vector<uint8_t> holes = makeComparisonTexels(8, 8);
		for (size_t i = 0; i < holes.size(); i += 3)
		{
			holes[i] = 0;
		}

		const int holesID = scene.addTexture(8, 8, holes);
		TestKit::SceneDrawSettings settings;
		settings.lightingType = lightingType;
		settings.textureID = textureIDs[0];
		addComparisonQuad(scene, -20.0, -12.0, 20.0, 12.0, -14.0, 1.5, settings);
		const double lights[] = { 0.9, 0.6, 0.3, 0.0 };
		for (int i = 0; i < 4; i++)
		{
			const double x = -7.0 + (i * 3.5);
			settings.textureID = textureIDs[(i + 1) % 3];
			settings.meshLightPercent = lights[i];
			settings.fragmentShaderType = FragmentShaderType::Opaque;
			addComparisonQuad(scene, x, -4.0 + i, x + 5.0, 3.0 + i, -6.0 - (i * 1.5), 1.0 + (i % 2), settings);
			settings.textureID = holesID;
			settings.fragmentShaderType = FragmentShaderType::AlphaTested;
			addComparisonQuad(scene, x + 1.0, -5.0, x + 4.0, -1.0, -4.0 - i, 1.0, settings);
		}

		if (lightingType == RenderLightingType::PerPixel)
		{
			std::mt19937 random(5);
			std::uniform_real_distribution<double> unit(0.0, 1.0);
			RasterizerFrame &frame = scene.frame;
			frame.ambientPercent = 0.1;
			frame.visibleLightCount = 40;
			for (int i = 0; i < frame.visibleLightCount; i++)
			{
				const Double3 position((unit(random) - 0.5) * 24.0, (unit(random) - 0.5) * 14.0, -3.0 - (unit(random) * 12.0));
				frame.visibleLights[i].init(position, 0.2 + (unit(random) * 0.8), 1.5 + (unit(random) * 3.0));
			}
		}
	}

	// An 8 x 8 texture in blocks of 2 x 2 texels, seven palette indices from the base.
	void writePatternTexture(const TestKit::GameFolder &folder, const std::string &name, uint8_t base)
	{
		TestKit::ImgWriter::Image image;
		image.width = 8;
		image.height = 8;
		for (int y = 0; y < 8; y++)
		{
			for (int x = 0; x < 8; x++)
			{
				image.pixels.emplace_back(static_cast<uint8_t>(base + (((x / 2) + ((y / 2) * 3)) % 7)));
			}
		}

		folder.writeFile(name, TestKit::ImgWriter::write(image));
	}

	// A random dungeon's files: textures 0 ceiling, 1 floor, 2 box cap, 3 box side, 4 wall, 5 and 6 the stairs,
	// 7 wet chasm walls, patterned; 32 blocks of 32 x 32 with pillars and wall runs that differ by block.
	void writeDungeonFiles(const TestKit::GameFolder &folder)
	{
		const std::pair<const char *, uint8_t> textures[] = { { "CEIL.IMG", 20 },  { "FLOOR.IMG", 40 }, { "CAP.IMG", 60 },
			                                                  { "SIDE.IMG", 80 },  { "WALL.IMG", 100 }, { "UP.IMG", 120 },
			                                                  { "DOWN.IMG", 140 }, { "WET.IMG", 160 } };
		for (const auto &[name, base] : textures)
		{
			writePatternTexture(folder, name, base);
		}

		const std::string inf = TestKit::InfWriter::writePlain({ "*CEILING", "CEIL.IMG", "FLOOR.IMG", "@WALLS", "*BOXCAP 0", "CAP.IMG",
		                                                         "*BOXSIDE 0", "SIDE.IMG", "WALL.IMG", "*LEVELUP", "UP.IMG", "*LEVELDOWN",
		                                                         "DOWN.IMG", "*WETCHASM", "WET.IMG" });
		folder.writeFile("RANDOM.INF", std::vector<uint8_t>(inf.begin(), inf.end()));
		folder.writeFile("WATERANI.RCI",
		                 TestKit::RawTileWriter::writeRci(std::vector<std::vector<uint8_t>>(3, std::vector<uint8_t>(320 * 100, 170))));

		constexpr int BLOCK_SIZE = 32;
		constexpr uint16_t FLOOR = 0x0100;
		constexpr uint16_t WALL = 0x0505;
		TestKit::MifWriter writer(BLOCK_SIZE, BLOCK_SIZE);
		for (int k = 0; k < 32; k++)
		{
			std::vector<uint16_t> flor, map1;
			for (int y = 0; y < BLOCK_SIZE; y++)
			{
				for (int x = 0; x < BLOCK_SIZE; x++)
				{
					const bool isPillar = ((x % 6) == 3) && ((y % 6) == 3);
					const bool isRun = (y == ((k % 5) + 14)) && ((x % 9) < 5);
					flor.emplace_back(FLOOR);
					map1.emplace_back((isPillar || isRun) ? WALL : 0);
				}
			}

			TestKit::MifWriter::Level level;
			level.addText("INFO", "RANDOM.INF");
			level.addLayer("FLOR", flor);
			level.addLayer("MAP1", map1);
			writer.addLevel(level);
		}

		folder.writeFile("RANDOM1.MIF", writer.build());
	}

	// A generated city's files: a template of CITY_SIZE voxels walled around its edge with a 3 x 3 block grid
	// from (CITY_BLOCK_ORIGIN, CITY_BLOCK_ORIGIN), every block a walled house of two storeys with its
	// entrance, each of the .INF's images patterned from its own base.
	constexpr int CITY_SIZE = 80;
	constexpr int CITY_BLOCK_ORIGIN = 8;
	constexpr int CITY_BLOCKS_PER_SIDE = 3;

	void writeCityFiles(const TestKit::GameFolder &folder, const SkyGenerationExteriorInfo &skyInfo)
	{
		const std::string inf = TestKit::InfWriter::writePlain(TestKit::SyntheticCity::makeInfLines());
		folder.writeFile(DovraCityUtils::makeCityInfName(static_cast<DovraClimateType>(skyInfo.climateType), skyInfo.weatherType),
		                 std::vector<uint8_t>(inf.begin(), inf.end()));
		int imageIndex = 0;
		for (const std::string &name : TestKit::SyntheticCity::getInfImageNames())
		{
			writePatternTexture(folder, name, static_cast<uint8_t>(16 + ((imageIndex * 11) % 232)));
			imageIndex++;
		}

		folder.writeFile("WATERANI.RCI",
		                 TestKit::RawTileWriter::writeRci(std::vector<std::vector<uint8_t>>(3, std::vector<uint8_t>(320 * 100, 170))));

		std::vector<uint16_t> flor(CITY_SIZE * CITY_SIZE, TestKit::SyntheticCity::GROUND), map1(CITY_SIZE * CITY_SIZE, 0),
		    map2(CITY_SIZE * CITY_SIZE, 0);
		for (int r = 0; r < CITY_SIZE; r++)
		{
			for (int c = 0; c < CITY_SIZE; c++)
			{
				const bool isEdge = (r == 0) || (c == 0) || (r == (CITY_SIZE - 1)) || (c == (CITY_SIZE - 1));
				map1[static_cast<size_t>((r * CITY_SIZE) + c)] = isEdge ? TestKit::SyntheticCity::makeWallValue(44) : 0;
			}
		}

		folder.writeFile("CITY.MIF", TestKit::SyntheticCity::writeLevelMif(CITY_SIZE, CITY_SIZE, flor, map1, map2));
	}

	std::string describeComparison(const PaletteImageComparison &comparison)
	{
		return std::to_string(comparison.getSamePercent()) + "% the same, " + std::to_string(comparison.explainedCount) + " explained, " +
		       std::to_string(comparison.unexplainedCount) + " unexplained";
	}

	// The software renderer and the Vulkan backend draw one scene at the internal size; the Vulkan frames repeat
	// so that the validation layer sees uploads, frees and multipass spans over many frames.
	class VulkanAgainstSoftwareOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		static void SetUpTestSuite() { startSuite(COMPARISON_WIDTH * 2, COMPARISON_HEIGHT * 2, COMPARISON_WIDTH, COMPARISON_HEIGHT); }

		// Both drawn, then compared within the tolerance of the frame's light.
		static void expectAlike(const SoftwareRenderer &renderer, const std::vector<RenderDrawCall> &drawCalls, const RenderCamera &camera,
		                        const RenderFrameSettings &frameSettings, const std::string &what)
		{
			VulkanSceneCopy copy;
			ASSERT_TRUE(copy.tryCopy(renderer, *backend, drawCalls, frameSettings)) << what;
			std::vector<uint8_t> vulkan;
			for (int frame = 0; frame < COMPARISON_FRAME_COUNT; frame++)
			{
				vulkan = copy.draw(*backend, drawCalls, camera, frameSettings);
			}

			copy.free(*backend);
			ASSERT_EQ(vulkan.size(), static_cast<size_t>(renderer.paletteIndexBuffer.getWidth() * renderer.paletteIndexBuffer.getHeight()))
			    << what;
			double minSamePercent;
			const PaletteImageComparison comparison =
			    VulkanSceneCopy::compare(renderer, drawCalls, camera, frameSettings, vulkan, &minSamePercent);
			EXPECT_TRUE(comparison.isWithin(minSamePercent)) << what << ": " << describeComparison(comparison);
		}

		// The voxel render manager draws the map's first level into a recording renderer on the suite's window
		// (without an SDL renderer), for an eye looking each way; its resources and draw calls, made for a
		// software renderer, are drawn by it and by Vulkan.
		static void expectMapAlike(const MapDefinition &mapDef, TextureManager &textureManager, const Double3 &eye,
		                           std::initializer_list<double> yaws)
		{
			TestKit::RecordingRenderBackend *recording = nullptr;
			Renderer renderer(
			    [&recording](RenderBackendType)
			    {
				    auto recordingBackend = std::make_unique<TestKit::RecordingRenderBackend>(8, 1, false);
				    recording = recordingBackend.get();
				    return recordingBackend;
			    });
			ASSERT_TRUE(renderer.init(
			    &rig->getWindow(), RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"));
			TestKit::VoxelRenderScene scene(2);
			scene.aspectRatio = static_cast<double>(COMPARISON_WIDTH) / COMPARISON_HEIGHT;
			scene.init(renderer);
			for (const double yaw : yaws)
			{
				scene.frame(mapDef, 0, eye, yaw, -5.0, textureManager, renderer);
				const Span<const RenderDrawCall> drawCalls = scene.sceneManager.renderVoxelChunkManager.getDrawCalls();
				EXPECT_GT(drawCalls.getCount(), 10) << "yaw " << yaw;
				TestKit::RecordedSoftwareScene softwareScene(*recording, drawCalls, COMPARISON_WIDTH, COMPARISON_HEIGHT);
				softwareScene.draw(scene.camera);
				expectAlike(softwareScene.renderer, softwareScene.drawCalls, scene.camera, softwareScene.frameSettings,
				            "yaw " + std::to_string(yaw));
			}

			scene.shutdown(renderer);
		}

		static MapGenerationLibraries makeLibraries(const ExeData &exeData)
		{
			MapGenerationLibraries libraries;
			libraries.charClassLibrary = &TestKit::getCharacterClassLibrary();
			libraries.entityDefLibrary = &EntityDefinitionLibrary::getInstance();
			libraries.binaryAssetLibrary = &BinaryAssetLibrary::getInstance();
			libraries.exeData = &exeData;
			libraries.npcNameGenerator = [](int, bool, DovraRandom &) { return std::string("Name"); };
			return libraries;
		}
	};
} // namespace

TEST_F(VulkanAgainstSoftwareOnLavapipe, ShaderShowcase)
{
	struct Variant
	{
		RenderLightingType lightingType;
		DitheringMode ditheringMode;
	};

	const Variant variants[] = { { RenderLightingType::PerMesh, DitheringMode::None },
		                         { RenderLightingType::PerPixel, DitheringMode::None },
		                         { RenderLightingType::PerPixel, DitheringMode::Classic },
		                         { RenderLightingType::PerPixel, DitheringMode::Modern } };

	for (const Variant &variant : variants)
	{
		const std::string what = "lighting " + std::to_string(static_cast<int>(variant.lightingType)) + ", dithering " +
		                         std::to_string(static_cast<int>(variant.ditheringMode));
		ShaderShowcaseScene scene(COMPARISON_WIDTH, COMPARISON_HEIGHT, variant.lightingType);
		scene.draw(0, variant.ditheringMode);
		expectAlike(scene.renderer, scene.drawCalls, scene.camera, scene.frameSettings, what);
	}
}

TEST_F(VulkanAgainstSoftwareOnLavapipe, KitScenes)
{
	RenderCamera camera;
	camera.init(Double3(0.0, 0.0, 0.0), 180.0, 0.0, 90.0, static_cast<double>(COMPARISON_WIDTH) / COMPARISON_HEIGHT, 1.0); // Down -z.
	for (const RenderLightingType lightingType : { RenderLightingType::PerMesh, RenderLightingType::PerPixel })
	{
		TestKit::RasterizerScene scene(COMPARISON_WIDTH, COMPARISON_HEIGHT);
		addComparisonWalls(scene, lightingType);
		int ditherTextureIDs[3];
		for (const DitheringMode mode : { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern })
		{
			scene.setDithering(mode);
			ditherTextureIDs[static_cast<int>(mode)] = scene.ditherTextureID;
		}

		TestKit::SoftwareRendererScene rendererScene(scene);
		for (const DitheringMode mode : { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern })
		{
			rendererScene.frameSettings.ditheringMode = mode;
			rendererScene.frameSettings.ditherTextureID = ditherTextureIDs[static_cast<int>(mode)];
			rendererScene.draw(camera, 1);
			expectAlike(rendererScene.renderer, rendererScene.drawCalls, camera, rendererScene.frameSettings,
			            "lighting " + std::to_string(static_cast<int>(lightingType)) + ", dithering " +
			                std::to_string(static_cast<int>(mode)));
		}
	}
}

// A dungeon generated from kit-written block files and drawn by the voxel render manager, from the start point
// along the dungeon's first row of blocks, and across it.
TEST_F(VulkanAgainstSoftwareOnLavapipe, GeneratedDungeon)
{
	TestKit::GameFolder folder;
	writeDungeonFiles(folder);
	TestKit::initShippedMeshLibrary();
	TextureManager textureManager;
	ExeData exeData;
	MapGenerationInteriorInfo info;
	info.type = MapGenerationInteriorType::Dungeon;
	info.dungeon.seed = 1;
	info.dungeon.widthChunkCount = 2;
	info.dungeon.heightChunkCount = 2;
	info.dungeon.isArtifactDungeon = false;
	MapDefinition mapDef;
	ASSERT_TRUE(mapDef.initInterior(info, textureManager, makeLibraries(exeData)));
	const Double2 start = mapDef.getStartPoint(0);
	expectMapAlike(mapDef, textureManager, Double3(start.x, 1.5, start.y), { 0.0, 90.0, 225.0 });
}

// A city generated from the kit's template and block files and drawn the same way, from the street between the
// city wall and the first row of houses: along it each way, and across the houses into the city.
TEST_F(VulkanAgainstSoftwareOnLavapipe, GeneratedCity)
{
	SkyGenerationExteriorInfo skyInfo;
	skyInfo.init(0, WeatherType::Overcast, false, 1, 0, 0x00200030, 5, false);
	TestKit::GameFolder folder;
	writeCityFiles(folder, skyInfo);
	TestKit::initShippedMeshLibrary();
	const std::vector<std::string> blockNames = DovraLevelLibrary::makeCityBlockMifNames();
	std::vector<MIFFile> blockMifs(blockNames.size());
	for (size_t i = 0; i < blockNames.size(); i++)
	{
		const std::vector<uint8_t> bytes = TestKit::SyntheticCity::writeBlockMif(blockNames[i]);
		ASSERT_TRUE(blockMifs[i].initFromBytes(blockNames[i].c_str(), TestKit::asByteSpan(bytes))) << blockNames[i];
	}

	// The executable's names that city and sky generation read.
	ExeData exeData;
	auto &cityGen = exeData.cityGeneration;
	for (auto *list : { &cityGen.tavernPrefixes, &cityGen.tavernSuffixes, &cityGen.tavernMarineSuffixes })
	{
		list->fill("Name");
	}

	cityGen.equipmentPrefixes.fill("Equipment");
	cityGen.equipmentSuffixes.fill("Store");
	cityGen.templePrefixes.fill("Temple of ");
	cityGen.temple1Suffixes.fill("One");
	cityGen.temple2Suffixes.fill("Two");
	cityGen.temple3Suffixes.fill("Three");
	cityGen.magesGuildMenuName = "Mages Guild";
	TestKit::plantMenuMifPrefixes(exeData.locations);
	TestKit::plantSkyFilenames(exeData.locations);

	TextureManager textureManager;
	MapGenerationLibraries libraries = makeLibraries(exeData);
	libraries.cityBlockMifs = Span<const MIFFile>(blockMifs.data(), static_cast<int>(blockMifs.size()));
	MapGenerationCityInfo info;
	info.mifName = "CITY.MIF";
	info.typeName = "City";
	info.citySeed = 0x00200030;
	info.rulerSeed = 99;
	info.blockOrigin = Int2(CITY_BLOCK_ORIGIN, CITY_BLOCK_ORIGIN);
	info.blocksPerSide = CITY_BLOCKS_PER_SIDE;
	MapDefinition mapDef;
	ASSERT_TRUE(mapDef.initCity(info, skyInfo, textureManager, libraries));
	expectMapAlike(mapDef, textureManager, Double3(5.5, 1.5, 30.5), { 0.0, 90.0, 180.0, 270.0 });
}

// The player's light rides on the eye, first of the frame's lights. Backing away from a wall without turning,
// frame after frame on one backend, its lit patch must leave the wall with the eye while a lamp's stays: each
// frame as the software renderer draws it.
TEST_F(VulkanAgainstSoftwareOnLavapipe, EyeLightFollowsCameraBackingAway)
{
	TestKit::RasterizerScene scene(COMPARISON_WIDTH, COMPARISON_HEIGHT);
	TestKit::SceneDrawSettings settings;
	settings.lightingType = RenderLightingType::PerPixel;
	settings.textureID = scene.addTexture(16, 16, makeComparisonTexels(16, 16));
	constexpr double WALL_Z = 6.0;
	addComparisonQuad(scene, -6.0, 0.0, 10.0, 3.0, WALL_Z, 2.0, settings);
	TestKit::SceneDrawSettings backdropSettings = settings;
	backdropSettings.textureID = scene.addTexture(1, 1, { 5 });
	addComparisonQuad(scene, -100.0, -100.0, 100.0, 100.0, WALL_Z - 1.0, 1.0, backdropSettings); // Covers the rest of every frame.
	scene.addDrawCall({ -6.0, 0.0, WALL_Z, 10.0, 0.0, WALL_Z, 10.0, 0.0, 20.0, -6.0, 0.0, 20.0 },
	                  { 0.0, 0.0, 4.0, 0.0, 4.0, 4.0, 0.0, 4.0 }, { 0, 1, 2, 0, 2, 3 }, settings); // Floor.
	scene.frame.ambientPercent = 0.0;
	scene.frame.visibleLightCount = 2;
	scene.frame.visibleLights[0].init(Double3(2.0, 1.0, WALL_Z + 2.0), 1.0, 5.0);
	scene.frame.visibleLights[1].init(Double3(8.0, 2.0, WALL_Z + 0.5), 0.5, 2.0); // A lamp by the wall, off to the side.

	TestKit::SoftwareRendererScene rendererScene(scene);
	VulkanSceneCopy copy;
	ASSERT_TRUE(copy.tryCopy(rendererScene.renderer, *backend, rendererScene.drawCalls, rendererScene.frameSettings));
	const RenderFrameSettings vulkanSettings = copy.translate(rendererScene.frameSettings);
	ASSERT_GE(vulkanSettings.visibleLightsBufferID, 0);

	// The wall's texels are 1 to 63 and each light-table row adds 64: the darkest row is 192 and up.
	constexpr uint8_t DARKEST_ROW_START = 192;
	const size_t centre = static_cast<size_t>(((COMPARISON_HEIGHT / 2) * COMPARISON_WIDTH) + (COMPARISON_WIDTH / 2));
	for (int step = 0; step <= 5; step++)
	{
		const Double3 eye(2.05, 1.13, WALL_Z + 2.0 + (0.9 * step));
		RenderCamera camera;
		camera.init(eye, 180.0, 0.0, 90.0, static_cast<double>(COMPARISON_WIDTH) / COMPARISON_HEIGHT, 1.0); // Down -z.
		const double softwareLight[] = { camera.floatingWorldPoint.x, camera.floatingWorldPoint.y, camera.floatingWorldPoint.z, 1.0, 5.0 };
		std::memcpy(rendererScene.renderer.lockUniformBuffer(rendererScene.frameSettings.visibleLightsBufferID).bytes.begin(),
		            softwareLight, sizeof(softwareLight));
		const float vulkanLight[] = { static_cast<float>(softwareLight[0]), static_cast<float>(softwareLight[1]),
			                          static_cast<float>(softwareLight[2]), 1.0f, 5.0f };
		std::memcpy(backend->lockUniformBuffer(vulkanSettings.visibleLightsBufferID).bytes.begin(), vulkanLight, sizeof(vulkanLight));
		backend->unlockUniformBuffer(vulkanSettings.visibleLightsBufferID);

		rendererScene.draw(camera, 1);
		const std::vector<uint8_t> vulkan = copy.draw(*backend, rendererScene.drawCalls, camera, rendererScene.frameSettings);
		ASSERT_EQ(vulkan.size(), static_cast<size_t>(COMPARISON_WIDTH * COMPARISON_HEIGHT)) << "step " << step;
		double minSamePercent;
		const PaletteImageComparison comparison = VulkanSceneCopy::compare(rendererScene.renderer, rendererScene.drawCalls, camera,
		                                                                   rendererScene.frameSettings, vulkan, &minSamePercent);
		EXPECT_TRUE(comparison.isWithin(minSamePercent)) << "step " << step << ": " << describeComparison(comparison);

		// Up to 3.8 units from the wall its middle is lit; from 4.7 on the light hardly reaches it.
		const uint8_t software = rendererScene.renderer.paletteIndexBuffer.begin()[centre];
		EXPECT_EQ(software >= DARKEST_ROW_START, step >= 3) << "step " << step << ", software " << static_cast<int>(software);
		EXPECT_EQ(vulkan[centre] >= DARKEST_ROW_START, step >= 3) << "step " << step << ", Vulkan " << static_cast<int>(vulkan[centre]);
	}

	copy.free(*backend);
}
