#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "PlayerTestUtils.h"

#include "Audio/AudioManager.h"
#include "Audio/MusicLibrary.h"
#include "Game/Game.h"
#include "Math/Constants.h"
#include "Player/PlayerLogic.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Voxels/VoxelChasmDefinition.h"
#include "Weather/WeatherDefinition.h"
#include "kit/FakeMidiDevice.h"
#include "kit/FakeOpenAL.h"
#include "kit/GameFolder.h"
#include "kit/GameRig.h"
#include "kit/PlayerLibraries.h"
#include "kit/SyntheticVoxels.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/VocWriter.h"
#include "kit/VoxelCollisionWorld.h"

// The player moving through a kit collision world of one chunk with a ceiling scale of 1: a floor of full boxes
// (tops at 1), a wet chasm four voxels long in z, a dry chasm with a collider high in the voxel above it, and a
// raised platform.
namespace
{
	using TestKit::VoxelCollisionWorld;

	constexpr double DT = 1.0 / 100.0;
	constexpr Int3 WET_CHASM(4, 0, 8);
	constexpr int WET_CHASM_LENGTH = 4;
	constexpr Int3 DRY_CHASM(10, 0, 8);
	constexpr Int3 PLATFORM(6, 1, 2);
	constexpr double CHASM_FLOOR_TOP = 0.25;

	// The window is 640 x 400 pixels: three rows of three regions.
	std::array<Rect, PlayerLogic::CURSOR_REGION_COUNT> makeCursorRegions()
	{
		std::array<Rect, PlayerLogic::CURSOR_REGION_COUNT> regions;
		const int xs[] = { 0, 213, 427, 640 };
		const int ys[] = { 0, 133, 267, 400 };
		for (int i = 0; i < PlayerLogic::CURSOR_REGION_COUNT; i++)
		{
			const int column = i % 3;
			const int row = i / 3;
			regions[i] = Rect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
		}

		return regions;
	}

	std::vector<uint8_t> makeVoc()
	{
		TestKit::VocWriter writer;
		writer.addSound(TestKit::VocWriter::divisorForRate(11025), std::vector<uint8_t>(64, 128)).addTerminator();
		return writer.write();
	}

	class PlayerMovementTest : public testing::Test
	{
	protected:
		TestKit::FakeOpenAL fakeOpenAL; // Outlives the audio manager.
		TestKit::GameRig rig;
		VoxelCollisionWorld world;
		Player player;
		std::unique_ptr<AudioManager> audioManager;
		TestKit::FakeMidiDevice *midiDevice = nullptr;
		std::array<Rect, PlayerLogic::CURSOR_REGION_COUNT> regions = makeCursorRegions();
		bool isInterior = true;
		WeatherDefinition weatherDef;
		Clock clock;

		void SetUp() override
		{
			TestKit::fillPlayerLibraries();
			ASSERT_TRUE(this->rig.init(640, 400));
			this->setOption(Options::SECTION_GRAPHICS, "ModernInterface", true);
			this->setOption(Options::SECTION_MISC, "GhostMode", false);
			this->initAudio();
			this->buildWorld();
			PlayerTestUtils::initPlayer(this->player, this->world.physics.system);
			this->weatherDef.initClear();
			this->clock.init(12, 0, 0);
		}

		void TearDown() override
		{
			this->player.freePhysics();
			this->audioManager = nullptr;
		}

		void setOption(const char *section, const char *key, bool value) { this->rig.game->options.setBool(section, key, value); }

		void initAudio()
		{
			const std::string sourceDir = GREYVAULT_SOURCE_DIR;
			ASSERT_TRUE(ClockLibrary::getInstance().init((sourceDir + "/data/Clocks.txt").c_str()));
			ASSERT_TRUE(MusicLibrary::getInstance().init((sourceDir + "/data/audio/MusicDefinitions.txt").c_str()));

			TestKit::GameFolder folder;
			for (const char *name : { "SPLASH.VOC", "SWIMMING.VOC", "DIRTL.VOC" })
			{
				folder.writeFile(name, makeVoc());
			}

			TestKit::TempDirectory audioData;
			audioData.writeFile("SingleInstanceSounds.txt", "");
			audioData.writeFile("VocRepair.txt", "");
			this->audioManager = std::make_unique<AudioManager>(TestKit::FakeOpenAL::getFunctions());
			TestKit::captureStderr([&]()
			                       { this->audioManager->init(1.0, 1.0, 64, 0, false, audioData.file("none.cfg"), audioData.getPath()); });
			this->midiDevice = &TestKit::FakeMidiDevice::install();
			for (const char *song : { "SWIM.MID", "CLEAR1.MID", "CLEAR2.MID" })
			{
				this->midiDevice->songs.emplace(song, TestKit::FakeMidiDevice::SongSpec { 1 << 20, false });
			}
		}

		void buildWorld()
		{
			VoxelChunk &chunk = this->world.addChunk(Int2(0, 0), 3);
			const auto floor = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Floor);
			const VoxelBoxShapeDefinition chasmBox = { 1.0, CHASM_FLOOR_TOP, 1.0, 0.0, 0.0 };
			auto wetChasm = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Chasm, chasmBox);
			auto dryChasm = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Chasm, chasmBox);
			const auto highBlock = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall, { 1.0, 0.4, 1.0, 0.6, 0.0 });
			VoxelShapeDefinition platformShapeDef;
			platformShapeDef.type = VoxelShapeType::Box;
			platformShapeDef.box = { 1.0, 0.5, 1.0, 0.0, 0.0 };
			platformShapeDef.scaleType = VoxelShapeScaleType::ScaledFromMin;
			platformShapeDef.isElevatedPlatform = true;
			const VoxelCollisionWorld::VoxelKind platform = { chunk.addShapeDef(std::move(platformShapeDef)),
				                                              chunk.addTraitsDef(TestKit::makeTraits(DovraVoxelType::Raised)) };
			for (int z = 0; z < 16; z++)
			{
				for (int x = 0; x < 16; x++)
				{
					VoxelCollisionWorld::setVoxel(chunk, Int3(x, 0, z), floor);
				}
			}

			VoxelChasmDefinition wetDef;
			wetDef.initClassic(DovraChasmType::Wet, TextureAsset("WET.IMG"), Span<const TextureAsset>());
			VoxelChasmDefinition dryDef;
			dryDef.initClassic(DovraChasmType::Dry, TextureAsset("DRY.IMG"), Span<const TextureAsset>());
			const int wetChasmDefID = this->world.voxelChunks.findOrAddChasmDef(wetDef);
			for (int i = 0; i < WET_CHASM_LENGTH; i++)
			{
				const Int3 voxel(WET_CHASM.x, WET_CHASM.y, WET_CHASM.z + i);
				VoxelCollisionWorld::setVoxel(chunk, voxel, wetChasm);
				chunk.addChasmDefPosition(wetChasmDefID, voxel);
			}

			VoxelCollisionWorld::setVoxel(chunk, DRY_CHASM, dryChasm);
			chunk.addChasmDefPosition(this->world.voxelChunks.findOrAddChasmDef(dryDef), DRY_CHASM);
			VoxelCollisionWorld::setVoxel(chunk, Int3(DRY_CHASM.x, 1, DRY_CHASM.z), highBlock);
			VoxelCollisionWorld::setVoxel(chunk, PLATFORM, platform);
			this->world.update();
		}

		// One frame of the tick stage's player steps around the physics step.
		void tick(double dt = DT)
		{
			Game &game = *this->rig.game;
			this->rig.updateInput(dt);
			const bool canAct = PlayerLogic::canAct(this->player, game.gameState);
			const Span<const Rect> regionSpan(this->regions.data(), static_cast<int>(this->regions.size()));
			PlayerLogic::turnFromInput(this->player, game.inputManager, game.options, canAct, regionSpan, Int2(640, 400), dt);
			PlayerLogic::moveFromInput(this->player, game.inputManager, game.options, canAct, regionSpan, dt);

			// Gravity and the stop on the ground are the tick stage's own.
			if (!game.options.getMisc_GhostMode())
			{
				if ((this->player.movementMode == Player::MOVEMENT_MODE_WALKING) && !this->player.groundState.onGround)
				{
					this->player.accelerate(Double3(0.0, -1.0, 0.0), 9.81, dt);
				}

				if (this->player.groundState.onGround && !canAct)
				{
					this->player.setPhysicsVelocity(Double3::Zero);
				}
			}

			this->world.physics.system.Update(static_cast<float>(dt), 4);
			this->updatePostPhysics(dt);
		}

		void updatePostPhysics(double dt)
		{
			this->player.updatePostPhysics(dt, 1.0, this->isInterior, this->world.voxelChunks, this->world.collisionChunks,
			                               this->weatherDef, this->clock, this->rig.game->random, *this->audioManager);
		}

		// Without keys at the point until the player stands on something.
		void placeFeet(const Double3 &feet)
		{
			this->hold({});
			this->player.setFeetPosition(feet);
			this->player.setPhysicsVelocity(Double3::Zero);
			this->tick();
			for (int frame = 0; (frame < 200) && !this->player.groundState.onGround; frame++)
			{
				this->tick();
			}

			ASSERT_TRUE(this->player.groundState.onGround);
		}

		void hold(std::initializer_list<SDL_Scancode> keys) { this->rig.input.keysDown = keys; }

		// One-shots of the file started so far.
		int countPlays(const std::string &filename) const
		{
			const std::optional<ALuint> buffer = this->audioManager->tryGetSoundBuffer(filename);
			EXPECT_TRUE(buffer.has_value()) << filename;
			int count = 0;
			for (const auto &[name, source] : this->fakeOpenAL.sources)
			{
				count += (buffer.has_value() && (source.buffer == *buffer)) ? source.playCount : 0;
			}

			return count;
		}

		Double3 getHorizontalVelocityDirection() const
		{
			const Double3 velocity = this->player.getPhysicsVelocity();
			return Double3(velocity.x, 0.0, velocity.z).normalized();
		}
	};

	void expectNear(const Double3 &actual, const Double3 &expected, double tolerance)
	{
		EXPECT_NEAR(actual.x, expected.x, tolerance);
		EXPECT_NEAR(actual.y, expected.y, tolerance);
		EXPECT_NEAR(actual.z, expected.z, tolerance);
	}
} // namespace

// Facing -x (yaw 270), the camera's right is -z.
TEST_F(PlayerMovementTest, KeysWalkJumpAndStopOnTheGround)
{
	struct Case
	{
		const char *name;
		bool modern;
		std::vector<SDL_Scancode> keys;
		Double3 direction; // Horizontal; zero: stopped.
		bool jumps;
	};

	const double diagonal = std::sqrt(0.5);
	const Case cases[] = {
		{ "modern W", true, { SDL_SCANCODE_W }, Double3(-1.0, 0.0, 0.0), false },
		{ "modern S", true, { SDL_SCANCODE_S }, Double3(1.0, 0.0, 0.0), false },
		{ "modern D", true, { SDL_SCANCODE_D }, Double3(0.0, 0.0, -1.0), false },
		{ "modern A", true, { SDL_SCANCODE_A }, Double3(0.0, 0.0, 1.0), false },
		{ "modern W and D", true, { SDL_SCANCODE_W, SDL_SCANCODE_D }, Double3(-diagonal, 0.0, -diagonal), false },
		{ "modern W and S cancel out", true, { SDL_SCANCODE_W, SDL_SCANCODE_S }, Double3(), false },
		{ "modern nothing", true, {}, Double3(), false },
		{ "modern Space", true, { SDL_SCANCODE_SPACE, SDL_SCANCODE_W }, Double3(), true },
		{ "classic W", false, { SDL_SCANCODE_W }, Double3(-1.0, 0.0, 0.0), false },
		{ "classic A turns only", false, { SDL_SCANCODE_A }, Double3(), false },
		{ "classic left Ctrl and A strafe", false, { SDL_SCANCODE_LCTRL, SDL_SCANCODE_A }, Double3(0.0, 0.0, 1.0), false },
		{ "classic S and D", false, { SDL_SCANCODE_S, SDL_SCANCODE_D }, Double3(diagonal, 0.0, -diagonal), false },
		{ "classic Space", false, { SDL_SCANCODE_SPACE }, Double3(), true },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		this->setOption(Options::SECTION_GRAPHICS, "ModernInterface", c.modern);
		this->hold({});
		this->placeFeet(Double3(2.5, 1.0, 2.5));
		this->player.yaw = 270.0;
		this->player.updateCameraFrame();
		this->player.setPhysicsVelocity(Double3(0.25, 0.0, 0.0));
		this->rig.input.keysDown = std::set<SDL_Scancode>(c.keys.begin(), c.keys.end());

		const Span<const Rect> regionSpan(this->regions.data(), static_cast<int>(this->regions.size()));
		PlayerLogic::moveFromInput(this->player, this->rig.game->inputManager, this->rig.game->options, true, regionSpan, DT);
		const Double3 velocity = this->player.getPhysicsVelocity();
		if (c.jumps)
		{
			EXPECT_EQ(velocity, Double3(0.25, 3.0, 0.0));
		}
		else if (c.direction == Double3())
		{
			EXPECT_EQ(velocity, Double3());
		}
		else
		{
			// The walk adds the top speed's share of the frame to what was there.
			const Double3 added = velocity - Double3(0.25, 0.0, 0.0);
			expectNear(added, c.direction * (11.71875 * DT), 1e-6);
		}
	}
}

TEST_F(PlayerMovementTest, GhostModeFliesByTheCameraAndSwitchesLayers)
{
	this->setOption(Options::SECTION_MISC, "GhostMode", true);
	this->player.setGhostModeActive(true);
	this->player.setFeetPosition(Double3(2.5, 3.0, 2.5));
	this->player.yaw = 270.0;
	this->player.pitch = 0.0;
	this->player.updateCameraFrame();

	struct Case
	{
		std::vector<SDL_Scancode> keys;
		Double3 move;
	};

	const double step = 15.0 * DT;
	const Case cases[] = { { { SDL_SCANCODE_W }, Double3(-step, 0.0, 0.0) },
		                   { { SDL_SCANCODE_SPACE }, Double3(0.0, step, 0.0) },
		                   { { SDL_SCANCODE_LCTRL }, Double3(0.0, -step, 0.0) },
		                   { { SDL_SCANCODE_A }, Double3(0.0, 0.0, step) },
		                   { {}, Double3() },
		                   { { SDL_SCANCODE_W, SDL_SCANCODE_S }, Double3() } };

	for (const Case &c : cases)
	{
		this->rig.input.keysDown = std::set<SDL_Scancode>(c.keys.begin(), c.keys.end());
		const Double3 before = this->player.getFeetPosition();
		this->tick();
		const Double3 after = this->player.getFeetPosition();
		ASSERT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
		expectNear(after - before, c.move, 1e-5);
	}

	// Through the floor: the ghost layer meets no wall, and no gravity pulls it.
	this->rig.input.keysDown = { SDL_SCANCODE_LCTRL };
	for (int frame = 0; frame < 30; frame++)
	{
		this->tick();
	}

	EXPECT_LT(this->player.getFeetPosition().y, 0.0);
	EXPECT_FALSE(this->player.groundState.onGround);
}

TEST_F(PlayerMovementTest, NoWalkingOrJumpingInTheAirOrInWater)
{
	this->placeFeet(Double3(2.5, 1.0, 2.5));
	this->player.setFeetPosition(Double3(2.5, 1.6, 2.5));
	this->tick();
	ASSERT_FALSE(this->player.groundState.onGround);

	// Only gravity changes the velocity.
	const Double3 before = this->player.getPhysicsVelocity();
	this->hold({ SDL_SCANCODE_W, SDL_SCANCODE_SPACE });
	this->tick();
	const Double3 after = this->player.getPhysicsVelocity();
	EXPECT_EQ(after.x, 0.0);
	EXPECT_EQ(after.z, 0.0);
	EXPECT_LT(after.y, before.y);

	// A fall lands on the floor and stands exactly on it.
	this->hold({});
	for (int frame = 0; (frame < 100) && !this->player.groundState.onGround; frame++)
	{
		this->tick();
	}

	ASSERT_TRUE(this->player.groundState.onGround);
	EXPECT_NEAR(this->player.getFeetPosition().y, 1.0, 1e-5);
	EXPECT_EQ(this->player.physicsCharacterVirtual->GetPosition(), this->player.getPhysicsPosition());
	EXPECT_EQ(this->player.groundState.airTime, 0.0);
	EXPECT_TRUE(this->player.groundState.canJump);

	// In water the player stands but can't jump.
	this->placeFeet(Double3(WET_CHASM.x + 0.5, 1.0, WET_CHASM.z + 0.5));
	ASSERT_TRUE(this->player.groundState.isSwimming);
	EXPECT_FALSE(this->player.groundState.canJump);
	this->hold({ SDL_SCANCODE_SPACE });
	this->tick();
	EXPECT_LT(this->player.getPhysicsVelocity().y, 0.01);
}

TEST_F(PlayerMovementTest, AccelerationCapsTheHorizontalSpeed)
{
	this->placeFeet(Double3(2.5, 1.0, 2.5));
	this->player.accelerate(Double3(0.6, 0.0, 0.8), 1000.0, 1.0);
	const Double3 velocity = this->player.getPhysicsVelocity();
	EXPECT_NEAR(velocity.x, 0.3 * 11.71875 * 0.6, 1e-6);
	EXPECT_NEAR(velocity.z, 0.3 * 11.71875 * 0.8, 1e-6);

	// The vertical part is never capped; a velocity near zero becomes zero.
	this->player.accelerate(Double3(0.0, 1.0, 0.0), 50.0, 1.0);
	EXPECT_EQ(this->player.getPhysicsVelocity().y, 50.0);
	this->player.setPhysicsVelocity(Double3(0.000004, 0.0, 0.0));
	this->player.accelerate(Double3(-1.0, 0.0, 0.0), 0.000001, 1.0);
	EXPECT_EQ(this->player.getPhysicsVelocity(), Double3());
}

TEST_F(PlayerMovementTest, ClassicMouseTurnsAtTheSidesAndWalksByRegion)
{
	this->setOption(Options::SECTION_GRAPHICS, "ModernInterface", false);
	this->placeFeet(Double3(2.5, 1.0, 2.5));
	this->rig.input.mouseButtons = SDL_BUTTON_LMASK;
	const double fullTurn = DT * this->rig.game->options.getInput_HorizontalSensitivity() * 100.0;

	struct TurnCase
	{
		Int2 mouse;
		double yawChange;
	};

	const TurnCase turnCases[] = {
		{ Int2(0, 200), fullTurn }, // The very left edge of region 3: full speed left.
		{ Int2(0, 10), fullTurn },  // Region 0 turns as well.
		{ Int2(213, 200), 0.0 },    // Region 4: none.
		{ Int2(427, 200), 0.0 },    // The inner edge of region 5.
		{ Int2(639, 200), -fullTurn * (212.0 / 213.0) },
	};

	for (const TurnCase &c : turnCases)
	{
		SCOPED_TRACE(c.mouse.x);
		this->player.yaw = 100.0;
		this->rig.input.mousePosition = c.mouse;
		const Span<const Rect> regionSpan(this->regions.data(), static_cast<int>(this->regions.size()));
		PlayerLogic::turnFromInput(this->player, this->rig.game->inputManager, this->rig.game->options, true, regionSpan, Int2(640, 400),
		                           DT);
		EXPECT_NEAR(this->player.yaw - 100.0, c.yawChange, 1e-9);
		EXPECT_EQ(this->player.pitch, 0.0);
	}

	struct WalkCase
	{
		Int2 mouse;
		Double3 added; // Per frame, facing -x.
	};

	const double top = 11.71875 * DT;
	const WalkCase walkCases[] = {
		{ Int2(300, 0), Double3(-top, 0.0, 0.0) }, // Top row: forward, fastest at the top.
		{ Int2(300, 100), Double3(-top * (1.0 - 100.0 / 133.0), 0.0, 0.0) },
		{ Int2(0, 300), Double3(0.0, 0.0, top) },                      // Region 6: strafe left (+z), fastest at the left edge.
		{ Int2(300, 399), Double3(top * (132.0 / 133.0), 0.0, 0.0) },  // Region 7: backward, fastest at the bottom.
		{ Int2(639, 300), Double3(0.0, 0.0, -top * (212.0 / 213.0)) }, // Region 8: strafe right.
		{ Int2(300, 200), Double3() },                                 // Region 4 doesn't walk.
	};

	for (const WalkCase &c : walkCases)
	{
		SCOPED_TRACE(std::to_string(c.mouse.x) + ", " + std::to_string(c.mouse.y));
		this->player.yaw = 270.0;
		this->player.updateCameraFrame();
		this->player.setPhysicsVelocity(Double3());
		this->rig.input.mousePosition = c.mouse;
		const Span<const Rect> regionSpan(this->regions.data(), static_cast<int>(this->regions.size()));
		PlayerLogic::moveFromInput(this->player, this->rig.game->inputManager, this->rig.game->options, true, regionSpan, DT);
		expectNear(this->player.getPhysicsVelocity(), c.added, 1e-6);
	}

	// With the right button as well the walk becomes a jump; a region of no size never holds the cursor.
	this->rig.input.mouseButtons = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
	this->rig.input.mousePosition = Int2(300, 10);
	const Span<const Rect> regionSpan(this->regions.data(), static_cast<int>(this->regions.size()));
	PlayerLogic::moveFromInput(this->player, this->rig.game->inputManager, this->rig.game->options, true, regionSpan, DT);
	EXPECT_EQ(this->player.getPhysicsVelocity().y, 3.0);

	this->rig.input.mouseButtons = SDL_BUTTON_LMASK;
	this->player.setPhysicsVelocity(Double3());
	this->regions[1] = Rect(213, 0, 214, 0);
	PlayerLogic::moveFromInput(this->player, this->rig.game->inputManager, this->rig.game->options, true, regionSpan, DT);
	EXPECT_EQ(this->player.getPhysicsVelocity(), Double3());
}

TEST_F(PlayerMovementTest, ModernMouseLooksWithinThePitchLimit)
{
	const double limit = this->rig.game->options.getInput_CameraPitchLimit();
	ASSERT_GT(limit, 0.0);
	for (const bool invert : { false, true })
	{
		SCOPED_TRACE(invert);
		this->setOption(Options::SECTION_INPUT, "InvertVerticalAxis", invert);
		this->player.yaw = 10.0;
		this->player.pitch = 0.0;

		// Up and to the left by a tenth of the window's height: 40 units of sensitivity 4 by default.
		this->rig.input.relativeMotion = Int2(-40, -40);
		this->tick();
		this->rig.input.relativeMotion = Int2();
		const double expected = 0.1 * this->rig.game->options.getInput_VerticalSensitivity() * 100.0;
		EXPECT_NEAR(this->player.pitch, invert ? -std::min(expected, limit) : std::min(expected, limit), 1e-9);
		EXPECT_NEAR(this->player.yaw, 10.0 + 0.1 * this->rig.game->options.getInput_HorizontalSensitivity() * 100.0, 1e-9);

		// Far beyond the limit.
		this->rig.input.relativeMotion = Int2(0, -4000);
		this->tick();
		this->rig.input.relativeMotion = Int2();
		EXPECT_EQ(this->player.pitch, invert ? -limit : limit);
		EXPECT_NEAR(this->player.forward.y, std::sin(this->player.pitch * Constants::DEG_TO_RAD), 1e-12);
	}

	// Not able to act: no look.
	this->player.paralysisSeconds = 2.0;
	const double pitch = this->player.pitch;
	this->rig.input.relativeMotion = Int2(0, 400);
	this->tick();
	this->rig.input.relativeMotion = Int2();
	EXPECT_EQ(this->player.pitch, pitch);
}

TEST_F(PlayerMovementTest, ChasmDepthDecidesSwimmingAndBeingInIt)
{
	// Wet chasm floor at 0.25 and voxel top at 1: the middle is 0.625, the swimming limit 0.4375.
	this->placeFeet(Double3(WET_CHASM.x + 0.5, 1.0, WET_CHASM.z + 0.5));
	EXPECT_NEAR(this->player.getFeetPosition().y, CHASM_FLOOR_TOP, 1e-5);
	EXPECT_TRUE(this->player.groundState.isSwimming);
	EXPECT_TRUE(this->player.groundState.isInChasm);
	EXPECT_EQ(this->player.getMaxMoveSpeed(), 6.0);

	struct Case
	{
		double feetY;
		bool swimming;
		bool inChasm;
	};

	const Case cases[] = { { 0.43, true, true }, { 0.44, false, true }, { 0.62, false, true }, { 0.63, false, false } };
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.feetY);
		this->player.groundState.airTime = 0.0;
		this->player.setFeetPosition(Double3(WET_CHASM.x + 0.5, c.feetY, WET_CHASM.z + 0.5));
		this->updatePostPhysics(0.01); // In the air, but within a tenth of a second of the ground.
		EXPECT_FALSE(this->player.groundState.onGround);
		EXPECT_EQ(this->player.groundState.isSwimming, c.swimming);
		EXPECT_EQ(this->player.groundState.isInChasm, c.inChasm);
	}

	// Long in the air there is no swimming; a dry chasm never swims.
	this->player.groundState.airTime = 0.2;
	this->player.setFeetPosition(Double3(WET_CHASM.x + 0.5, 0.3, WET_CHASM.z + 0.5));
	this->updatePostPhysics(0.01);
	EXPECT_FALSE(this->player.groundState.isSwimming);
	EXPECT_TRUE(this->player.groundState.isInChasm);

	this->placeFeet(Double3(DRY_CHASM.x + 0.5, 1.0, DRY_CHASM.z + 0.5));
	EXPECT_TRUE(this->player.groundState.isInChasm);
	EXPECT_FALSE(this->player.groundState.isSwimming);
	EXPECT_TRUE(this->player.groundState.canJump);

	// On the raised platform, and a voxel outside the chunk's rows is nothing.
	this->placeFeet(Double3(PLATFORM.x + 0.5, 2.0, PLATFORM.z + 0.5));
	EXPECT_NEAR(this->player.getFeetPosition().y, 1.5, 1e-5);
	EXPECT_TRUE(this->player.groundState.onRaisedPlatform);
	this->player.setFeetPosition(Double3(2.5, 5.0, 2.5));
	this->updatePostPhysics(0.01);
	EXPECT_FALSE(this->player.groundState.onRaisedPlatform);
	EXPECT_FALSE(this->player.groundState.isInChasm);
}

TEST_F(PlayerMovementTest, SplashOnceAndSwimmingMusicOutside)
{
	for (const bool interior : { false, true })
	{
		SCOPED_TRACE(interior);
		this->isInterior = interior;
		this->audioManager->stopMusic();
		this->midiDevice->openedFilenames.clear();
		const int splashes = this->countPlays("SPLASH.VOC");

		this->placeFeet(Double3(WET_CHASM.x + 0.5, 1.0, WET_CHASM.z + 0.5));
		for (int frame = 0; frame < 20; frame++)
		{
			this->tick();
		}

		EXPECT_TRUE(this->player.groundState.isSwimSoundPlayed);
		EXPECT_EQ(this->countPlays("SPLASH.VOC"), splashes + 1);
		EXPECT_EQ(this->audioManager->getCurrentMusicFilename(), interior ? "" : "SWIM.MID");

		// Out of the water and the chasm: the exterior music for a clear noon comes back outside.
		this->placeFeet(Double3(2.5, 1.0, 2.5));
		EXPECT_FALSE(this->player.groundState.isSwimSoundPlayed);
		const std::string music = this->audioManager->getCurrentMusicFilename();
		if (interior)
		{
			EXPECT_EQ(music, "");
		}
		else
		{
			EXPECT_TRUE((music == "CLEAR1.MID") || (music == "CLEAR2.MID")) << music;
		}
	}
}

TEST_F(PlayerMovementTest, FootstepsSoundAtHalfAndFullCycles)
{
	struct Case
	{
		const char *name;
		bool interior;
		bool inWater;
		const char *sound; // Null: silent.
	};

	const Case cases[] = { { "dirt indoors", true, false, "DIRTL.VOC" },
		                   { "water", false, true, "SWIMMING.VOC" },
		                   { "silent outdoors", false, false, nullptr } };

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		this->isInterior = c.interior;
		this->hold({});
		this->placeFeet(c.inWater ? Double3(WET_CHASM.x + 0.5, 1.0, WET_CHASM.z + 0.3) : Double3(2.5, 1.0, 8.3));
		this->player.yaw = 0.0; // Along +z, the water's length.
		this->player.updateCameraFrame();
		for (int frame = 0; frame < 5; frame++)
		{
			this->tick();
		}

		EXPECT_EQ(this->player.footstepCycle, 0.0);
		const int dirt = this->countPlays("DIRTL.VOC");
		const int swim = this->countPlays("SWIMMING.VOC");
		this->hold({ SDL_SCANCODE_W });
		int steps = 0;
		int expectedSteps = 0;
		for (int frame = 0; frame < 120; frame++)
		{
			const double before = this->player.footstepCycle;
			this->tick();
			const double after = this->player.footstepCycle;
			const bool crossedHalf = (before < 0.5) && (after >= 0.5);
			const bool wrapped = after < before;
			expectedSteps += (crossedHalf || wrapped) ? 1 : 0;
			steps = (this->countPlays("DIRTL.VOC") - dirt) + (this->countPlays("SWIMMING.VOC") - swim);
		}

		if (c.sound != nullptr)
		{
			EXPECT_GE(expectedSteps, 2);
			EXPECT_EQ(steps, expectedSteps);
			EXPECT_EQ(this->countPlays(c.sound) - (c.inWater ? swim : dirt), steps);
		}
		else
		{
			EXPECT_EQ(steps, 0);
		}

		// Standing still starts the cycle over.
		this->hold({});
		for (int frame = 0; frame < 5; frame++)
		{
			this->tick();
		}

		EXPECT_EQ(this->player.footstepCycle, 0.0);
	}
}

TEST_F(PlayerMovementTest, ClimbingOutOfAChasm)
{
	// In the wet chasm against its -x side, facing it.
	this->placeFeet(Double3(WET_CHASM.x + 0.21, 1.0, WET_CHASM.z + 0.5));
	this->player.yaw = 270.0;
	this->player.updateCameraFrame();
	this->hold({ SDL_SCANCODE_W });

	// 1/20 s of pushing against the side, five frames of 1/100 s, before the climb starts.
	int pushFrames = 0;
	for (int frame = 0; (frame < 40) && (this->player.movementMode == Player::MOVEMENT_MODE_WALKING); frame++)
	{
		this->tick();
		pushFrames = (this->player.climbTimer > 0.0) ? (pushFrames + 1) : 0;
	}

	ASSERT_EQ(this->player.movementMode, Player::MOVEMENT_MODE_CLIMBING);
	EXPECT_EQ(pushFrames, 5);

	// Up at 0.78125 a second until the feet are 0.05 above the floor, then a push of twice the facing.
	this->tick();
	EXPECT_NEAR(this->player.getPhysicsVelocity().y, 0.78125, 1e-6);
	int climbFrames = 0;
	while ((this->player.movementMode == Player::MOVEMENT_MODE_CLIMBING) && (climbFrames < 200))
	{
		this->tick();
		climbFrames++;
	}

	EXPECT_GE(this->player.getFeetPosition().y, 1.05);
	expectNear(this->player.getPhysicsVelocity(), Double3(-2.0, 0.0, 0.0), 1e-6);

	// Letting go of the key while climbing ends the climb where it is.
	this->placeFeet(Double3(WET_CHASM.x + 0.21, 1.0, WET_CHASM.z + 0.5));
	this->hold({ SDL_SCANCODE_W });
	for (int frame = 0; (frame < 20) && (this->player.movementMode == Player::MOVEMENT_MODE_WALKING); frame++)
	{
		this->tick();
	}

	ASSERT_EQ(this->player.movementMode, Player::MOVEMENT_MODE_CLIMBING);
	this->tick();
	this->hold({});
	this->tick();
	EXPECT_EQ(this->player.movementMode, Player::MOVEMENT_MODE_WALKING);
	EXPECT_EQ(this->player.getPhysicsVelocity(), Double3());
}

TEST_F(PlayerMovementTest, ClimbingStopsUnderACollider)
{
	this->placeFeet(Double3(DRY_CHASM.x + 0.21, 1.0, DRY_CHASM.z + 0.5));
	this->player.yaw = 270.0;
	this->player.updateCameraFrame();
	this->hold({ SDL_SCANCODE_W });
	bool climbed = false;
	for (int frame = 0; frame < 200; frame++)
	{
		this->tick();
		climbed |= this->player.movementMode == Player::MOVEMENT_MODE_CLIMBING;
		if (climbed && (this->player.movementMode == Player::MOVEMENT_MODE_WALKING))
		{
			break;
		}
	}

	ASSERT_TRUE(climbed);
	EXPECT_EQ(this->player.movementMode, Player::MOVEMENT_MODE_WALKING);
	const double feetY = this->player.getFeetPosition().y;
	EXPECT_GT(feetY, 0.99);
	EXPECT_LT(feetY, 1.0);
}
