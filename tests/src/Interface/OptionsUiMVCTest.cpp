#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AL/al.h"
#include "AL/alext.h"
#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsLayers.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/Game.h"
#include "Interface/OptionsUiMVC.h"
#include "Physics/BoxShapeSettings.h"
#include "kit/TestPatterns.h"

#include "ScreenTestUtils.h"

namespace
{
	using TestKit::captureStderr;
	using namespace OptionsUiModel;

	OptionGroup makeGroup(Game &game, Tab tab)
	{
		switch (tab)
		{
		case Tab::Graphics:
			return makeGraphicsOptionGroup(game);
		case Tab::Audio:
			return makeAudioOptionGroup(game);
		case Tab::Input:
			return makeInputOptionGroup(game);
		case Tab::Misc:
			return makeMiscOptionGroup(game);
		case Tab::Dev:
			return makeDevOptionGroup(game);
		}

		return {};
	}

	// One option as the screen offers it. Ints and doubles step by delta within [min, max]; bools ignore the
	// range. The texts are the line's value at min, at max and one step up from min.
	struct OptionCase
	{
		Tab tab;
		int index;
		const std::string *constant;
		const char *name;
		const char *section;
		const char *key;
		OptionType type;
		double min, max, delta;
		const char *shownAtMin, *shownAtMax, *shownAfterStepUp;
		bool hasDescription;
	};

	constexpr OptionType B = OptionType::Bool;
	constexpr OptionType I = OptionType::Int;
	constexpr OptionType D = OptionType::Double;

	const OptionCase OptionCases[] = {
		{ Tab::Graphics, 0, &WINDOW_MODE_NAME, "Window Mode", "Graphics", "WindowMode", I, 0, 2, 1, "Window", "Exclusive Fullscreen",
		  "Borderless Fullscreen", true },
		{ Tab::Graphics, 1, &GRAPHICS_API_NAME, "Graphics API", "Graphics", "GraphicsAPI", I, 0, 1, 1, "Vulkan", "Software", "Software",
		  true },
		{ Tab::Graphics, 2, &FPS_LIMIT_NAME, "FPS Limit", "Graphics", "TargetFPS", I, 15, 1000, 5, "15", "1000", "20", false },
		{ Tab::Graphics, 3, &RESOLUTION_SCALE_NAME, "Resolution Scale", "Graphics", "ResolutionScale", D, 0.1, 1.0, 0.05, "0.10", "1.00",
		  "0.15", true },
		{ Tab::Graphics, 4, &VERTICAL_FOV_NAME, "Vertical FOV", "Graphics", "VerticalFOV", D, 40, 120, 5, "40.0", "120.0", "45.0", true },
		{ Tab::Graphics, 5, &LETTERBOX_MODE_NAME, "Letterbox Mode", "Graphics", "LetterboxMode", I, 0, 2, 1, "16:10", "Stretch", "4:3",
		  true },
		{ Tab::Graphics, 6, &CURSOR_SCALE_NAME, "Cursor Scale", "Graphics", "CursorScale", D, 0.5, 15, 0.5, "0.5", "15.0", "1.0", false },
		{ Tab::Graphics, 7, &MODERN_INTERFACE_NAME, "Modern Interface", "Graphics", "ModernInterface", B, 0, 1, 1, "false", "true", "true",
		  true },
		{ Tab::Graphics, 8, &TALL_PIXEL_CORRECTION_NAME, "Tall Pixel Correction", "Graphics", "TallPixelCorrection", B, 0, 1, 1, "false",
		  "true", "true", true },
		{ Tab::Graphics, 9, &RENDER_THREADS_MODE_NAME, "Render Threads Mode", "Graphics", "RenderThreadsMode", I, 0, 5, 1, "Very Low",
		  "Max", "Low", true },
		{ Tab::Graphics, 10, &DITHERING_NAME, "Dithering", "Graphics", "DitheringMode", I, 0, 2, 1, "None", "Modern", "Classic", true },
		{ Tab::Audio, 0, &SOUND_CHANNELS_NAME, "Sound Channels", "Audio", "SoundChannels", I, 1, 256, 1, "1", "256", "2", true },
		{ Tab::Audio, 1, &SOUND_RESAMPLING_NAME, "Sound Resampling", "Audio", "SoundResampling", I, 0, 3, 1, "Default", "Best", "Fastest",
		  true },
		{ Tab::Audio, 2, &IS_3D_AUDIO_NAME, "Is 3D Audio", "Audio", "Is3DAudio", B, 0, 1, 1, "false", "true", "true", true },
		{ Tab::Input, 0, &HORIZONTAL_SENSITIVITY_NAME, "Horizontal Sensitivity", "Input", "HorizontalSensitivity", D, 0.5, 12, 0.5, "0.5",
		  "12.0", "1.0", false },
		{ Tab::Input, 1, &VERTICAL_SENSITIVITY_NAME, "Vertical Sensitivity", "Input", "VerticalSensitivity", D, 0.5, 12, 0.5, "0.5", "12.0",
		  "1.0", true },
		{ Tab::Input, 2, &INVERT_VERTICAL_AXIS_NAME, "Invert Vertical Axis", "Input", "InvertVerticalAxis", B, 0, 1, 1, "false", "true",
		  "true", false },
		{ Tab::Input, 3, &CAMERA_PITCH_LIMIT_NAME, "Camera Pitch Limit", "Input", "CameraPitchLimit", D, 0, 90, 5, "0.0", "90.0", "5.0",
		  true },
		{ Tab::Misc, 0, &SHOW_COMPASS_NAME, "Show Compass", "Misc", "ShowCompass", B, 0, 1, 1, "false", "true", "true", false },
		{ Tab::Misc, 1, &SHOW_INTRO_NAME, "Show Intro", "Misc", "ShowIntro", B, 0, 1, 1, "false", "true", "true", true },
		{ Tab::Misc, 2, &CHUNK_DISTANCE_NAME, "Chunk Distance", "Misc", "ChunkDistance", I, 1, 32, 1, "1", "32", "2", true },
		{ Tab::Misc, 3, &STAR_DENSITY_NAME, "Star Density", "Misc", "StarDensity", I, 0, 2, 1, "Classic", "High", "Moderate", true },
		{ Tab::Misc, 4, &PLAYER_HAS_LIGHT_NAME, "Player Has Light", "Misc", "PlayerHasLight", B, 0, 1, 1, "false", "true", "true", true },
		{ Tab::Dev, 0, &GHOST_MODE_NAME, "Ghost Mode", "Misc", "GhostMode", B, 0, 1, 1, "false", "true", "true", true },
		{ Tab::Dev, 1, &IMMUNE_TO_DAMAGE_NAME, "Immune To Damage", "Misc", "ImmuneToDamage", B, 0, 1, 1, "false", "true", "true", true },
		{ Tab::Dev, 2, &PROFILER_LEVEL_NAME, "Profiler Level", "Misc", "ProfilerLevel", I, 0, 3, 1, "0", "3", "1", true },
		{ Tab::Dev, 3, &ENABLE_VALIDATION_LAYERS_NAME, "Enable Validation Layers", "Misc", "EnableValidationLayers", B, 0, 1, 1, "false",
		  "true", "true", true }
	};

	// A started game whose option store the tests write directly.
	class OptionsUiModelTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		void store(const OptionCase &c, double value)
		{
			Options &options = this->game().options;
			switch (c.type)
			{
			case OptionType::Bool:
				options.setBool(c.section, c.key, value != 0.0);
				break;
			case OptionType::Int:
				options.setInt(c.section, c.key, static_cast<int>(value));
				break;
			default:
				options.setDouble(c.section, c.key, value);
				break;
			}
		}

		double getStored(const OptionCase &c)
		{
			const Options &options = this->game().options;
			switch (c.type)
			{
			case OptionType::Bool:
				return options.getBool(c.section, c.key) ? 1.0 : 0.0;
			case OptionType::Int:
				return options.getInt(c.section, c.key);
			default:
				return options.getDouble(c.section, c.key);
			}
		}

		// The option's line as the screen builds it after the store got the value; the group stays alive in the
		// given holder.
		Option &build(const OptionCase &c, double storedValue, OptionGroup &holder)
		{
			this->store(c, storedValue);
			holder = makeGroup(this->game(), c.tab);
			return *holder.at(c.index);
		}

		// A step through the option; the log of its setter.
		std::string step(Option &option, bool up)
		{
			return captureStderr([&]() { up ? option.tryIncrement() : option.tryDecrement(); });
		}
	};
} // namespace

// Every option: its place and constant, the value it starts from, its texts at both bounds and one step up,
// and its setter, which runs at a bound too (the store is changed behind the option's back to see it run).
TEST_F(OptionsUiModelTest, EveryOptionStartsFromTheStoreClampsAtItsBoundsAndStoresEveryStep)
{
	const int groupSizes[TAB_COUNT] = { 11, 3, 4, 5, 4 };
	for (int tab = 0; tab < TAB_COUNT; tab++)
	{
		EXPECT_EQ(static_cast<int>(makeGroup(this->game(), static_cast<Tab>(tab)).size()), groupSizes[tab]) << tab;
	}

	for (const OptionCase &c : OptionCases)
	{
		SCOPED_TRACE(c.name);
		OptionGroup holder;
		Option &atMax = this->build(c, c.max, holder);
		EXPECT_EQ(atMax.name, c.constant);
		EXPECT_EQ(*atMax.name, c.name);
		EXPECT_EQ(atMax.type, c.type);
		EXPECT_EQ(!atMax.description.empty(), c.hasDescription);
		EXPECT_EQ(getOptionDisplayText(atMax), std::string(c.name) + ": " + c.shownAtMax);

		// A bool's step always changes the store; the others' store is moved away from the bound first.
		const bool isBool = c.type == OptionType::Bool;
		this->store(c, isBool ? c.max : c.min);
		const std::string log = this->step(atMax, true);
		EXPECT_EQ(atMax.getDisplayedValue(), isBool ? c.shownAtMin : c.shownAtMax);
		EXPECT_DOUBLE_EQ(this->getStored(c), isBool ? c.min : c.max);
		EXPECT_EQ(log.find("must be"), std::string::npos) << log;

		Option &atMin = this->build(c, c.min, holder);
		EXPECT_EQ(atMin.getDisplayedValue(), c.shownAtMin);
		this->store(c, isBool ? c.min : c.max);
		this->step(atMin, false);
		EXPECT_EQ(atMin.getDisplayedValue(), isBool ? c.shownAtMax : c.shownAtMin);
		EXPECT_DOUBLE_EQ(this->getStored(c), isBool ? c.max : c.min);

		Option &stepped = this->build(c, c.min, holder);
		this->step(stepped, true);
		EXPECT_EQ(stepped.getDisplayedValue(), c.shownAfterStepUp);
		EXPECT_NEAR(this->getStored(c), isBool ? c.max : (c.min + c.delta), 1e-9);
	}
}

TEST_F(OptionsUiModelTest, ResolutionScaleShowsTwoDecimalsFromFullScaleDown)
{
	this->game().options.setGraphics_ResolutionScale(1.0);
	OptionGroup group = makeGraphicsOptionGroup(this->game());
	Option &scale = *group[3];
	EXPECT_EQ(getOptionDisplayText(scale), "Resolution Scale: 1.00");
	this->step(scale, false);
	EXPECT_EQ(getOptionDisplayText(scale), "Resolution Scale: 0.95");

	// The renderer is resized for the new scale: the scene view's internal size shrinks with it.
	const int *resize = this->booted.backend->lastResizeArgs;
	const Int2 windowDims = this->game().window.getPixelDimensions();
	EXPECT_EQ(resize[0], windowDims.x);
	EXPECT_EQ(resize[1], windowDims.y);
	const Int2 internalDims = Renderer::makeInternalRenderDimensions(Int2(resize[2], resize[3]), 0.95);
	EXPECT_EQ(Int2(resize[4], resize[5]), internalDims);
	EXPECT_LT(internalDims.y, resize[3]);
}

TEST_F(OptionsUiModelTest, GraphicsSettersApplyToWindowCursorAndPlayer)
{
	Game &game = this->game();
	game.options.setGraphics_ModernInterface(false);
	game.options.setGraphics_LetterboxMode(1);
	game.options.setGraphics_CursorScale(2.0);
	OptionGroup group = makeGraphicsOptionGroup(game);
	Player &player = game.player;
	player.yaw = 90.0;
	player.pitch = 30.0;
	player.updateCameraFrame();

	// Modern on leaves the view as it is and makes the scene fill the window.
	this->step(*group[7], true);
	EXPECT_TRUE(game.window.fullGameWindow);
	EXPECT_EQ(player.pitch, 30.0);
	EXPECT_EQ(this->booted.backend->lastResizeArgs[3], game.window.getPixelDimensions().y);

	// Off levels it.
	this->step(*group[7], false);
	EXPECT_FALSE(game.window.fullGameWindow);
	EXPECT_EQ(player.pitch, 0.0);
	EXPECT_NEAR(player.forward.y, 0.0, 1e-12);
	EXPECT_NEAR(player.forward.x, 1.0, 1e-12);
	EXPECT_LT(this->booted.backend->lastResizeArgs[3], game.window.getPixelDimensions().y);

	this->step(*group[5], true);
	EXPECT_EQ(game.window.letterboxMode, 2);

	// The cursor is rebuilt at the new scale.
	const Int2 cursorDims = game.renderer.tryGetUiTextureDims(game.defaultCursorTextureID).value();
	this->step(*group[6], true);
	const Int2 size = game.uiManager.getElementTransform(game.cursorImageElementID).size;
	EXPECT_EQ(size, Int2(static_cast<int>(cursorDims.x * 2.5), static_cast<int>(cursorDims.y * 2.5)));
}

TEST_F(OptionsUiModelTest, CameraPitchLimitLevelsTheViewAndAudioSettersReachTheManager)
{
	Game &game = this->game();
	game.player.pitch = -20.0;
	OptionGroup input = makeInputOptionGroup(game);
	this->step(*input[3], true);
	EXPECT_EQ(game.player.pitch, 0.0);

	game.options.setAudio_Is3DAudio(true);
	OptionGroup audio = makeAudioOptionGroup(game);
	this->step(*audio[2], true);
	EXPECT_FALSE(game.audioManager.is3DAudio());
	this->step(*audio[2], false);
	EXPECT_TRUE(game.audioManager.is3DAudio());
}

// Under the null device the manager has the resampler extension: each choice reaches every free source, as
// OpenAL itself reports it.
TEST_F(OptionsUiModelTest, SoundResamplingReachesEverySourceThroughOpenAL)
{
	Game &game = this->game();
	ASSERT_GE(game.audioManager.getResamplerIndex(), 0) << "the null device should offer the resampler extension";
	ASSERT_FALSE(game.audioManager.getFreeSources().empty());
	const int count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
	const int defaultIndex = alGetInteger(AL_DEFAULT_RESAMPLER_SOFT);
	ASSERT_GE(count, 2);
	const int expected[] = { defaultIndex, 0, std::min(defaultIndex + 1, count - 1), count - 1 };

	game.options.setAudio_SoundResampling(0);
	OptionGroup group = makeAudioOptionGroup(game);
	Option &resampling = *group[1];
	for (const int value : { 1, 2, 3, 2, 1, 0 })
	{
		this->step(resampling, value > game.options.getAudio_SoundResampling());
		ASSERT_EQ(game.options.getAudio_SoundResampling(), value);
		EXPECT_EQ(game.audioManager.getResamplerIndex(), expected[value]);
		for (const ALuint source : game.audioManager.getFreeSources())
		{
			ALint resampler = -1;
			alGetSourcei(source, AL_SOURCE_RESAMPLER_SOFT, &resampler);
			EXPECT_EQ(resampler, expected[value]) << value;
		}
	}
}

// A manager that never opened a device has no resampler extension: the choice is stored, nothing applied.
TEST(OptionsUiModelWithoutDevice, SoundResamplingIsOnlyStoredWithoutTheExtension)
{
	Game game;
	OptionGroup group;
	captureStderr(
	    [&]()
	    {
		    group = makeAudioOptionGroup(game);
		    group[1]->tryIncrement();
	    });
	EXPECT_EQ(game.options.getInt("Audio", "SoundResampling"), 1);
	EXPECT_EQ(game.audioManager.getResamplerIndex(), -1);
}

TEST_F(OptionsUiModelTest, SoundVolumeStepsByTenthsWithinZeroAndOne)
{
	Game &game = this->game();
	game.options.setAudio_SoundVolume(0.95);
	EXPECT_EQ(getVolumeDisplayText(raiseSoundVolume(game)), "100");
	EXPECT_EQ(raiseSoundVolume(game), 1.0);
	EXPECT_EQ(game.options.getAudio_SoundVolume(), 1.0);
	EXPECT_FLOAT_EQ(static_cast<float>(game.audioManager.getSoundVolume()), 1.0f);

	game.options.setAudio_SoundVolume(0.0);
	std::vector<std::string> shown;
	for (int i = 0; i < 3; i++)
	{
		shown.push_back(getVolumeDisplayText(raiseSoundVolume(game)));
	}

	for (int i = 0; i < 3; i++)
	{
		shown.push_back(getVolumeDisplayText(lowerSoundVolume(game)));
	}

	EXPECT_EQ(shown, (std::vector<std::string> { "10", "20", "30", "20", "10", "0" }));
	EXPECT_EQ(game.options.getAudio_SoundVolume(), 0.0);
	EXPECT_EQ(game.audioManager.getSoundVolume(), 0.0);

	game.options.setAudio_SoundVolume(0.05);
	EXPECT_EQ(lowerSoundVolume(game), 0.0);
	EXPECT_EQ(getVolumeDisplayText(0.005), "1"); // A half rounds away from zero.
}

TEST_F(OptionsUiModelTest, MusicVolumeWithoutAStreamChangesOnlyTheStoredAndManagerValues)
{
	Game &game = this->game();
	game.audioManager.stopMusic();
	game.options.setAudio_MusicVolume(0.5);
	EXPECT_NEAR(raiseMusicVolume(game), 0.6, 1e-12);
	EXPECT_NEAR(game.audioManager.getMusicVolume(), 0.6, 1e-6);
	EXPECT_NEAR(lowerMusicVolume(game), 0.5, 1e-12);
	EXPECT_NEAR(game.options.getAudio_MusicVolume(), 0.5, 1e-12);
	EXPECT_NEAR(game.audioManager.getMusicVolume(), 0.5, 1e-6);
	EXPECT_EQ(game.audioManager.tryGetMusicStream(), nullptr);
}

namespace
{
	// The game's player standing inside a static wall of the physics world the frame loop would make.
	class OptionsGhostModeTest : public OptionsUiModelTest
	{
	private:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	protected:
		Physics::BodyID wallID;

		void SetUp() override
		{
			OptionsUiModelTest::SetUp();
			Game &game = this->game();
			game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                        this->objectLayerPairFilter);
			PrimaryAttributes attributes;
			game.player.init("Ghost", true, 0, 0, 0, attributes, 30.0, 30.0, 0.0, 0, false, game.physicsSystem);

			const Physics::BoxShapeSettings wallShape(Physics::Vec3(0.5, 1.0, 0.5));
			Physics::BodyCreationSettings wallSettings(wallShape.Create().Get(), Physics::Vec3(0.4, 0.0, 0.0), Physics::Quat::sIdentity(),
			                                           Physics::MotionType::Static, PhysicsLayers::STATIC);
			this->wallID = game.physicsSystem.GetBodyInterface().CreateAndAddBody(wallSettings, Physics::Activation::DontActivate);
		}

		void TearDown() override
		{
			if (this->booted.game != nullptr)
			{
				this->game().player.freePhysics();
				this->game().physicsSystem.GetBodyInterface().DestroyBody(this->wallID);
			}
		}

		// What Bullet's contact test finds the player touching now.
		bool touchesWall()
		{
			Physics::Character &character = *this->game().player.physicsCharacter;
			character.PostSimulation(Player::GROUND_MAX_SEPARATION);
			return character.GetGroundBodyID() == this->wallID;
		}
	};
} // namespace

TEST_F(OptionsGhostModeTest, GhostModeTakesThePlayerOutOfContactAndStopsIt)
{
	Game &game = this->game();
	ASSERT_TRUE(this->touchesWall());
	game.options.setMisc_GhostMode(false);
	OptionGroup group = makeDevOptionGroup(game);
	const Physics::BodyID bodyID = game.player.physicsCharacter->GetBodyID();
	const Physics::BodyInterface &bodies = game.physicsSystem.GetBodyInterface();

	game.player.setPhysicsVelocity(Double3(1.0, 0.0, 2.0));
	this->step(*group[0], true);
	EXPECT_TRUE(game.options.getMisc_GhostMode());
	EXPECT_EQ(bodies.GetObjectLayer(bodyID), PhysicsLayers::GHOST);
	EXPECT_FALSE(this->touchesWall());
	EXPECT_EQ(game.player.getPhysicsVelocity(), Double3::Zero);
	EXPECT_EQ(game.player.physicsCharacterVirtual->GetLinearVelocity(), Double3::Zero);

	game.player.setPhysicsVelocity(Double3(0.0, -3.0, 0.0));
	this->step(*group[0], false);
	EXPECT_EQ(bodies.GetObjectLayer(bodyID), PhysicsLayers::MOVING);
	EXPECT_TRUE(this->touchesWall());
	EXPECT_EQ(game.player.getPhysicsVelocity(), Double3::Zero);
	EXPECT_EQ(game.player.physicsCharacterVirtual->GetLinearVelocity(), Double3::Zero);
}

// Before a game has a player body the choice is stored for the body that comes next.
TEST_F(OptionsUiModelTest, GhostModeWithoutABodyIsOnlyStored)
{
	Game &game = this->game();
	ASSERT_FALSE(game.player.isPhysicsInited());
	game.options.setMisc_GhostMode(false);
	OptionGroup group = makeDevOptionGroup(game);
	this->step(*group[0], true);
	EXPECT_TRUE(game.options.getMisc_GhostMode());
}
