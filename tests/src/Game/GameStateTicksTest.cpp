#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/FakeMidiDevice.h"
#include "kit/GameRig.h"
#include "kit/GameTables.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicLibrary.h"
#include "Game/Game.h"
#include "Game/GameState.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/DovraLevelUpUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "Time/ClockLibrary.h"
#include "WorldMap/ProvinceLibrary.h"

// The per-frame game-state ticks on a game of the recording backend: the player's condition and level and the game
// clock. The game state under test reads the kit's game tables, whose texts are their own key names; the game's
// own game state stays unused. No map is active, so no chunk, encounter or chasm is around the player.
namespace
{
	constexpr double FRAME = 1.0 / 60.0;

	class GameStateTicksTest : public testing::Test
	{
	protected:
		TestKit::GameRig rig;
		const ExeData &exeData = TestKit::getGameExeData();
		GameState state { ProvinceLibrary::getInstance(), exeData, BinaryAssetLibrary::getInstance().getCityDataFile() };
		std::optional<CombatReactionsRecorder> reactions;

		void SetUp() override
		{
			TestKit::fillGameLibraries();
			ASSERT_TRUE(this->rig.init());
			const std::string sourceDir = GREYVAULT_SOURCE_DIR;
			ASSERT_TRUE(ClockLibrary::getInstance().init((sourceDir + "/data/Clocks.txt").c_str()));
			this->reactions.emplace(this->game().audioManager);

			Player &player = this->game().player;
			player.raceID = 0;
			player.classID = 0;
			player.level = 1;
			player.experience = 0;
			player.maxHealth = 50.0;
			player.currentHealth = 50.0;
			player.maxStamina = 100.7;
			player.currentStamina = 100.0;
			player.maxSpellPoints = 20.0;
			player.currentSpellPoints = 20.0;
			player.attributes.get(PrimaryAttributes::ENDURANCE).maxValue = 100;
			this->state.getClock().init(12, 0, 0);
		}

		Game &game() { return *this->rig.game; }

		// Ticks the player's condition, the log of it returned.
		std::string tickCondition(double dt)
		{
			return TestKit::captureStderr([&]() { this->state.tickPlayerCondition(dt, this->game(), *this->reactions); });
		}

		std::string tickClock(double dt)
		{
			return TestKit::captureStderr([&]() { this->state.tickGameClock(dt, this->game(), *this->reactions); });
		}

		uint32_t dovraStateAfter(uint32_t state, int steps)
		{
			DovraRandom random(state);
			for (int i = 0; i < steps; i++)
			{
				random.next();
			}

			return random.getState();
		}
	};
} // namespace

TEST_F(GameStateTicksTest, StaminaDrainsOnLandFasterInWaterAndNotWhileResting)
{
	Player &player = this->game().player;
	for (int i = 0; i < 60; i++)
	{
		this->tickCondition(FRAME);
	}

	EXPECT_NEAR(100.0 - player.currentStamina, 0.01455, 0.00001);
	EXPECT_EQ(player.currentHealth, 50.0); // Swimming without a chasm around costs nothing.

	player.groundState.isSwimming = true;
	const double factor = CharacterRaceLibrary::getInstance().getDefinition(0).swimmingStaminaMultiplier;
	double before = player.currentStamina;
	this->tickCondition(1.0);
	EXPECT_NEAR(before - player.currentStamina, (143.0 / 3840.0) * (1.0 + factor) * (100.0 / 256.0), 1e-12);
	EXPECT_EQ(player.currentHealth, 50.0);

	// Resting drains nothing; its healing tick restores.
	this->state.startRestingHours(3);
	player.currentStamina = 0.0;
	this->tickCondition(1.0);
	EXPECT_GT(player.currentStamina, 0.0);
	EXPECT_TRUE(this->reactions->staminaExhaustions.empty());
}

TEST_F(GameStateTicksTest, ExhaustionComesAtNoStaminaOrParalysedInWater)
{
	Player &player = this->game().player;
	player.currentStamina = 0.0001;
	this->tickCondition(1.0);
	EXPECT_EQ(player.currentStamina, 0.0);

	// At night outside, paralysed while swimming.
	this->state.getClock().init(20, 0, 0);
	player.currentStamina = 50.0;
	player.groundState.isSwimming = true;
	player.paralysisSeconds = 3.0;
	this->tickCondition(FRAME);

	const auto &calls = this->reactions->staminaExhaustions;
	ASSERT_EQ(calls.size(), 2u);
	EXPECT_FALSE(calls[0].isSwimming || calls[0].isInterior || calls[0].nightLightsActive || calls[0].isParalyzed);
	EXPECT_TRUE(calls[1].isSwimming && calls[1].nightLightsActive && calls[1].isParalyzed);
	EXPECT_FALSE(calls[1].isInterior);
}

TEST_F(GameStateTicksTest, TimersRunDownAndDrinkKillsAtOne)
{
	Player &player = this->game().player;
	player.diseaseID = 4;
	player.diseaseSeconds = 0.5;
	player.paralysisSeconds = 2.0;
	player.drunkenness = 0.5;
	this->tickCondition(1.0);
	EXPECT_EQ(player.diseaseID, -1);
	EXPECT_EQ(player.diseaseSeconds, 0.0);
	EXPECT_EQ(player.paralysisSeconds, 1.0);
	EXPECT_DOUBLE_EQ(player.drunkenness, 0.5 - 0.0035);

	player.drunkenness = 0.9999;
	EXPECT_EQ(this->tickCondition(0.0), "");
	EXPECT_EQ(this->reactions->deathCinematicCount, 0);

	player.drunkenness = 1.0;
	const std::string log = this->tickCondition(0.0);
	EXPECT_THAT(log, testing::HasSubstr("] Player died from being too drunk.\n"));
	EXPECT_EQ(this->reactions->deathCinematicCount, 1);
}

TEST_F(GameStateTicksTest, RestTicksHealOncePerCrossingAndEndWhenHealed)
{
	Player &player = this->game().player;
	player.currentHealth = 10.0;
	this->state.startRestingHours(8);
	this->state.setRestTickSeconds(0.01);
	this->tickCondition(0.016666);
	EXPECT_NEAR(this->state.getRestTickSeconds(), 0.16, 0.0001);
	const double healed = player.currentHealth;
	EXPECT_GT(healed, 10.0);

	this->tickCondition(0.016666);
	EXPECT_EQ(player.currentHealth, healed);
	EXPECT_TRUE(this->reactions->textPopUps.empty());

	// Resting until healed ends at the first tick with nothing left to heal.
	player.currentHealth = player.maxHealth;
	player.currentStamina = player.maxStamina;
	this->state.startRestingUntilHealed();
	this->tickCondition(FRAME);
	ASSERT_EQ(this->reactions->textPopUps.size(), 1u);
	EXPECT_FALSE(this->exeData.camping.doneRestingHealed.empty());
	EXPECT_EQ(this->reactions->textPopUps[0].text, this->exeData.camping.doneRestingHealed);
	EXPECT_EQ(this->reactions->textPopUps[0].fontName, "FONT_A.DAT");
	EXPECT_FALSE(this->state.isResting());
	EXPECT_EQ(this->state.getRestTickSeconds(), 0.0);
}

TEST_F(GameStateTicksTest, ExperienceRaisesLevelsAndTheCloseOpensTheLevelUpScreen)
{
	Player &player = this->game().player;
	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(player.classID);
	const std::optional<int64_t> threshold = DovraLevelUpUtils::getExperienceThreshold(2, charClassDef.initialExperienceCap);
	ASSERT_TRUE(threshold.has_value());
	player.experience = static_cast<int>(*threshold) - 1;
	this->state.tickPlayerLevel(this->game(), *this->reactions);
	EXPECT_EQ(player.level, 2);

	// The next two thresholds in one frame: two levels, rolled twice.
	player.experience = static_cast<int>(*DovraLevelUpUtils::getExperienceThreshold(3, charClassDef.initialExperienceCap));
	Random expectedRandom = this->game().random;
	const DovraLevelUpUtils::Gains gains = DovraLevelUpUtils::rollGains(2, charClassDef.healthDie, 100, expectedRandom);
	const std::string log = TestKit::captureStderr([&]() { this->state.tickPlayerLevel(this->game(), *this->reactions); });
	EXPECT_EQ(player.level, 4);
	EXPECT_THAT(log, testing::HasSubstr("FANFARE1.VOC"));
	EXPECT_THAT(log, testing::HasSubstr("] Player is now level 4 (+" + std::to_string(gains.attributePoints) + " attribute points, +" +
	                                    std::to_string(gains.healthGain) + " max health).\n"));

	auto &popUps = this->reactions->textPopUps;
	ASSERT_EQ(popUps.size(), 2u);
	EXPECT_EQ(popUps[1].text, this->exeData.status.readyToLevelUp);
	EXPECT_EQ(popUps[1].fontName, "DOVRAFNT.DAT");
	EXPECT_EQ(popUps[1].alignment, TextAlignment::MiddleCenter);
	ASSERT_TRUE(popUps[1].onClosed);
	EXPECT_EQ(this->game().charLevelUpState, nullptr);

	player.currentHealth = 30.4;
	TestKit::captureStderr([&]() { popUps[1].onClosed(); });
	EXPECT_EQ(player.maxHealth, 50.0 + gains.healthGain);
	EXPECT_EQ(player.currentHealth, std::round(30.4 + gains.healthGain));
	ASSERT_NE(this->game().charLevelUpState, nullptr);
	const CharacterLevelUpState &levelUpState = *this->game().charLevelUpState;
	EXPECT_EQ(levelUpState.bonusPoints, gains.attributePoints);
	EXPECT_EQ(levelUpState.maxHealth, 50 + gains.healthGain);
	EXPECT_EQ(levelUpState.maxStamina, 100);
	EXPECT_EQ(levelUpState.maxSpellPoints, 20);
	EXPECT_EQ(levelUpState.attributes.get(PrimaryAttributes::ENDURANCE).maxValue, 100);
	EXPECT_EQ(levelUpState.changedPoints, (std::array<int32_t, PrimaryAttributes::COUNT> {}));
	EXPECT_EQ(levelUpState.derivedAttributes, (std::array<int32_t, PrimaryAttributes::COUNT> {}));
	EXPECT_EQ(this->game().getNextContextName(), "LevelUp");
}

TEST_F(GameStateTicksTest, MidnightTurnsTheDateAndTheHourRerollsTheWeathers)
{
	Clock &clock = this->state.getClock();
	clock.init(23, 59, 59);
	clock.currentSecond = 0.95;
	this->state.getDate() = Date(390, 11, 29);
	const uint32_t dovraState = this->game().dovraRandom.getState();
	this->tickClock(0.01); // 0.13 game seconds.

	EXPECT_EQ(clock.hours, 0);
	EXPECT_EQ(clock.minutes, 0);
	EXPECT_EQ(clock.seconds, 0);
	EXPECT_NEAR(clock.currentSecond, 0.08, 1e-9);
	EXPECT_EQ(this->state.getDate().year, 391);
	EXPECT_EQ(this->state.getDate().month, 0);
	EXPECT_EQ(this->state.getDate().day, 0);
	EXPECT_EQ(this->game().dovraRandom.getState(), this->dovraStateAfter(dovraState, DovraLocationUtils::QUARTER_COUNT));

	// Within the hour: no roll, the fraction carries.
	this->tickClock(FRAME);
	EXPECT_EQ(this->game().dovraRandom.getState(), this->dovraStateAfter(dovraState, DovraLocationUtils::QUARTER_COUNT));
	EXPECT_NEAR(clock.currentSecond, 0.08 + (13.0 * FRAME), 1e-9);
	EXPECT_EQ(this->state.getDate().day, 0);
}

TEST_F(GameStateTicksTest, AnEightHourRestEndsWithTheWakeUpPopUp)
{
	this->state.startRestingHours(8);
	int frames = 0;
	while (this->reactions->textPopUps.empty() && (frames < 1000))
	{
		this->tickClock(FRAME);
		frames++;
		if (this->reactions->textPopUps.empty())
		{
			ASSERT_EQ(this->state.getRestHours(), 8 - (this->state.getClock().hours - 12)) << frames;
		}
	}

	// 28800 game seconds at 7800 a second: 3.69 s of frames.
	EXPECT_EQ(frames, 222);
	EXPECT_EQ(this->state.getClock().hours, 20);
	ASSERT_EQ(this->reactions->textPopUps.size(), 1u);
	EXPECT_FALSE(this->exeData.camping.doneRestingWakeUp.empty());
	EXPECT_EQ(this->reactions->textPopUps[0].text, this->exeData.camping.doneRestingWakeUp);
	EXPECT_EQ(this->reactions->textPopUps[0].fontName, "FONT_A.DAT");
	EXPECT_FALSE(this->state.isResting());

	// Resting until healed counts the hours instead.
	this->state.startRestingUntilHealed();
	for (int i = 0; i < 2; i++)
	{
		this->tickClock(0.5);
	}

	EXPECT_EQ(this->state.getRestHoursDone(), 2);
}

TEST_F(GameStateTicksTest, TheTavernRoomRunsOutAndNothingMovesWithoutTime)
{
	this->state.setTavernRoom(2, 20.0);
	this->tickClock(1.0);
	EXPECT_EQ(this->state.getTavernRoomType(), 2);
	EXPECT_EQ(this->state.getTavernRoomSecondsLeft(), 7.0);
	this->tickClock(1.0);
	EXPECT_EQ(this->state.getTavernRoomType(), -1);
	EXPECT_EQ(this->state.getTavernRoomSecondsLeft(), 0.0);

	// A zero step, and steps that are no number of seconds, change nothing.
	this->state.setTavernRoom(3, 50.0);
	this->state.startRestingHours(1);
	const double seconds = this->state.getClock().getTotalSeconds();
	const uint32_t dovraState = this->game().dovraRandom.getState();
	EXPECT_EQ(this->tickClock(0.0), "");
	for (const double dt : { std::nan(""), HUGE_VAL })
	{
		EXPECT_THAT(this->tickClock(dt), testing::HasSubstr("Error: The game clock can't advance by"));
	}

	EXPECT_EQ(this->state.getClock().getTotalSeconds(), seconds);
	EXPECT_EQ(this->game().dovraRandom.getState(), dovraState);
	EXPECT_EQ(this->state.getTavernRoomSecondsLeft(), 50.0);
	EXPECT_EQ(this->state.getRestHours(), 1);
	EXPECT_TRUE(this->reactions->textPopUps.empty());
}

TEST_F(GameStateTicksTest, MusicSwitchesOnlyWhenItsTimeIsCrossed)
{
	const std::string sourceDir = GREYVAULT_SOURCE_DIR;
	ASSERT_TRUE(MusicLibrary::getInstance().init((sourceDir + "/data/audio/MusicDefinitions.txt").c_str()));
	TestKit::TempDirectory audioData;
	audioData.writeFile("SingleInstanceSounds.txt", "");
	audioData.writeFile("VocRepair.txt", "");
	TestKit::captureStderr([&]()
	                       { this->game().audioManager.init(1.0, 1.0, 8, 0, false, audioData.file("none.cfg"), audioData.getPath()); });
	TestKit::FakeMidiDevice &midiDevice = TestKit::FakeMidiDevice::install();

	const auto findMusic = [](const std::string &filename) -> const MusicDefinition *
	{
		const MusicLibrary &library = MusicLibrary::getInstance();
		for (const MusicType type : { MusicType::Night, MusicType::Weather })
		{
			for (int i = 0; i < library.getMusicDefinitionCount(type); i++)
			{
				const MusicDefinition *def = library.getMusicDefinition(type, i);
				if (def->filename == filename)
				{
					return def;
				}
			}
		}

		return nullptr;
	};

	this->state.getClock().init(19, 44, 59);
	this->tickClock(FRAME);
	EXPECT_TRUE(midiDevice.openedFilenames.empty());
	this->tickClock(1.0);
	ASSERT_EQ(midiDevice.openedFilenames.size(), 1u);
	const MusicDefinition *night = findMusic(midiDevice.openedFilenames[0]);
	ASSERT_NE(night, nullptr);
	EXPECT_EQ(night->type, MusicType::Night);

	// In the water the morning passes quietly; out of it the weather's music starts.
	this->state.getClock().init(6, 14, 59);
	this->game().player.groundState.isSwimming = true;
	this->tickClock(1.0);
	EXPECT_EQ(midiDevice.openedFilenames.size(), 1u);
	this->game().player.groundState.isSwimming = false;
	this->state.getClock().init(6, 14, 59);
	this->tickClock(1.0);
	ASSERT_EQ(midiDevice.openedFilenames.size(), 2u);
	const MusicDefinition *day = findMusic(midiDevice.openedFilenames[1]);
	ASSERT_NE(day, nullptr);
	EXPECT_EQ(day->type, MusicType::Weather);
	EXPECT_TRUE(day->weatherDef == this->state.getWeatherDefinition());
	this->game().audioManager.stopMusic();
}

TEST_F(GameStateTicksTest, GuardsArmOnceAndNeverComeOutsideACity)
{
	GuardSpawnState &guardSpawnState = this->state.getGuardSpawnState();
	this->state.queueCityGuardEncounter(this->game(), true);
	EXPECT_EQ(guardSpawnState.remainingSeconds, 0.6);
	guardSpawnState.remainingSeconds = 0.25;
	this->state.queueCityGuardEncounter(this->game(), false);
	EXPECT_EQ(guardSpawnState.remainingSeconds, 0.25);

	// The routine armed first (violence, level 1: a roll below 90 calls them) finds no city: one step and nothing.
	this->game().dovraRandom.setState(1);
	while ((DovraRandom(this->game().dovraRandom.getState()).next() % 100) >= 90)
	{
		this->game().dovraRandom.next();
	}

	const uint32_t dovraState = this->game().dovraRandom.getState();
	const std::string log = TestKit::captureStderr([&]() { guardSpawnState.callback(); });
	EXPECT_THAT(log, testing::HasSubstr("Error: Guards were called outside a city; none come."));
	EXPECT_EQ(this->game().dovraRandom.getState(), this->dovraStateAfter(dovraState, 1));
	EXPECT_EQ(this->game().sceneManager.entityChunkManager.getEntityCount(), 0);
}
