#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "GameSceneTestUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Collision/RayCastHit.h"
#include "Game/GameMapLogic.h"
#include "Math/Random.h"
#include "Player/CombatReactionsRecorder.h"
#include "Voxels/VoxelChunk.h"
#include "Weather/DovraWeatherType.h"
#include "Weather/WeatherDefinition.h"
#include "World/MapLogic.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

namespace
{
	using namespace GameSceneTest;
	using testing::HasSubstr;

	constexpr char OPEN_SOUND[] = "OPENDOOR.VOC";
	constexpr Int3 DOOR_VOXEL(5, 1, 5);
	constexpr int DOOR_KEY_ID = 3;

	// The stair in the west wall of chunk (0, 0), touched by a player standing one voxel east of it.
	const CoordInt3 STAIR_COORD(Int2(0, 0), Int3(0, 1, 16));
	const CoordInt3 PLAYER_COORD(Int2(0, 0), Int3(1, 1, 16));

	class GameMapLogicTest : public SceneFixture
	{
	protected:
		std::optional<CombatReactionsRecorder> reactions;

		void SetUp() override
		{
			SceneFixture::SetUp();
			this->reactions.emplace(this->game().audioManager);
		}

		VoxelChunk &chunkAt(const Int2 &position) { return this->scene().voxelChunkManager.getChunkAtPosition(position); }

		// A door locked with DOOR_KEY_ID in chunk (0, 0) of the active map.
		VoxelChunk &addLockedDoor()
		{
			VoxelChunk &chunk = this->chunkAt(Int2::Zero);
			VoxelDoorDefinition doorDef;
			doorDef.init(DovraDoorType::Swinging, OPEN_SOUND, VoxelDoorCloseSoundType::OnClosed, DOOR_SHUT_SOUND);
			chunk.addDoorDefPosition(chunk.addDoorDef(std::move(doorDef)), DOOR_VOXEL);
			LockDefinition lockDef;
			lockDef.x = DOOR_VOXEL.x;
			lockDef.y = DOOR_VOXEL.y;
			lockDef.z = DOOR_VOXEL.z;
			lockDef.lockLevel = 1;
			lockDef.keyID = DOOR_KEY_ID;
			chunk.addLockDefPosition(chunk.addLockDef(std::move(lockDef)), DOOR_VOXEL);
			return chunk;
		}

		void addStair(bool isLevelUp)
		{
			VoxelChunk &chunk = this->chunkAt(STAIR_COORD.chunk);
			const Int3 &voxel = STAIR_COORD.voxel;
			ASSERT_TRUE(chunk.getTraitsDef(chunk.getTraitsDefID(voxel.x, voxel.y, voxel.z)).hasType(DovraVoxelType::Wall));
			TransitionDefinition transitionDef;
			transitionDef.type = TransitionType::InteriorLevelChange;
			transitionDef.isLevelUp = isLevelUp;
			chunk.addTransitionDefPosition(chunk.addTransitionDef(std::move(transitionDef)), voxel);
		}

		std::string touchStair()
		{
			return captureStderr([this]() { MapLogic::handleInteriorLevelTransition(this->game(), PLAYER_COORD, STAIR_COORD); });
		}

		static RayCastHit makeHit(const CoordInt3 &voxel, VoxelFacing3D facing)
		{
			RayCastHit hit;
			hit.type = RayCastHitType::Voxel;
			hit.voxelHit.voxel = voxel;
			hit.voxelHit.facing = facing;
			return hit;
		}

		std::string click(const CoordInt3 &voxel, VoxelFacing3D facing, const TransitionDefinition &transitionDef)
		{
			return captureStderr([&]() { MapLogic::handleMapTransition(this->game(), makeHit(voxel, facing), transitionDef); });
		}
	};

	// Every quarter of the world rolls rain, whatever its climate and season.
	class RainyGameMapLogicTest : public GameMapLogicTest
	{
	protected:
		void SetUp() override
		{
			TestKit::ExePlants &plants = this->booted.folders.installation.exePlants;
			plants[{ "Locations", "Climates" }] = std::vector<uint8_t>(36, 0);
			plants[{ "Locations", "WeatherTable" }] = std::vector<uint8_t>(140, static_cast<uint8_t>(DovraWeatherType::Rain));
			GameMapLogicTest::SetUp();
		}
	};

	TransitionDefinition makeTransition(TransitionType type)
	{
		TransitionDefinition transitionDef;
		transitionDef.type = type;
		return transitionDef;
	}
} // namespace

// The key's pop-up comes first with the door's sound for its closing, and the key has left its slot.
TEST_F(GameMapLogicTest, AKeyOpensTheDoorWithItsPopUpThenTheSound)
{
	this->enter(STAIRS);
	VoxelChunk &chunk = this->addLockedDoor();
	Player &player = this->game().player;
	player.keyInventory.fill(-1);
	player.addToKeyInventory(DOOR_KEY_ID);
	player.addToKeyInventory(8);

	MapLogic::handleDoorOpen(this->game(), *this->reactions, chunk, DOOR_VOXEL, 1.0, true, DOOR_KEY_ID, false, false);
	ASSERT_EQ(this->reactions->doorUnlocks.size(), 1u);
	const CombatReactionsRecorder::DoorUnlock &unlock = this->reactions->doorUnlocks[0];
	EXPECT_EQ(unlock.keyID, DOOR_KEY_ID);
	EXPECT_EQ(unlock.soundFilename, OPEN_SOUND);
	EXPECT_EQ(unlock.soundPosition, Double3(5.5, 1.5, 5.5));
	EXPECT_TRUE(this->reactions->sounds.empty());
	EXPECT_TRUE(this->reactions->textPopUps.empty());
	EXPECT_EQ(player.keyInventory[0], 8);
	EXPECT_EQ(player.keyInventory[1], -1);
	EXPECT_TRUE(chunk.hasTriggerInst(DOOR_VOXEL.x, DOOR_VOXEL.y, DOOR_VOXEL.z));
}

// A picked lock says so for at least 2.25 s; a bashed one just opens; both are heard at once.
TEST_F(GameMapLogicTest, APickedOrBashedLockOpensWithItsSound)
{
	this->enter(STAIRS);
	VoxelChunk &chunk = this->addLockedDoor();
	MapLogic::handleDoorOpen(this->game(), *this->reactions, chunk, DOOR_VOXEL, 2.0, false, DOOR_KEY_ID, true, false);
	const std::string &success = BinaryAssetLibrary::getInstance().getExeData().thieving.thievingSuccess;
	ASSERT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->actionTexts[0].text, success);
	EXPECT_EQ(this->reactions->actionTexts[0].seconds, std::max(0.05 * static_cast<double>(success.size()), 2.25));
	ASSERT_EQ(this->reactions->sounds.size(), 1u);
	EXPECT_EQ(this->reactions->sounds[0].position, Double3(5.5, 3.0, 5.5));
	EXPECT_TRUE(this->reactions->doorUnlocks.empty());

	// A second door bashed open: no text, the sound, unlocked.
	chunk.removeDoorAnimInst(DOOR_VOXEL);
	const Int3 bashed(6, 1, 5);
	VoxelChunk::VoxelDoorDefID doorDefID;
	ASSERT_TRUE(chunk.tryGetDoorDefID(DOOR_VOXEL.x, DOOR_VOXEL.y, DOOR_VOXEL.z, &doorDefID));
	chunk.addDoorDefPosition(doorDefID, bashed);
	MapLogic::handleDoorOpen(this->game(), *this->reactions, chunk, bashed, 1.0, false, -1, false, true);
	EXPECT_EQ(this->reactions->actionTexts.size(), 1u);
	EXPECT_EQ(this->reactions->sounds.size(), 2u);
	EXPECT_TRUE(chunk.hasTriggerInst(bashed.x, bashed.y, bashed.z));
}

TEST_F(GameMapLogicTest, StairsLeadToTheNextLevelAndTheLastOneIsADeadEnd)
{
	this->enter(STAIRS);
	this->addStair(false);
	this->touchStair();
	ASSERT_TRUE(this->gameState().hasPendingLevelIndexChange());
	EXPECT_EQ(this->gameState().getNextLevelIndex(), 1);
	EXPECT_EQ(this->gameState().getNextLevelVoxel(), CoordInt2(Int2::Zero, Int2(0, 16)));
	EXPECT_EQ(this->gameState().getNextMapPlayerStartOffset(), Int2(1, 0));
	this->apply();

	// Down from the last level: back into the voxel the player came from, and the world map opens.
	this->addStair(false);
	this->game().player.setPhysicsVelocity(Double3(1.0, 0.0, 0.0));
	this->touchStair();
	EXPECT_FALSE(this->gameState().hasPendingSceneChange());
	EXPECT_EQ(this->game().getNextContextName(), "WorldMap");
	const Player &player = this->game().player;
	const double ceilingScale = this->gameState().getActiveCeilingScale();
	EXPECT_EQ(player.getPhysicsPosition(), Double3(1.5, ceilingScale + (player.getColliderHeight() / 2.0), 16.5));
	EXPECT_EQ(player.getPhysicsVelocity(), Double3::Zero);
}

TEST_F(GameMapLogicTest, AVoxelThatIsNoStairChangesNothing)
{
	this->enter(STAIRS);
	this->touchStair(); // A wall without a transition.
	const std::string log = captureStderr(
	    [this]() { MapLogic::handleInteriorLevelTransition(this->game(), PLAYER_COORD, CoordInt3(Int2(9, 9), Int3(0, 1, 0))); });
	EXPECT_THAT(log, HasSubstr("No voxel chunk at (9, 9) for checking level transition."));
	EXPECT_FALSE(this->gameState().hasPendingSceneChange());
	EXPECT_NE(this->game().getNextContextName(), "WorldMap");
}

// The start dungeon's way up leads to a city of the player's home province, without keys.
TEST_F(GameMapLogicTest, UpFromTheStartDungeonGoesToAHomeCity)
{
	this->enter(STAIRS);
	this->addStair(true);
	Player &player = this->game().player;
	player.addToKeyInventory(2);
	this->touchStair();
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange());
	EXPECT_EQ(this->gameState().getNextMapDef().getMapType(), MapType::City);
	ASSERT_TRUE(this->gameState().getNextMapDefLocationIDs().has_value());
	EXPECT_EQ(this->gameState().getNextMapDefLocationIDs()->provinceID, player.raceID);
	EXPECT_LT(this->gameState().getNextMapDefLocationIDs()->locationID, 32);
	EXPECT_TRUE(this->gameState().getNextMapDefWeatherDef().has_value());
	EXPECT_TRUE(this->gameState().getNextMapDiscardsActive());
	EXPECT_FALSE(player.isIdInKeyInventory(2));
	EXPECT_TRUE(static_cast<bool>(this->gameState().getNextMusicFunc()));
}

// Level 0 of a dungeon entered from a city's wilderness returns outside; a dungeon reached by travel has
// nothing above its first level but the world map.
TEST_F(GameMapLogicTest, UpFromTheFirstLevelReturnsOutsideOrOpensTheWorldMap)
{
	this->enter(WILD);
	const CoordInt3 returnCoord(Int2(31, 31), Int3(10, 1, 10));
	this->gameState().queueMapDefChange(this->makeStairsInterior(), std::nullopt, returnCoord, Int2::Zero, std::nullopt, false,
	                                    std::nullopt);
	this->apply();
	this->addStair(true);
	this->touchStair();
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange());
	EXPECT_EQ(this->gameState().getNextMapDef().getMapType(), MapType::Wilderness);
	EXPECT_NE(this->game().getNextContextName(), "WorldMap");
	this->apply();
	EXPECT_EQ(this->getFeet().x, (31 * 64) + 10.5);

	// The same dungeon as a travelled one: a dungeon location, nothing held outside.
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(this->gameState().getProvinceIndex());
	int dungeonIndex = -1;
	for (int i = 0; (i < provinceDef.getLocationCount()) && (dungeonIndex < 0); i++)
	{
		dungeonIndex = (provinceDef.getLocationDef(i).getType() == LocationDefinitionType::Dungeon) ? i : -1;
	}

	ASSERT_GE(dungeonIndex, 0);
	this->gameState().queueMapDefChange(this->makeStairsInterior(), std::nullopt, std::nullopt, Int2::Zero, std::nullopt, true,
	                                    std::nullopt);
	this->apply();
	this->gameState().setCurrentLocation(this->gameState().getProvinceIndex(), dungeonIndex);
	this->addStair(true);
	this->touchStair();
	EXPECT_FALSE(this->gameState().hasPendingSceneChange());
	EXPECT_EQ(this->game().getNextContextName(), "WorldMap");
}

TEST_F(GameMapLogicTest, ACityGateLeadsToTheWildernessAndBack)
{
	this->enter(CITY);
	const CoordInt3 gate(Int2(1, 0), Int3(20, 1, 30));
	this->click(gate, VoxelFacing3D::PositiveX, makeTransition(TransitionType::CityGate));
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange());
	EXPECT_EQ(this->gameState().getNextMapDef().getMapType(), MapType::Wilderness);
	EXPECT_EQ(this->gameState().getNextMapStartCoord(), std::optional<CoordInt2>(CoordInt2(Int2(32, 31), Int2(19, 30))));
	EXPECT_TRUE(this->gameState().getNextMapDiscardsActive());
	EXPECT_FALSE(this->gameState().getNextMapDefWeatherDef().has_value());
	EXPECT_TRUE(static_cast<bool>(this->gameState().getNextMusicFunc()));
	EXPECT_TRUE(static_cast<bool>(this->gameState().getNextJingleMusicFunc()));
	this->apply();
	EXPECT_EQ(this->getFeet().x, (32 * 64) + 19.5);

	this->click(gate, VoxelFacing3D::PositiveX, makeTransition(TransitionType::CityGate));
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange());
	EXPECT_EQ(this->gameState().getNextMapDef().getMapType(), MapType::City);
	EXPECT_FALSE(this->gameState().getNextMapStartCoord().has_value());
}

// The door of a building remembers the voxel in front of it and the exit returns there.
TEST_F(GameMapLogicTest, AnInteriorIsEnteredAndLeftThroughItsDoor)
{
	this->enter(CITY);
	TransitionDefinition entrance = makeTransition(TransitionType::EnterInterior);
	entrance.interiorGenType = TransitionDefinition::InteriorGenType::Prefab;
	entrance.prefab.mifName = STAIRS_MIF;
	entrance.prefab.interiorType = static_cast<int>(DovraInteriorType::Dungeon);
	entrance.displayName = "Stairs";
	this->click(CoordInt3(Int2(1, 1), Int3(10, 1, 0)), VoxelFacing3D::NegativeZ, entrance);
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange());
	EXPECT_EQ(this->gameState().getNextMapDef().getMapType(), MapType::Interior);
	EXPECT_EQ(this->gameState().getPrevMapReturnCoord(), std::optional<CoordInt3>(CoordInt3(Int2(1, 0), Int3(10, 1, 63))));
	EXPECT_FALSE(this->gameState().getNextMapDiscardsActive());
	ASSERT_TRUE(this->gameState().getNextMapDefWeatherDef().has_value());
	EXPECT_EQ(this->gameState().getNextMapDefWeatherDef()->type, WeatherType::Clear);
	EXPECT_EQ(this->gameState().getNextMapPlayerStartOffset(), Int2::Zero);
	this->apply();
	ASSERT_TRUE(this->gameState().isActiveMapNested());

	this->click(STAIR_COORD, VoxelFacing3D::PositiveX, makeTransition(TransitionType::ExitInterior));
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange());
	EXPECT_EQ(this->gameState().getNextMapDef().getMapType(), MapType::City);
	this->apply();
	EXPECT_EQ(this->getFeet().z, 63.5);
}

// Leaving a building for a city in the rain rolls the storm from the game's generator, one draw of it: the same seed
// gives the same sky on the way out, another seed may give another.
TEST_F(RainyGameMapLogicTest, LeavingABuildingForACityInTheRainDrawsTheStormFromTheGamesGenerator)
{
	this->enter(CITY);
	GameState &gameState = this->gameState();
	ASSERT_EQ(gameState.getWeatherForLocation(gameState.getProvinceIndex(), gameState.getLocationIndex()),
	          static_cast<int>(DovraWeatherType::Rain));

	// The first seeds whose first draw brings a storm and whose first draw doesn't.
	auto isStormDraw = [](Random &random) { return (random.next() % 65536) < 24000; };
	uint32_t stormSeed = 0, calmSeed = 0;
	for (uint32_t seed = 1; (stormSeed == 0) || (calmSeed == 0); seed++)
	{
		Random random(seed);
		uint32_t &found = isStormDraw(random) ? stormSeed : calmSeed;
		if (found == 0)
		{
			found = seed;
		}
	}

	TransitionDefinition entrance = makeTransition(TransitionType::EnterInterior);
	entrance.interiorGenType = TransitionDefinition::InteriorGenType::Prefab;
	entrance.prefab.mifName = STAIRS_MIF;
	entrance.prefab.interiorType = static_cast<int>(DovraInteriorType::Dungeon);
	entrance.displayName = "Stairs";
	for (const uint32_t seed : { stormSeed, calmSeed, stormSeed })
	{
		SCOPED_TRACE(seed);
		this->click(CoordInt3(Int2(1, 1), Int3(10, 1, 0)), VoxelFacing3D::NegativeZ, entrance);
		this->apply();
		ASSERT_TRUE(gameState.isActiveMapNested());

		this->game().random.init(seed);
		Random expected(seed);
		this->click(STAIR_COORD, VoxelFacing3D::PositiveX, makeTransition(TransitionType::ExitInterior));
		const std::optional<WeatherDefinition> &weatherDef = gameState.getNextMapDefWeatherDef();
		ASSERT_TRUE(weatherDef.has_value());
		ASSERT_EQ(weatherDef->type, WeatherType::Rain);
		EXPECT_EQ(weatherDef->rain.thunderstorm, seed == stormSeed);
		EXPECT_EQ(weatherDef->rain.thunderstorm, isStormDraw(expected));
		EXPECT_EQ(this->game().random.next(), expected.next()) << "The storm wasn't the generator's next draw.";
		this->apply();
		EXPECT_EQ(gameState.getActiveMapDef().getMapType(), MapType::City);
		EXPECT_EQ(gameState.getWeatherDefinition().rain.thunderstorm, seed == stormSeed);
	}
}

// A transition clicked where no city is (a travelled dungeon) queues nothing.
TEST_F(GameMapLogicTest, ATransitionOutsideACityLocationOnlyWarns)
{
	this->enter(STAIRS);
	const std::string log = this->click(STAIR_COORD, VoxelFacing3D::PositiveX, makeTransition(TransitionType::ExitInterior));
	EXPECT_THAT(log, HasSubstr("Warning: Map transition type 2 outside a city location."));
	EXPECT_FALSE(this->gameState().hasPendingSceneChange());
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextMusicFunc()));
}

// An exit with no exterior held (an interior entered directly) is refused, and no music waits for the next change.
TEST_F(GameMapLogicTest, ARefusedExitLeavesNoMusicBehind)
{
	this->enter(CITY_INTERIOR);
	const std::string log = this->click(STAIR_COORD, VoxelFacing3D::PositiveX, makeTransition(TransitionType::ExitInterior));
	EXPECT_THAT(log, HasSubstr("No exterior map to return to."));
	EXPECT_FALSE(this->gameState().hasPendingSceneChange());
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextMusicFunc()));
	EXPECT_FALSE(static_cast<bool>(this->gameState().getNextJingleMusicFunc()));
}
