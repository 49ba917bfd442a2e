#ifndef GAME_SCENE_TEST_UTILS_H
#define GAME_SCENE_TEST_UTILS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/MainMenuUiMVC.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "World/MapGenerationInteriorInfo.h"
#include "kit/BootedGame.h"
#include "kit/ByteFile.h"
#include "kit/MifWriter.h"
#include "kit/QuickStartGame.h"
#include "kit/QuickStartPlaces.h"
#include "kit/SpeechClips.h"
#include "kit/SyntheticCity.h"
#include "kit/TestPatterns.h"

// A started synthetic installation with the quick-start places and a two-level interior, for the tests of
// scene changes and of the scene ticks.
namespace GameSceneTest
{
	using TestKit::captureStderr;

	inline constexpr char STAIRS_MIF[] = "STAIRS.MIF";
	inline constexpr int STAIRS_SIZE = 128; // Two chunks a side, so that a stair can stand on a chunk border.
	inline constexpr uint16_t STAIRS_WALL = 0x0404;

	// Two levels of floor walled around, starting at (16, 16).
	inline std::vector<uint8_t> writeStairsMif()
	{
		std::vector<uint16_t> flor(STAIRS_SIZE * STAIRS_SIZE, TestKit::SyntheticCity::GROUND), map1(STAIRS_SIZE * STAIRS_SIZE, 0);
		for (int y = 0; y < STAIRS_SIZE; y++)
		{
			for (int x = 0; x < STAIRS_SIZE; x++)
			{
				const bool isEdge = (x == 0) || (y == 0) || (x == (STAIRS_SIZE - 1)) || (y == (STAIRS_SIZE - 1));
				map1[(y * STAIRS_SIZE) + x] = isEdge ? STAIRS_WALL : 0;
			}
		}

		TestKit::MifWriter writer(STAIRS_SIZE, STAIRS_SIZE);
		writer.setStartPoint(0, 16 * 128, 16 * 128);
		for (int i = 0; i < 2; i++)
		{
			TestKit::MifWriter::Level level;
			level.addText("INFO", "ROOM.INF");
			level.addLayer("FLOR", flor).addLayer("MAP1", map1);
			writer.addLevel(level);
		}

		return writer.build();
	}

	// A selection as the main menu hands it over.
	struct Place
	{
		int testType;
		const char *name;
		std::optional<DovraInteriorType> interiorType;
		MapType mapType;
	};

	inline const Place STAIRS = { MainMenuUiModel::TestType_MainQuest, STAIRS_MIF, DovraInteriorType::Dungeon, MapType::Interior };
	inline const Place CITY = { MainMenuUiModel::TestType_City, MainMenuUiModel::RandomCity, std::nullopt, MapType::City };
	inline const Place WILD = { MainMenuUiModel::TestType_Wilderness, MainMenuUiModel::WildPlaceholderName, std::nullopt,
		                        MapType::Wilderness };
	inline const Place CITY_INTERIOR = { MainMenuUiModel::TestType_Interior, "BS1.MIF", DovraInteriorType::Equipment, MapType::Interior };

	// Door sounds of the voxel tick's tests, long enough to still play when looked at on a loaded machine.
	inline constexpr char DOOR_SHUT_SOUND[] = "CLOSDOOR.VOC";
	inline constexpr char DOOR_CLOSING_SOUND[] = "CLOSSLID.VOC";

	// The synthetic installation with the quick-start places, a two-level interior and two door sounds,
	// started, with the physics world the frame loop would make. Places are queued as the main menu's quick
	// start queues them.
	class SceneFixture : public testing::Test
	{
	protected:
		TestKit::QuickStartGame quickStartGame;
		TestKit::BootedGame &booted = quickStartGame.booted;

		void SetUp() override
		{
			this->booted.folders.installation.files[STAIRS_MIF] = TestKit::asString(writeStairsMif());
			for (const char *sound : { DOOR_SHUT_SOUND, DOOR_CLOSING_SOUND })
			{
				this->booted.folders.installation.files[sound] = TestKit::asString(TestKit::SpeechClips::writeClip(30000));
			}

			bool started = false;
			std::string error;
			const std::string log = captureStderr([&]() { started = this->quickStartGame.boot(&error); });
			ASSERT_TRUE(started) << error << log;
		}

		Game &game() { return this->quickStartGame.game(); }
		GameState &gameState() { return this->game().gameState; }
		SceneManager &scene() { return this->game().sceneManager; }

		void queue(const Place &place, DovraWeatherType weatherType = DovraWeatherType::Clear)
		{
			this->game().random.init(1);
			captureStderr(
			    [&]()
			    {
				    MainMenuUiController::onQuickStartButtonSelected(this->game(), place.testType, 0, place.name, place.interiorType,
				                                                     weatherType, place.mapType,
				                                                     []() { return std::optional<uint32_t>(77); });
			    });
			ASSERT_TRUE(this->gameState().hasPendingMapDefChange()) << place.name;
		}

		// The pending change applied as the late tick applies it; the log it wrote.
		std::string apply()
		{
			return captureStderr([this]() { this->gameState().applyPendingSceneChange(this->game(), this->game().physicsSystem, 0.0); });
		}

		void enter(const Place &place)
		{
			this->queue(place);
			this->apply();
		}

		MapDefinition makeStairsInterior()
		{
			MapGenerationInteriorInfo info;
			info.type = MapGenerationInteriorType::Prefab;
			info.prefab.init(STAIRS_MIF, DovraInteriorType::Dungeon, false, "Stairs", std::nullopt);
			MapDefinition mapDef;
			EXPECT_TRUE(mapDef.initInterior(info, this->game().textureManager));
			return mapDef;
		}

		void queueLevelChange(int levelIndex, const CoordInt2 &stair, const Int2 &offset)
		{
			this->gameState().queueLevelIndexChange(levelIndex, stair, offset);
		}

		Double3 getFeet() { return this->game().player.getFeetPosition(); }

		// Where a ray straight down beside the player meets the collision world (just outside its capsule).
		std::optional<double> findFloorBelowPlayer()
		{
			const Double3 eye = this->game().player.getEyePosition();
			Physics::RayCast ray { Double3(eye.x + 0.25, eye.y, eye.z), Double3(0.0, -10.0, 0.0) };
			Physics::RayCastResult result;
			if (!this->game().physicsSystem.CastRay(ray, result))
			{
				return std::nullopt;
			}

			return ray.origin.y + (ray.direction.y * result.fraction);
		}

		// Every chunk kind holds exactly the chunks of the window around the player.
		void expectChunksOfTheWindow()
		{
			const Span<const Int2> window = this->scene().chunkManager.getActiveChunkPositions();
			const int distance = this->game().options.getMisc_ChunkDistance();
			ASSERT_EQ(window.getCount(), ((2 * distance) + 1) * ((2 * distance) + 1));
			SceneManager &scene = this->scene();
			const int counts[] = { scene.voxelChunkManager.getChunkCount(),           scene.voxelBoxCombineChunkManager.getChunkCount(),
				                   scene.voxelFaceEnableChunkManager.getChunkCount(), scene.voxelFaceCombineChunkManager.getChunkCount(),
				                   scene.collisionChunkManager.getChunkCount(),       scene.voxelFrustumCullingChunkManager.getChunkCount(),
				                   scene.entityChunkManager.getChunkCount(),          scene.entityVisibilityChunkManager.getChunkCount(),
				                   scene.renderVoxelChunkManager.getChunkCount() };
			for (const int count : counts)
			{
				EXPECT_EQ(count, window.getCount());
			}

			for (const Int2 &position : window)
			{
				EXPECT_GE(scene.voxelChunkManager.tryGetChunkIndex(position), 0) << position.toString();
				EXPECT_GE(scene.collisionChunkManager.tryGetChunkIndex(position), 0) << position.toString();
				EXPECT_GE(scene.entityChunkManager.tryGetChunkIndex(position), 0) << position.toString();
			}
		}
	};
} // namespace GameSceneTest

#endif
