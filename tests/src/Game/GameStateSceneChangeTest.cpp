#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/Game.h"
#include "Interface/MainMenuUiMVC.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "World/MapGenerationInteriorInfo.h"
#include "WorldMap/LocationDefinition.h"
#include "kit/BootedGame.h"
#include "kit/ByteFile.h"
#include "kit/GameRig.h"
#include "kit/MifWriter.h"
#include "kit/QuickStartPlaces.h"
#include "kit/SyntheticCity.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::captureStderr;

	constexpr char STAIRS_MIF[] = "STAIRS.MIF";
	constexpr int STAIRS_SIZE = 128; // Two chunks a side, so that a stair can stand on a chunk border.
	constexpr uint16_t STAIRS_WALL = 0x0404;

	// Two levels of floor walled around, starting at (16, 16).
	std::vector<uint8_t> writeStairsMif()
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

	const Place STAIRS = { MainMenuUiModel::TestType_MainQuest, STAIRS_MIF, DovraInteriorType::Dungeon, MapType::Interior };
	const Place CITY = { MainMenuUiModel::TestType_City, MainMenuUiModel::RandomCity, std::nullopt, MapType::City };
	const Place WILD = { MainMenuUiModel::TestType_Wilderness, MainMenuUiModel::WildPlaceholderName, std::nullopt, MapType::Wilderness };
	const Place CITY_INTERIOR = { MainMenuUiModel::TestType_Interior, "BS1.MIF", DovraInteriorType::Equipment, MapType::Interior };

	// The synthetic installation with the quick-start places and a two-level interior, started, with the physics
	// world the frame loop would make. Places are queued as the main menu's quick start queues them.
	class GameStateSceneChangeTest : public testing::Test
	{
	private:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	protected:
		TestKit::BootedGame booted;

		void SetUp() override
		{
			TestKit::QuickStartPlaces::add(this->booted.folders.installation);
			this->booted.folders.installation.files[STAIRS_MIF] = TestKit::asString(writeStairsMif());
			bool started = false;
			std::string error;
			const std::string log = captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			this->game().physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                                this->objectLayerPairFilter);
		}

		void TearDown() override
		{
			if (this->booted.game != nullptr)
			{
				this->game().player.freePhysics();
			}
		}

		Game &game() { return *this->booted.game; }
		GameState &gameState() { return this->game().gameState; }
		SceneManager &scene() { return this->game().sceneManager; }

		void queue(const Place &place)
		{
			this->game().random.init(1);
			captureStderr(
			    [&]()
			    {
				    MainMenuUiController::onQuickStartButtonSelected(this->game(), place.testType, 0, place.name, place.interiorType,
				                                                     DovraWeatherType::Clear, place.mapType,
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
} // namespace

// A stair's offset turns the player to look along it, level; the player stands on the new level's floor.
TEST_F(GameStateSceneChangeTest, ALevelChangeTurnsThePlayerAlongTheOffset)
{
	this->enter(STAIRS);
	const double ceilingScale = this->gameState().getActiveCeilingScale();
	struct Turn
	{
		Int2 offset;
		double yaw;
	};

	const Turn turns[] = { { Int2(1, 0), 90.0 }, { Int2(0, 1), 0.0 }, { Int2(-1, 0), 270.0 }, { Int2(0, -1), 180.0 } };
	int levelIndex = 0;
	for (const Turn &turn : turns)
	{
		levelIndex = 1 - levelIndex;
		this->queueLevelChange(levelIndex, CoordInt2(Int2(0, 0), Int2(20, 30)), turn.offset);
		this->apply();
		const Player &player = this->game().player;
		EXPECT_NEAR(player.yaw, turn.yaw, 1e-9) << turn.offset.toString();
		EXPECT_NEAR(player.pitch, 0.0, 1e-12);
		EXPECT_EQ(this->gameState().getActiveLevelIndex(), levelIndex);
		EXPECT_EQ(this->getFeet(), Double3(20.5 + turn.offset.x, ceilingScale, 30.5 + turn.offset.y));
		EXPECT_FALSE(this->gameState().hasPendingSceneChange());
		EXPECT_EQ(this->gameState().getNextMapPlayerStartOffset(), Int2::Zero);
		EXPECT_EQ(this->gameState().getNextLevelVoxel(), CoordInt2());

		const std::optional<double> floor = this->findFloorBelowPlayer();
		ASSERT_TRUE(floor.has_value());
		EXPECT_NEAR(*floor, ceilingScale, 1e-4);
	}

	this->expectChunksOfTheWindow();
}

// The stair's own chunk counts, not the player's: stepping off voxel 63 towards +x lands at 0.5 of the next
// chunk wherever the player stood when the stair was touched, and back again.
TEST_F(GameStateSceneChangeTest, AStairOnAChunkBorderPlacesThePlayerFromTheStairsChunk)
{
	this->enter(STAIRS);
	const double ceilingScale = this->gameState().getActiveCeilingScale();
	for (const double playerX : { 62.9, 64.1 })
	{
		this->game().player.setFeetPosition(Double3(playerX, ceilingScale, 10.5));
		this->queueLevelChange(1, CoordInt2(Int2(0, 0), Int2(63, 10)), Int2(1, 0));
		this->apply();
		const CoordDouble3 eye = this->game().player.getEyeCoord();
		EXPECT_EQ(eye.chunk, Int2(1, 0)) << playerX;
		EXPECT_EQ(eye.point.x, 0.5) << playerX;
		EXPECT_EQ(eye.point.z, 10.5) << playerX;

		this->queueLevelChange(0, CoordInt2(Int2(1, 0), Int2(0, 10)), Int2(-1, 0));
		this->apply();
		EXPECT_EQ(this->getFeet(), Double3(63.5, ceilingScale, 10.5)) << playerX;
	}
}

// An interior entered from a city holds the city, with the return voxel kept aside; the player starts at
// the interior's first start point. Popping back stands the player in the middle of the return voxel on the
// city's floor. Each time the chunk managers hold exactly the new window, and what belonged to the old scene
// (directions, an armed guard spawn) is gone.
TEST_F(GameStateSceneChangeTest, AnInteriorHoldsItsExteriorAndAPopReturnsToTheReturnVoxel)
{
	this->enter(CITY);
	const double cityCeilingScale = this->gameState().getActiveCeilingScale();
	const CoordInt3 returnCoord(Int2(1, 0), Int3(5, 1, 6));
	this->gameState().queueMapDefChange(this->makeStairsInterior(), std::nullopt, returnCoord, Int2::Zero, std::nullopt, false,
	                                    std::nullopt);
	this->gameState().addAutomapDirectionsDetailEntry("Somewhere", Int3(1, 2, 3));
	bool guardsCame = false;
	GuardSpawnState &guardSpawn = this->gameState().getGuardSpawnState();
	guardSpawn.remainingSeconds = 1.0;
	guardSpawn.callback = [&guardsCame]() { guardsCame = true; };
	this->apply();

	ASSERT_TRUE(this->gameState().isActiveMapNested());
	EXPECT_EQ(this->gameState().getPrevMapDef().getMapType(), MapType::City);
	EXPECT_EQ(this->gameState().getActiveMapDef().getMapType(), MapType::Interior);
	EXPECT_EQ(this->gameState().getPrevMapReturnCoord(), std::optional<CoordInt3>(returnCoord));
	EXPECT_EQ(this->getFeet(), Double3(16.0, this->gameState().getActiveCeilingScale(), 16.0));
	EXPECT_TRUE(this->gameState().getAutomapDirectionsEntries().empty());
	EXPECT_TRUE(std::isinf(guardSpawn.remainingSeconds));
	guardSpawn.callback();
	EXPECT_FALSE(guardsCame);
	this->expectChunksOfTheWindow();

	this->gameState().queueMapDefPop();
	this->apply();
	EXPECT_FALSE(this->gameState().isActiveMapNested());
	EXPECT_EQ(this->gameState().getActiveMapDef().getMapType(), MapType::City);
	EXPECT_FALSE(this->gameState().getPrevMapReturnCoord().has_value());
	EXPECT_EQ(this->getFeet(), Double3(69.5, cityCeilingScale, 6.5));
	const std::optional<double> floor = this->findFloorBelowPlayer();
	ASSERT_TRUE(floor.has_value());
	EXPECT_NEAR(*floor, cityCeilingScale, 1e-4);
	this->expectChunksOfTheWindow();
}

// Travelling on from an interior held over an exterior (the world map opened in a dungeon) discards the
// interior and the exterior with it: nothing is nested any more.
TEST_F(GameStateSceneChangeTest, ADiscardingChangeLetsGoOfAHeldExterior)
{
	this->enter(CITY);
	this->gameState().queueMapDefChange(this->makeStairsInterior(), std::nullopt, CoordInt3(Int2::Zero, Int3(5, 1, 5)), Int2::Zero,
	                                    std::nullopt, false, std::nullopt);
	this->apply();
	ASSERT_TRUE(this->gameState().isActiveMapNested());

	this->enter(WILD);
	EXPECT_EQ(this->gameState().getActiveMapDef().getMapType(), MapType::Wilderness);
	EXPECT_FALSE(this->gameState().isActiveMapNested());
	this->expectChunksOfTheWindow();
}

// A map without a start point and no start or return coordinate is entered at the origin, with a warning.
TEST_F(GameStateSceneChangeTest, WithoutAStartPointThePlayerStartsAtTheOrigin)
{
	this->enter(STAIRS);
	MapDefinition interior = this->makeStairsInterior();
	interior.setStartPoints(Buffer<Double2>());
	this->gameState().queueMapDefChange(std::move(interior), std::nullopt, std::nullopt, Int2::Zero, std::nullopt, true, std::nullopt);
	const std::string log = this->apply();
	EXPECT_NE(log.find("Warning: No valid start coord for map definition change."), std::string::npos) << log;
	EXPECT_EQ(this->getFeet(), Double3(0.0, this->gameState().getActiveCeilingScale(), 0.0));
}

// The queued music starts with the scene (the quick start queues its own); afterwards both selectors are
// empty, also when only a jingle was queued, so that the next change can queue its own.
TEST_F(GameStateSceneChangeTest, BothMusicSelectorsAreEmptyAfterEveryChange)
{
	this->queue(STAIRS);
	ASSERT_TRUE(static_cast<bool>(this->gameState().getNextMusicFunc()));
	this->apply();
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextMusicFunc()));
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextJingleMusicFunc()));

	int selectorCalls = 0;
	auto countingSelector = [&selectorCalls](Game &) -> const MusicDefinition *
	{
		selectorCalls++;
		return nullptr;
	};

	this->gameState().queueMusicOnSceneChange(nullptr, countingSelector);
	this->queueLevelChange(1, CoordInt2(Int2(0, 0), Int2(20, 20)), Int2(1, 0));
	this->apply();
	EXPECT_EQ(selectorCalls, 0);
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextJingleMusicFunc()));

	const std::string queueLog = captureStderr([&]() { this->gameState().queueMusicOnSceneChange(countingSelector, countingSelector); });
	EXPECT_EQ(queueLog.find("Already have music queued"), std::string::npos) << queueLog;
	this->queueLevelChange(0, CoordInt2(Int2(0, 0), Int2(20, 20)), Int2(1, 0));
	this->apply();
	EXPECT_EQ(selectorCalls, 2);
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextMusicFunc()));
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextJingleMusicFunc()));
}

// What entity population learns of the place: citizens only in a city or its wilderness, the city type of a
// city location even in one of its interiors, the interior type only inside.
TEST_F(GameStateSceneChangeTest, EntityGenerationFollowsTheMapAndTheLocation)
{
	struct Case
	{
		Place place;
		bool hasCitizens;
		bool hasCityType;
		int interiorType;
	};

	const Case cases[] = {
		{ CITY, true, true, 0 },
		{ WILD, true, true, 0 },
		{ CITY_INTERIOR, false, true, static_cast<int>(DovraInteriorType::Equipment) },
		{ STAIRS, false, false, static_cast<int>(DovraInteriorType::Dungeon) },
	};

	const EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
	for (const Case &testCase : cases)
	{
		this->enter(testCase.place);
		GameState &gameState = this->gameState();
		const LocationDefinition &locationDef = gameState.getLocationDefinition();
		const EntityGenInfo genInfo = gameState.makeEntityGenInfo(7);
		EXPECT_EQ(genInfo.playerLevel, 7);
		EXPECT_EQ(genInfo.cityType, testCase.hasCityType ? static_cast<int>(locationDef.getCityDef().cityType) : 0) << testCase.place.name;
		EXPECT_EQ(genInfo.interiorType, testCase.interiorType) << testCase.place.name;
		EXPECT_EQ(genInfo.levelIndex, gameState.getActiveLevelIndex());
		EXPECT_EQ(genInfo.provinceID, gameState.getProvinceIndex());

		bool areDefsMissing = true;
		const std::optional<CitizenGenInfo> citizenGenInfo = gameState.makeCitizenGenInfo(entityDefLibrary, &areDefsMissing);
		EXPECT_FALSE(areDefsMissing);
		ASSERT_EQ(citizenGenInfo.has_value(), testCase.hasCitizens) << testCase.place.name;
		if (citizenGenInfo.has_value())
		{
			EXPECT_EQ(citizenGenInfo->maleEntityDef, &entityDefLibrary.getDefinition(citizenGenInfo->maleEntityDefID));
			EXPECT_TRUE(citizenGenInfo->maleEntityDef->citizen.male);
			EXPECT_FALSE(citizenGenInfo->femaleEntityDef->citizen.male);
			EXPECT_EQ(citizenGenInfo->raceID, gameState.getProvinceIndex());
			EXPECT_GT(this->scene().entityChunkManager.getCitizenIDs().getCount(), 0);

			// A library without this climate's citizens costs the scene its citizens, not the game.
			const EntityDefinitionLibrary emptyLibrary;
			EXPECT_FALSE(gameState.makeCitizenGenInfo(emptyLibrary, &areDefsMissing).has_value());
			EXPECT_TRUE(areDefsMissing);
		}
		else
		{
			EXPECT_EQ(this->scene().entityChunkManager.getCitizenIDs().getCount(), 0);
		}
	}
}

// The window-resized listener refreshes visibility and render data for the new view: after the frame's
// clean-up no chunk comes or goes.
TEST_F(GameStateSceneChangeTest, AResizeRefreshSeesNoNewOrFreedChunks)
{
	this->enter(CITY);
	this->scene().chunkManager.cleanUp();
	const int drawCallCount = this->scene().renderVoxelChunkManager.getDrawCalls().getCount();
	this->game().player.yaw = 180.0;
	this->game().player.updateCameraFrame();
	const std::string log = captureStderr(
	    [this]()
	    {
		    TestKit::pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 800, 600);
		    this->game().inputManager.update(this->game(), 1.0 / 60.0, this->game().uiManager, []() {});
	    });

	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	this->expectChunksOfTheWindow();
	EXPECT_EQ(this->scene().chunkManager.getNewChunkPositions().getCount(), 0);
	EXPECT_GT(drawCallCount, 0);
	EXPECT_GT(this->scene().renderVoxelChunkManager.getDrawCalls().getCount(), 0);
}

// In the frame loop the late tick applies a change queued in the same frame, the render stage draws the new
// scene through the player's camera, and the clean-up ends the frame's new and freed chunk lists.
TEST(GameStateSceneChangeFrame, TheFrameThatQueuesAChangeDrawsTheNewScene)
{
	TestKit::BootedGame booted;
	TestKit::QuickStartPlaces::add(booted.folders.installation);
	std::string error;
	bool started = false;
	const std::string bootLog = captureStderr([&]() { started = booted.boot(false, &error); });
	ASSERT_TRUE(started) << error << bootLog;

	Game &game = *booted.game;
	TestKit::FakeFrameClock clock;
	captureStderr(
	    [&]()
	    {
		    booted.runFrames(2, clock.makeHost(),
		                     [&game](int frame, FrameStage stage)
		                     {
			                     if ((frame == 1) && (stage == FrameStage::Tick))
			                     {
				                     game.random.init(1);
				                     MainMenuUiController::onQuickStartButtonSelected(
				                         game, CITY.testType, 0, CITY.name, CITY.interiorType, DovraWeatherType::Clear, CITY.mapType,
				                         []() { return std::optional<uint32_t>(77); });
				                     game.shouldRenderScene = true;
			                     }
		                     });
	    });

	EXPECT_EQ(game.gameState.getActiveMapDef().getMapType(), MapType::City);
	EXPECT_FALSE(game.gameState.hasPendingSceneChange());
	EXPECT_EQ(game.sceneManager.chunkManager.getNewChunkPositions().getCount(), 0);
	const std::vector<TestKit::RecordingRenderBackend::FrameRecord> &frames = booted.backend->frames;
	ASSERT_EQ(frames.size(), 2u);
	EXPECT_GT(frames[0].drawCallCount, 0);
	EXPECT_EQ(frames[0].cameraFovY, game.options.getGraphics_VerticalFOV());
	EXPECT_GT(frames[1].drawCallCount, 0);
	EXPECT_FALSE(game.player.isPhysicsInited()); // The loop's end let go of the player's body.
}
