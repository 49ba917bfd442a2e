#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/EntityRig.h"
#include "kit/GameRig.h"
#include "kit/GameTables.h"
#include "kit/PlayerLibraries.h"
#include "kit/RandomSearch.h"
#include "kit/TestPatterns.h"
#include "kit/VoxelCollisionWorld.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Entities/DovraEntityUtils.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/DovraEncounterUtils.h"
#include "Game/Game.h"
#include "Game/GameState.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/DovraLevelUpUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Voxels/VoxelChasmDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

// Enemies placed around the player in a game of the recording backend: one chunk of floor in the middle of which
// the player stands, the process-wide entity library holding only the definitions made here. The game state
// under test reads the kit's game tables; the game's own stays unused.
namespace
{
	constexpr int GUARD_CLASS_DEF_ID = 16; // The game tables number the classes by position past the mages.
	constexpr int OTHER_CLASS_DEF_ID = 9;
	constexpr Double3 PLAYER_FEET(32.5, 1.0, 32.5);

	EntityAnimationDefinition makeEnemyAnimation()
	{
		return TestKit::makeEntityAnimation(
		    { { "Idle" }, { "Walk", 1, 4 }, { "Attack", 1, 4, 0.5, 1.0, 1.0, false }, { "Death", 1, 2, 0.5, 1.0, 1.0, false } });
	}

	class GameStateEncountersTest : public testing::Test
	{
	protected:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;
		TestKit::GameRig rig;
		const ExeData &exeData = TestKit::getGameExeData();
		GameState state { ProvinceLibrary::getInstance(), exeData, BinaryAssetLibrary::getInstance().getCityDataFile() };
		GameState::EncounterPlace city { MapType::City, 1.0, DovraEncounterUtils::ZONE_CITY, 0, 1 };
		int guardDefID = -1, banditDefID = -1, citizenDefID = -1, shopkeeperDefID = -1, patronDefID = -1, rulerDefID = -1;

		void SetUp() override
		{
			TestKit::fillPlayerLibraries();
			ASSERT_TRUE(this->rig.init());
			Game &game = this->game();
			game.physicsSystem.Init(1024, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter, this->objectLayerPairFilter);

			// No animations: the library starts empty.
			EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
			TestKit::captureStderr([&]() { library.init(CharacterClassLibrary::getInstance(), EntityAnimationLibrary()); });
			const auto add = [&library](EntityDefinition &&def)
			{
				EntityDefinitionKey key;
				key.initVfx(VfxEntityAnimationType::MeleeStrike, 1000 + library.getDefinitionCount());
				library.addDefinition(std::move(key), std::move(def));
				return library.getDefinitionCount() - 1;
			};

			EntityDefinition bandit, guard, citizen, shopkeeper, patron, ruler;
			bandit.initEnemyHuman(true, OTHER_CLASS_DEF_ID, makeEnemyAnimation());
			guard.initEnemyHuman(true, GUARD_CLASS_DEF_ID, makeEnemyAnimation());
			citizen.initCitizen(true, 0, TestKit::makeEntityAnimation({ { "Idle" }, { "Walk", 1, 4 } }));
			shopkeeper.initStaticNpcShopkeeper(0, TestKit::makeEntityAnimation({ { "Idle" } }));
			patron.initStaticNpcTavernPatron(TestKit::makeEntityAnimation({ { "Idle" } }));
			ruler.initStaticNpcRuler(TestKit::makeEntityAnimation({ { "Idle" } }));
			this->banditDefID = add(std::move(bandit));
			this->guardDefID = add(std::move(guard));
			this->citizenDefID = add(std::move(citizen));
			this->shopkeeperDefID = add(std::move(shopkeeper));
			this->patronDefID = add(std::move(patron));
			this->rulerDefID = add(std::move(ruler));

			PrimaryAttributes attributes;
			game.player.init("Ria Venn", true, 0, 0, 0, attributes, 30.0, 40.0, 10.0, 0, false, game.physicsSystem);
			game.player.setFeetPosition(PLAYER_FEET);

			EntityChunkManager &entities = game.sceneManager.entityChunkManager;
			entities.getChunkAtIndex(entities.spawnChunk()).init(Int2(0, 0), 3);
		}

		void TearDown() override
		{
			Game &game = this->game();
			game.sceneManager.entityChunkManager.recycleAllChunks(game.physicsSystem, game.renderer);
			game.player.freePhysics();
		}

		Game &game() { return *this->rig.game; }

		// Chunk (0, 0) of the scene: floor at height 0 everywhere (or nowhere), air above.
		void addVoxelChunk(bool withFloor)
		{
			VoxelChunkManager &voxelChunks = this->game().sceneManager.voxelChunkManager;
			VoxelChunk &chunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
			chunk.init(Int2(0, 0), 3);
			chunk.addShapeDef(VoxelShapeDefinition());
			chunk.addTraitsDef(VoxelTraitsDefinition());
			if (withFloor)
			{
				const auto floor = TestKit::VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Floor);
				for (int z = 0; z < Chunk::DEPTH; z++)
				{
					for (int x = 0; x < Chunk::WIDTH; x++)
					{
						TestKit::VoxelCollisionWorld::setVoxel(chunk, Int3(x, 0, z), floor);
					}
				}
			}
		}

		EntityInstanceID addStanding(int defID, double x)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = Double3(x, 1.0, 30.5);
			initInfo.initialAnimStateIndex = 0;
			Game &game = this->game();
			return game.sceneManager.entityChunkManager.createEntity(initInfo, game.random, game.physicsSystem, game.renderer);
		}

		int countEntitiesOf(int defID)
		{
			const EntityChunkManager &entities = this->game().sceneManager.entityChunkManager;
			const std::vector<EntityInstanceID> &ids = entities.getChunkAtIndex(0).entityIDs;
			return static_cast<int>(
			    std::count_if(ids.begin(), ids.end(), [&](EntityInstanceID id) { return entities.getEntity(id).defID == defID; }));
		}
	};
} // namespace

TEST_F(GameStateEncountersTest, EnemiesComeOnTheTilesTheGeneratorPicksAndTheFirstCallsOut)
{
	this->addVoxelChunk(true);
	Game &game = this->game();
	game.dovraRandom.setState(4321);

	// The tiles the rule picks, by the same draws.
	DovraRandom expectedRandom(4321);
	const Int2 origin = DovraEncounterUtils::getOriginalPosition(PLAYER_FEET.x, PLAYER_FEET.z, false);
	std::vector<Double3> expectedPositions;
	for (int i = 0; i < 3; i++)
	{
		Int2 tile;
		ASSERT_TRUE(DovraEntityUtils::pickEncounterSpawnTile(origin.x, origin.y, expectedRandom, &tile.x, &tile.y));
		const Int2 voxel = DovraEncounterUtils::getTileVoxel(PLAYER_FEET.x, PLAYER_FEET.z, origin, tile);
		expectedPositions.emplace_back(voxel.x + 0.5, 1.0, voxel.y + 0.5);
	}

	const EntityEncounterSpawnInfo spawnInfo = { 2, true, 7, 3,
		                                         [](const EntityDefinition &def) { return CityGuardEntityDefinitionPredicate(def); } };
	int created = 0;
	const std::string log = TestKit::captureStderr([&]() { created = GameState::spawnEncounterEnemies(this->city, game, spawnInfo); });
	EXPECT_EQ(created, 3);
	EXPECT_EQ(game.dovraRandom.getState(), expectedRandom.getState());
	EXPECT_EQ(TestKit::countOccurrences(log, "HALT.VOC"), 1) << log;

	const EntityChunkManager &entities = game.sceneManager.entityChunkManager;
	ASSERT_EQ(entities.getEnemyIDs().getCount(), 3);
	for (int i = 0; i < 3; i++)
	{
		const EntityInstance &entity = entities.getEntity(entities.getEnemyIDs()[i]);
		EXPECT_EQ(entity.defID, this->guardDefID);
		EXPECT_EQ(entities.getPosition(entity.positionID), expectedPositions[i]) << i;
		EXPECT_EQ(entities.getDirection(entity.directionID), Double3(-1.0, 0.0, 0.0));
	}
}

TEST_F(GameStateEncountersTest, TilesWithoutOpenFloorOrEnemyDefinitionsBringNobody)
{
	Game &game = this->game();
	const EntityEncounterSpawnInfo bandits = { -1, false, 3, 3, MakeOriginalSpawnEntityDefinitionPredicate(24 + OTHER_CLASS_DEF_ID) };

	// No chunk there, then a chunk without floor: every enemy is lost, quietly.
	int created = -1;
	std::string log = TestKit::captureStderr([&]() { created = GameState::spawnEncounterEnemies(this->city, game, bandits); });
	EXPECT_EQ(created, 0);
	this->addVoxelChunk(false);
	log += TestKit::captureStderr([&]() { created = GameState::spawnEncounterEnemies(this->city, game, bandits); });
	EXPECT_EQ(created, 0);
	EXPECT_EQ(game.sceneManager.entityChunkManager.getEntityCount(), 0);
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;

	// A creature code the library has no definition for, and a definition that is no enemy.
	const EntityEncounterSpawnInfo rats = { -1, false, 3, 2, MakeOriginalSpawnEntityDefinitionPredicate(3) };
	log = TestKit::captureStderr([&]() { created = GameState::spawnEncounterEnemies(this->city, game, rats); });
	EXPECT_EQ(created, 0);
	EXPECT_THAT(log, testing::HasSubstr("Error: No entity definition fits the encounter; no enemies come."));

	const int citizenDefID = this->citizenDefID;
	const EntityEncounterSpawnInfo citizens = { -1, false, 3, 2,
		                                        [](const EntityDefinition &def) { return def.type == EntityDefinitionType::Citizen; } };
	log = TestKit::captureStderr([&]() { created = GameState::spawnEncounterEnemies(this->city, game, citizens); });
	EXPECT_EQ(created, 0);
	EXPECT_THAT(log, testing::HasSubstr("Error: Entity definition " + std::to_string(citizenDefID) + " of the encounter isn't an enemy"));

	// Without a map the game state's own place is none.
	log = TestKit::captureStderr([&]() { created = this->state.spawnEncounterEnemies(game, bandits); });
	EXPECT_EQ(created, 0);
	EXPECT_THAT(log, testing::HasSubstr("Error: No map to place encounter enemies in."));
}

TEST_F(GameStateEncountersTest, GuardsDriveCitizensAndShopPeopleAwayButOnlyWhenTheyCome)
{
	Game &game = this->game();
	const EntityInstanceID citizenID = this->addStanding(this->citizenDefID, 20.5);
	const EntityInstanceID shopkeeperID = this->addStanding(this->shopkeeperDefID, 21.5);
	const EntityInstanceID patronID = this->addStanding(this->patronDefID, 22.5);
	const EntityInstanceID rulerID = this->addStanding(this->rulerDefID, 23.5);
	ASSERT_GE(std::min({ citizenID, shopkeeperID, patronID, rulerID }), 0);

	// Violence by a level 1 player, with the chance roll made (below 90).
	ASSERT_EQ(game.player.level, 1);
	const uint32_t guardState = TestKit::findDovraState([](DovraRandom &random) { return (random.next() % 100) < 90; });
	game.dovraRandom.setState(guardState);

	// Outside a city nobody comes and everybody stays.
	std::string log = TestKit::captureStderr([&]() { this->state.spawnCityGuards(std::nullopt, game, true); });
	EXPECT_THAT(log, testing::HasSubstr("Error: Guards were called outside a city; none come."));
	EXPECT_EQ(game.sceneManager.entityChunkManager.getQueuedDestroyIDs().getCount(), 0);

	// Nor when no guard finds a floor to stand on.
	game.dovraRandom.setState(guardState);
	TestKit::captureStderr([&]() { this->state.spawnCityGuards(this->city, game, true); });
	EXPECT_EQ(game.sceneManager.entityChunkManager.getQueuedDestroyIDs().getCount(), 0);
	EXPECT_EQ(game.sceneManager.entityChunkManager.getEnemyIDs().getCount(), 0);

	this->addVoxelChunk(true);
	game.dovraRandom.setState(guardState);
	log = TestKit::captureStderr([&]() { this->state.spawnCityGuards(this->city, game, true); });
	const int guardCount = this->countEntitiesOf(this->guardDefID);
	EXPECT_GE(guardCount, 1);
	EXPECT_LE(guardCount, 3);
	EXPECT_EQ(TestKit::countOccurrences(log, "HALT.VOC"), 1) << log;

	const Span<const EntityInstanceID> queued = game.sceneManager.entityChunkManager.getQueuedDestroyIDs();
	const std::vector<EntityInstanceID> queuedIDs(queued.begin(), queued.end());
	EXPECT_THAT(queuedIDs, testing::UnorderedElementsAre(citizenID, shopkeeperID, patronID));
}

TEST_F(GameStateEncountersTest, OnlyFeetInsideADamagingChasmVoxelBurn)
{
	VoxelChunkManager &voxelChunks = this->game().sceneManager.voxelChunkManager;
	VoxelChunk &chunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
	chunk.init(Int2(0, 0), 2);
	VoxelChasmDefinition lava, water;
	lava.initClassic(DovraChasmType::Lava, TextureAsset("LAVA.IMG"), Span<const TextureAsset>());
	water.initClassic(DovraChasmType::Wet, TextureAsset("WET.IMG"), Span<const TextureAsset>());
	chunk.addChasmDefPosition(voxelChunks.findOrAddChasmDef(lava), Int3(5, 0, 5));
	chunk.addChasmDefPosition(voxelChunks.findOrAddChasmDef(water), Int3(6, 0, 5));

	struct Case
	{
		Double3 feet;
		double ceilingScale;
		bool burns;
	};

	const Case cases[] = {
		{ Double3(5.5, 0.3, 5.5), 1.0, true },   // In the lava voxel.
		{ Double3(5.5, 0.6, 5.2), 0.5, false },  // A ceiling of 0.5 puts those feet a voxel higher.
		{ Double3(6.5, 0.3, 5.5), 1.0, false },  // Water.
		{ Double3(5.5, -0.3, 5.5), 1.0, false }, // Below the chunk's voxels.
		{ Double3(5.5, 2.5, 5.5), 1.0, false },  // Above them.
		{ Double3(-0.5, 0.3, 5.5), 1.0, false }, // No chunk there.
		{ Double3(5.5, 0.3, 5.5), 0.0, false },  // No level to measure by.
	};

	for (size_t i = 0; i < std::size(cases); i++)
	{
		EXPECT_EQ(GameState::isInDamagingChasm(cases[i].feet, cases[i].ceilingScale, voxelChunks), cases[i].burns) << i;
	}
}

TEST_F(GameStateEncountersTest, NearEnemiesHoldBackLevelsEncountersAndGuards)
{
	Game &game = this->game();
	Player &player = game.player;
	CombatReactionsRecorder reactions(game.audioManager);
	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(player.classID);
	player.experience = static_cast<int>(*DovraLevelUpUtils::getExperienceThreshold(1, charClassDef.initialExperienceCap));

	EntityInitInfo initInfo;
	initInfo.defID = this->banditDefID;
	initInfo.position = PLAYER_FEET + Double3(2.0, 0.0, 0.0);
	initInfo.initialAnimStateIndex = 0;
	initInfo.canBeKilled = true;
	EntityChunkManager &entities = game.sceneManager.entityChunkManager;
	const EntityInstanceID banditID = entities.createEntity(initInfo, game.random, game.physicsSystem, game.renderer);
	ASSERT_GE(banditID, 0);
	ASSERT_TRUE(entities.anyEnemiesNearby(player.getEyePosition()));

	// The hour turns in the wilderness, guards are called: no level, no draw, no guards.
	Clock oldClock;
	oldClock.init(9, 59, 59);
	this->state.getClock().init(10, 0, 0);
	const GameState::EncounterPlace wilderness = { MapType::Wilderness, 1.0, DovraEncounterUtils::ZONE_WILDERNESS, 0, std::nullopt };
	const uint32_t dovraState = game.dovraRandom.getState();
	std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->state.tickPlayerLevel(game, reactions);
		    this->state.checkRandomEncounter(wilderness, oldClock, player.getEyePosition(), game, reactions);
		    this->state.spawnCityGuards(this->city, game, true);
	    });
	EXPECT_EQ(player.level, 1);
	EXPECT_EQ(game.dovraRandom.getState(), dovraState);
	EXPECT_THAT(log, testing::HasSubstr("] Not spawning guards because enemies are nearby.\n"));
	EXPECT_EQ(entities.getEntityCount(), 1);

	// The first frame without them: the level comes, and the encounter check rolls.
	entities.queueEntityDestroy(banditID);
	entities.endFrame(game.physicsSystem, game.renderer);
	TestKit::captureStderr(
	    [&]()
	    {
		    this->state.tickPlayerLevel(game, reactions);
		    this->state.checkRandomEncounter(wilderness, oldClock, player.getEyePosition(), game, reactions);
	    });
	EXPECT_EQ(player.level, 2);
	EXPECT_NE(game.dovraRandom.getState(), dovraState);
}
