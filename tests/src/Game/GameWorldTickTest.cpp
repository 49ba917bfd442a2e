#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "WorldTickFixture.h"

#include "Assets/ExeDataStatus.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "kit/FakeInputState.h"
#include "kit/RecordingRenderBackend.h"

namespace
{
	using namespace GameSceneTest;

	constexpr char UNLOADED_SOUND[] = "NOSUCH.VOC"; // Refused by the audio manager, so it never plays.

	class GameWorldTickTest : public WorldTickFixture
	{
	protected:
		// The centre of the chunk window.
		Int2 getWindowCenter()
		{
			const Span<const Int2> window = this->scene().chunkManager.getActiveChunkPositions();
			return window[window.getCount() / 2];
		}

		// Uniform buffer writes of one tick stage.
		int countUniformBufferWrites()
		{
			this->booted.backend->clearCalls();
			this->tick();
			int count = 0;
			for (const std::string &call : this->booted.backend->getCalls())
			{
				count += (call.rfind("lockUniformBuffer", 0) == 0) ? 1 : 0;
			}

			return count;
		}
	};
} // namespace

// Paused, in the main menu or without a level the world stands still, but the audio manager still reclaims
// finished one-shots every frame.
TEST_F(GameWorldTickTest, WithoutASimulatedSceneOnlyTheAudioRuns)
{
	AudioManager &audioManager = this->game().audioManager;
	const auto expectOnlyAudio = [&](const char *situation)
	{
		SCOPED_TRACE(situation);
		const double clockSeconds = this->gameState().getClock().getTotalSeconds();
		const double chasmSeconds = this->gameState().getChasmAnimSeconds();
		const double textSeconds = this->reactions().textBoxSeconds;
		captureStderr([&]() { audioManager.playSoundOneShot(UNLOADED_SOUND); });
		ASSERT_EQ(countSounds(audioManager, UNLOADED_SOUND), 1);
		this->tick(0.05);
		EXPECT_EQ(countSounds(audioManager, UNLOADED_SOUND), 0);
		EXPECT_EQ(this->gameState().getClock().getTotalSeconds(), clockSeconds);
		EXPECT_EQ(this->gameState().getChasmAnimSeconds(), chasmSeconds);
		EXPECT_EQ(this->reactions().textBoxSeconds, textSeconds);
	};

	expectOnlyAudio("no map");
	EXPECT_EQ(this->scene().chunkManager.getActiveChunkPositions().getCount(), 0);

	this->enter(STAIRS);
	this->game().shouldSimulateScene = false;
	this->game().player.setFeetPosition(Double3(200.5, 1.0, 16.5)); // A chunk the window would follow.
	expectOnlyAudio("paused");
	EXPECT_EQ(this->getWindowCenter(), Int2(0, 0));

	// The same scene simulated advances the clock and the text timers.
	this->game().shouldSimulateScene = true;
	const double clockSeconds = this->gameState().getClock().getTotalSeconds();
	this->tick(0.05);
	EXPECT_NE(this->gameState().getClock().getTotalSeconds(), clockSeconds);
	EXPECT_DOUBLE_EQ(this->reactions().textBoxSeconds, 0.05);
	EXPECT_EQ(this->getWindowCenter(), Int2(3, 0));
}

// The player's chunk rounds toward minus infinity.
TEST_F(GameWorldTickTest, TheChunkWindowFollowsThePlayersChunk)
{
	this->enter(STAIRS);
	const struct
	{
		double x;
		int chunkX;
	} cases[] = { { -0.5, -1 }, { 63.99, 0 }, { 64.0, 1 }, { 16.5, 0 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.x);
		this->game().player.setPhysicsPosition(Double3(c.x, 1.5, -0.25));
		this->tick();
		EXPECT_EQ(this->getWindowCenter(), Int2(c.chunkX, -1));
		this->expectChunksOfTheWindow();
	}
}

TEST_F(GameWorldTickTest, TheChasmAnimationWrapsAtHalfASecond)
{
	this->enter(STAIRS);
	this->gameState().setChasmAnimSeconds(0.0);
	this->tick(0.3);
	EXPECT_DOUBLE_EQ(this->gameState().getChasmAnimSeconds(), 0.3);
	this->tick(0.3);
	EXPECT_DOUBLE_EQ(this->gameState().getChasmAnimSeconds(), 0.1);
}

// The weapon step queues the arrow; the same frame's queue step makes it, with its body in the world.
TEST_F(GameWorldTickTest, AnArrowFiredThisFrameExistsThisFrame)
{
	this->enter(STAIRS);
	Game &game = this->game();
	Player &player = game.player;
	const std::vector<int> bowIDs = ItemLibrary::getInstance().getDefinitionIDsIf(
	    [](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && def.weapon.isRanged; });
	ASSERT_FALSE(bowIDs.empty());
	player.inventory.clear();
	player.inventory.insert(bowIDs[0], 1);
	player.inventory.getSlot(0).isEquipped = true;
	player.setWeaponAnimationFromItem(bowIDs[0]);
	int idleStateIndex = -1;
	ASSERT_TRUE(WeaponAnimationLibrary::getInstance()
	                .getDefinition(player.getEquippedWeaponAnimationDefID())
	                .tryGetStateIndex(WeaponAnimationUtils::STATE_IDLE, &idleStateIndex));
	player.weaponAnimInst.setStateIndex(idleStateIndex);

	game.options.setGraphics_ModernInterface(true);
	TestKit::FakeInputState input;
	input.mouseButtons = SDL_BUTTON_RMASK;
	game.inputManager.setStateSource(input.makeSource());
	const int bodyCount = game.physicsSystem.GetNumBodies();
	this->tick();

	const Span<const EntityInstanceID> vfxIDs = this->scene().entityChunkManager.getVfxIDs();
	ASSERT_EQ(vfxIDs.getCount(), 1);
	const EntityInstance &arrow = this->scene().entityChunkManager.getEntity(vfxIDs[0]);
	EXPECT_EQ(this->scene().entityChunkManager.getEntityDef(arrow.defID).vfx.type, VfxEntityAnimationType::BowProjectile);
	EXPECT_NE(arrow.physicsBodyID, Physics::INVALID_BODY_ID);
	EXPECT_EQ(game.physicsSystem.GetNumBodies(), bodyCount + 1);
	EXPECT_TRUE(this->gameState().getEntityInitInfoQueue().empty());
}

// A classic swing measures the cursor's drag since the input manager's last sample of it, taken at most 30
// times a second, so one quick drag swings whatever the frame rate and a slow one never does.
TEST_F(GameWorldTickTest, AQuickClassicDragSwingsAtEveryFrameRateAndASlowOneDoesNot)
{
	this->enter(STAIRS);
	Game &game = this->game();
	Player &player = game.player;
	player.inventory.clear();
	player.setWeaponAnimationFromItem(-1);
	const WeaponAnimationDefinition &fistsDef =
	    WeaponAnimationLibrary::getInstance().getDefinition(player.getEquippedWeaponAnimationDefID());
	int idleStateIndex = -1;
	ASSERT_TRUE(fistsDef.tryGetStateIndex(WeaponAnimationUtils::STATE_IDLE, &idleStateIndex));

	game.options.setGraphics_ModernInterface(false);
	TestKit::FakeInputState input;
	input.followsMotionEvents = true;
	game.inputManager.setStateSource(input.makeSource());

	// A quarter of the window's smaller side rightwards, beginning left of the centre.
	const Int2 windowDims = game.window.getPixelDimensions();
	const int distance = std::min(windowDims.x, windowDims.y) / 4;
	const Int2 start((windowDims.x - distance) / 2, windowDims.y / 3);
	const auto frame = [&](double dt, const Int2 &position)
	{
		if (position != input.mousePosition)
		{
			input.pushMotionTo(position);
		}

		game.inputManager.update(game, dt, game.uiManager, [&game]() { game.handleContextChanges(); });
		game.handleContextChanges();
		this->tick(dt);
	};

	// The first swing of a drag lasting that long, "" for none.
	const auto drag = [&](int framesPerSecond, double seconds) -> std::string
	{
		// Back to the start without the button, and at rest there until the cursor has been sampled.
		const double dt = 1.0 / framesPerSecond;
		input.mouseButtons = 0;
		for (int i = 0; i <= (framesPerSecond / 10); i++)
		{
			frame(dt, start);
		}

		player.weaponAnimInst.setStateIndex(idleStateIndex);
		player.weaponAnimInst.setNextStateIndex(-1);
		input.mouseButtons = SDL_BUTTON_RMASK;
		const int frameCount = static_cast<int>(std::ceil(seconds * framesPerSecond));
		for (int i = 1; i <= frameCount; i++)
		{
			const double progress = std::min((i * dt) / seconds, 1.0);
			frame(dt, start + Int2(static_cast<int>(std::lround(distance * progress)), 0));
			EXPECT_EQ(game.inputManager.getMousePosition(), input.mousePosition); // One pixel a window point.
			if (player.weaponAnimInst.currentStateIndex != idleStateIndex)
			{
				return fistsDef.states[player.weaponAnimInst.currentStateIndex].name;
			}
		}

		return "";
	};

	for (const int framesPerSecond : { 30, 60, 144 })
	{
		SCOPED_TRACE(framesPerSecond);
		EXPECT_EQ(drag(framesPerSecond, 0.1), WeaponAnimationUtils::STATE_RIGHT);
		EXPECT_EQ(drag(framesPerSecond, 0.5), "");
	}
}

// Ghost mode: the player hangs in the air, and every voxel chunk's transforms are rebuilt although the camera
// stays in the player's chunk.
TEST_F(GameWorldTickTest, GhostModeHasNoGravityAndRebuildsEveryTransform)
{
	this->enter(STAIRS);
	Game &game = this->game();
	game.player.setFeetPosition(Double3(16.5, 3.0, 16.5));
	this->tick();
	EXPECT_LT(game.player.getPhysicsVelocity().y, 0.0);
	const int walkingWrites = this->countUniformBufferWrites();

	game.options.setMisc_GhostMode(true);
	game.player.setGhostModeActive(true);
	game.player.setFeetPosition(Double3(16.5, 3.0, 16.5));
	this->tick();
	EXPECT_EQ(game.player.getPhysicsVelocity().y, 0.0);
	EXPECT_EQ(game.player.getFeetPosition().y, 3.0);
	EXPECT_GT(this->countUniformBufferWrites(), walkingWrites);
}

// A disease caught goes before a paralysis begun; neither shows twice, and the composed text loses its last
// character.
TEST(GameWorldTickEffectText, ANewDiseaseOrParalysisShowsTheStatusTemplate)
{
	ExeDataStatus status;
	status.effect = "You are %s.\r";
	status.effectsList[1] = "diseased";
	status.effectNames[0] = "paralyzed";

	const struct
	{
		const char *name;
		int prevDiseaseID, diseaseID;
		double prevParalysis, paralysis;
		const char *expected; // Null for none.
	} cases[] = {
		{ "nothing", -1, -1, 0.0, 0.0, nullptr },
		{ "new disease", -1, 12, 0.0, 0.0, "You are diseased." },
		{ "another disease", 11, 12, 0.0, 0.0, "You are diseased." },
		{ "same disease", 12, 12, 0.0, 0.0, nullptr },
		{ "new paralysis", -1, -1, 0.0, 3.0, "You are paralyzed." },
		{ "ongoing paralysis", -1, -1, 3.0, 2.9, nullptr },
		{ "both", -1, 12, 0.0, 3.0, "You are diseased." },
		{ "cured", 12, -1, 0.0, 0.0, nullptr },
	};

	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		Player player;
		player.diseaseID = c.diseaseID;
		player.paralysisSeconds = c.paralysis;
		const std::optional<std::string> text = Game::makeStatusEffectText(c.prevDiseaseID, c.prevParalysis, player, status);
		ASSERT_EQ(text.has_value(), c.expected != nullptr);
		if (text.has_value())
		{
			EXPECT_EQ(*text, c.expected);
		}
	}
}
