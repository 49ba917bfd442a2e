#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "GameSceneTestUtils.h"

#include "Entities/EntityAnimationUtils.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Input/InputActionCallbackValues.h"
#include "Player/CombatReactionsRecorder.h"
#include "Interface/LoadSaveUiState.h"
#include "kit/GameRig.h"

namespace
{
	using namespace GameSceneTest;
	using GameStateSceneChangeTest = SceneFixture;

	// The first creature of the installation's entity library.
	int findCreatureDefID()
	{
		const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
		for (int i = 0; i < library.getDefinitionCount(); i++)
		{
			const EntityDefinition &def = library.getDefinition(i);
			if ((def.type == EntityDefinitionType::Enemy) && (def.enemy.type == EnemyEntityDefinitionType::Creature))
			{
				return i;
			}
		}

		return -1;
	}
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

// A scene change can come before the game-world screen opens (a new or loaded game). A creature in the middle of
// a blow beside the player in the new scene's first frame lands it with no screen to show it: the blow is
// resolved (its to-hit roll made) and the frame ends. With the screen open, the screen hears of the blow.
TEST_F(GameStateSceneChangeTest, TheFirstFrameResolvesACreaturesBlowWithOrWithoutTheGameWorldScreen)
{
	this->enter(STAIRS);
	Game &game = this->game();
	ASSERT_FALSE(game.hasGameWorldReactions());
	const int defID = findCreatureDefID();
	ASSERT_GE(defID, 0);

	const Double3 feet = this->getFeet();
	EntityInitInfo initInfo;
	initInfo.defID = defID;
	initInfo.position = Double3(feet.x + 0.5, feet.y, feet.z);
	initInfo.initialAnimStateIndex = 0;
	initInfo.canBeKilled = true;
	initInfo.isCreature = true;
	initInfo.direction = Double3(1.0, 0.0, 0.0);
	EntityChunkManager &entities = this->scene().entityChunkManager;
	const EntityInstanceID creatureID = entities.createEntity(initInfo, game.random, game.physicsSystem, game.renderer);
	ASSERT_GE(creatureID, 0);

	// Attacking (mode 2), its blow's animation just past the hit.
	const EntityInstance &creature = entities.getEntity(creatureID);
	EntityBehaviorState &behavior = entities.getBehaviorState(creature.behaviorInstID);
	EntityAnimationInstance &anim = entities.getAnimationInstance(creature.animInstID);
	behavior.mode = 2;
	behavior.hasAttackHit = false;
	anim.setStateIndex(*entities.getEntityDef(defID).animDef.findStateIndex(EntityAnimationUtils::STATE_ATTACK));
	anim.update(anim.targetSeconds * 0.6);
	ASSERT_GE(anim.progressPercent, 0.5);

	this->scene().chunkManager.cleanUp();
	const uint32_t randomState = game.dovraRandom.getState();
	const std::string log = captureStderr([&]() { this->gameState().tickNewSceneFrame(game, game.physicsSystem); });
	EXPECT_TRUE(behavior.hasAttackHit) << log;
	EXPECT_NE(game.dovraRandom.getState(), randomState);

	// With the screen open, the next blow reaches its reactions: the clank of a miss or the player's cry.
	CombatReactionsRecorder screenReactions(game.audioManager);
	game.setGameWorldReactions(&screenReactions);
	behavior.hasAttackHit = false;
	captureStderr([&]() { this->gameState().tickNewSceneFrame(game, game.physicsSystem); });
	game.setGameWorldReactions(nullptr);
	EXPECT_EQ(screenReactions.sounds.size(), 1u);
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

	this->gameState().queueMapDefPop(this->game().random);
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
				                     MainMenuUiController::onQuickStartButtonSelected(game, CITY.testType, 0, CITY.name, CITY.interiorType,
				                                                                      DovraWeatherType::Clear, CITY.mapType,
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

// Once a scene is running, the load/save screen's Back returns to the pause menu instead of the main menu.
TEST_F(GameStateSceneChangeTest, TheLoadSaveScreenOverARunningGameGoesBackToThePauseMenu)
{
	this->enter(STAIRS);
	captureStderr(
	    [&]()
	    {
		    this->game().setNextContext(LoadSaveUI::ContextName);
		    this->game().handleContextChanges();
	    });
	ASSERT_EQ(LoadSaveUI::state.game, &this->game());

	LoadSaveUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->game().getNextContextName(), "PauseMenu");
}
