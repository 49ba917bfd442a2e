#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/FakeOpenAL.h"
#include "kit/TestPatterns.h"

#include "Assets/ExeData.h"
#include "Audio/AudioManager.h"
#include "Math/Random.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/DovraWeatherUtils.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"

#include "debug/Debug.h"

namespace
{
	// An audio manager without a device: it refuses every sound but keeps each one-shot asked for until its update.
	struct SilentAudio
	{
		TestKit::FakeOpenAL openAL;
		AudioManager manager { TestKit::FakeOpenAL::getFunctions() };

		int count(const std::string &filename) const
		{
			int found = 0;
			for (int id = 0, seen = 0; seen < this->manager.getSoundInstanceCount(); id++)
			{
				const SoundInstance *instance = this->manager.tryGetSoundInstance(id);
				seen += (instance != nullptr) ? 1 : 0;
				found += ((instance != nullptr) && (instance->filename == filename)) ? 1 : 0;
			}

			return found;
		}
	};

	const ClockLibrary &getClocks()
	{
		static ClockLibrary library;
		static const bool loaded = library.initFromText("[Clocks]\nThunderstormStart = 20,0,0\nThunderstormEnd = 4,0,0\n", "Clocks.txt");
		EXPECT_TRUE(loaded);
		return library;
	}

	Clock makeClock(int hours, int minutes, int seconds, double fraction = 0.0)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		clock.currentSecond = fraction;
		return clock;
	}

	const ExeData &getExeData()
	{
		static ExeData exeData;
		exeData.weather.thunderstormFlashColors = { 200, 201, 202 };
		return exeData;
	}

	WeatherDefinition makeDefinition(WeatherType type, bool flagA = false, bool flagB = false)
	{
		WeatherDefinition def;
		switch (type)
		{
		case WeatherType::Clear:
			def.initClear();
			break;
		case WeatherType::Overcast:
			def.initOvercast(flagA);
			break;
		case WeatherType::Rain:
			def.initRain(flagA);
			break;
		case WeatherType::Snow:
			def.initSnow(flagA, flagB);
			break;
		}

		return def;
	}

	// Rain with a thunderstorm inside the storm window, from a known stream.
	WeatherInstance makeStorm(Random &random, const Clock &clock)
	{
		WeatherInstance instance;
		instance.init(makeDefinition(WeatherType::Rain, true), clock, getExeData(), getClocks(), random);
		return instance;
	}
} // namespace

TEST(WeatherDefinition, ClassicCodesAndTheirDraws)
{
	struct Case
	{
		int code;
		int day;
		WeatherType type;
		bool heavyFog;
		bool snowOvercast;
	};

	const Case cases[] = { { 0, 8, WeatherType::Clear, false, false },     { 1, 8, WeatherType::Overcast, true, false },
		                   { 1, 7, WeatherType::Overcast, false, false },  { 6, 24, WeatherType::Overcast, true, false },
		                   { 6, 16, WeatherType::Overcast, false, false }, { 3, 8, WeatherType::Snow, true, false },
		                   { 3, 0, WeatherType::Snow, false, false },      { 4, 9, WeatherType::Snow, true, true },
		                   { 7, 1, WeatherType::Snow, false, true },       { 2, 8, WeatherType::Rain, false, false },
		                   { 5, 8, WeatherType::Rain, false, false } };

	for (const Case &c : cases)
	{
		SCOPED_TRACE("code " + std::to_string(c.code) + " day " + std::to_string(c.day));
		for (const uint32_t seed : { 1u, 2u, 3u, 4u, 5u, 6u })
		{
			Random random(seed), reference(seed);
			WeatherDefinition def;
			def.initFromClassic(c.code, c.day, random);
			ASSERT_EQ(def.type, c.type);

			// Only rain draws, exactly once: the thunderstorm roll.
			if (c.type == WeatherType::Rain)
			{
				EXPECT_EQ(def.rain.thunderstorm, (reference.next() % 65536) < 24000);
			}

			EXPECT_EQ(random.getEngine().getState(), reference.getEngine().getState());
			if (c.type == WeatherType::Overcast)
			{
				EXPECT_EQ(def.overcast.heavyFog, c.heavyFog);
			}
			else if (c.type == WeatherType::Snow)
			{
				EXPECT_EQ(def.snow.heavyFog, c.heavyFog);
				EXPECT_EQ(def.snow.overcast, c.snowOvercast);
			}
		}
	}

	// Both outcomes of the roll occur over a few seeds.
	int storms = 0;
	for (uint32_t seed = 1; seed <= 40; seed++)
	{
		Random random(seed);
		WeatherDefinition def;
		def.initFromClassic(DovraWeatherType::Rain, 0, random);
		storms += def.rain.thunderstorm ? 1 : 0;
	}

	EXPECT_GT(storms, 0);
	EXPECT_LT(storms, 40);
}

TEST(WeatherDefinition, EqualityComparesOnlyTheFlagsOfTheType)
{
	WeatherDefinition overcastRain = makeDefinition(WeatherType::Rain);
	overcastRain.overcast.heavyFog = true; // Not a rain flag: ignored.
	EXPECT_TRUE(overcastRain == makeDefinition(WeatherType::Rain));
	EXPECT_FALSE(makeDefinition(WeatherType::Rain, true) == makeDefinition(WeatherType::Rain, false));
	EXPECT_TRUE(makeDefinition(WeatherType::Overcast, true) == makeDefinition(WeatherType::Overcast, true));
	EXPECT_FALSE(makeDefinition(WeatherType::Overcast, true) == makeDefinition(WeatherType::Overcast, false));
	EXPECT_FALSE(makeDefinition(WeatherType::Snow, true, false) == makeDefinition(WeatherType::Snow, false, false));
	EXPECT_FALSE(makeDefinition(WeatherType::Snow, false, true) == makeDefinition(WeatherType::Snow, false, false));
	EXPECT_TRUE(makeDefinition(WeatherType::Snow, true, true) == makeDefinition(WeatherType::Snow, true, true));
	EXPECT_TRUE(makeDefinition(WeatherType::Clear) == makeDefinition(WeatherType::Clear));
	EXPECT_FALSE(makeDefinition(WeatherType::Clear) == makeDefinition(WeatherType::Overcast));
}

TEST(WeatherDefinitionDeathTest, UnknownCodesAndTypesAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
	    {
		    Random random(1);
		    WeatherDefinition def;
		    def.initFromClassic(8, 0, random);
	    },
	    testing::ExitedWithCode(1), "Error: Not implemented: 8\n");
	EXPECT_EXIT(
	    {
		    WeatherDefinition def;
		    def.type = static_cast<WeatherType>(4);
		    static_cast<void>(def == def);
	    },
	    testing::ExitedWithCode(1), "Assertion failed: Unhandled return: 4\n");
}

TEST(DovraWeatherUtils, ThunderstormWindowSpansMidnight)
{
	struct Case
	{
		int h, m, s;
		double fraction;
		bool stormy;
	};

	const Case cases[] = { { 19, 59, 59, 0.999, false }, { 20, 0, 0, 0.0, true }, { 23, 59, 59, 0.5, true }, { 0, 0, 0, 0.0, true },
		                   { 3, 59, 59, 0.999, true },   { 4, 0, 0, 0.0, false }, { 12, 0, 0, 0.0, false } };

	for (const Case &c : cases)
	{
		EXPECT_EQ(DovraWeatherUtils::isDuringThunderstorm(makeClock(c.h, c.m, c.s, c.fraction), getClocks()), c.stormy)
		    << c.h << ":" << c.m << ":" << c.s;
	}
}

TEST(WeatherInstance, InitDrawsParticlesAndTheFirstBoltWaitInOrder)
{
	Random random(99), reference(99);
	WeatherInstance rain = makeStorm(random, makeClock(22, 0, 0));
	ASSERT_TRUE(rain.hasRain());
	EXPECT_FALSE(rain.hasSnow());
	EXPECT_FALSE(rain.hasHeavyFog());
	const WeatherInstance::Rain &drops = rain.getRain();
	ASSERT_EQ(drops.particles.getCount(), 60);
	for (const Double2 &particle : drops.particles)
	{
		const double x = reference.nextReal();
		const double y = reference.nextReal();
		EXPECT_EQ(particle, Double2(x, y));
	}

	const WeatherInstance::Thunderstorm *storm = rain.getThunderstorm();
	ASSERT_NE(storm, nullptr);
	reference.nextReal();
	EXPECT_EQ(storm->secondsUntilNextBolt, 1.935486066541369); // The 121st real of seed 99: 0.31709721330827 x 5 + 0.35.
	EXPECT_EQ(storm->secondsSinceLastBolt, std::numeric_limits<double>::infinity());
	EXPECT_FALSE(storm->getLightningBoltPercent().has_value());
	EXPECT_EQ(storm->boltAngle, 0.0);
	EXPECT_TRUE(storm->active);
	ASSERT_EQ(storm->flashColors.getCount(), 3);
	EXPECT_EQ(storm->flashColors[2], 202);

	// Snow: particles, then directions, with fog from the definition.
	WeatherInstance snow;
	snow.init(makeDefinition(WeatherType::Snow, true, true), makeClock(12, 0, 0), getExeData(), getClocks(), random);
	EXPECT_TRUE(snow.hasSnow());
	EXPECT_TRUE(snow.hasHeavyFog());
	EXPECT_EQ(snow.getThunderstorm(), nullptr);
	ASSERT_EQ(snow.getSnow().particles.getCount(), 100);
	for (const Double2 &particle : snow.getSnow().particles)
	{
		const double x = reference.nextReal();
		const double y = reference.nextReal();
		EXPECT_EQ(particle, Double2(x, y));
	}

	for (int i = 0; i < 100; i++)
	{
		EXPECT_EQ(snow.getSnow().directions[i], (reference.next() & 1) != 0);
		EXPECT_EQ(snow.getSnow().directionSeconds[i], 0.0);
	}

	// Re-initialising drops the storm along with the rain; nothing is drawn for clear or overcast skies.
	rain.init(makeDefinition(WeatherType::Overcast, true), makeClock(22, 0, 0), getExeData(), getClocks(), random);
	EXPECT_FALSE(rain.hasRain());
	EXPECT_TRUE(rain.hasHeavyFog());
	EXPECT_EQ(rain.getThunderstorm(), nullptr);
	rain.init(makeDefinition(WeatherType::Clear), makeClock(22, 0, 0), getExeData(), getClocks(), random);
	EXPECT_FALSE(rain.hasHeavyFog() || rain.hasRain() || rain.hasSnow());
	EXPECT_EQ(random.getEngine().getState(), reference.getEngine().getState());

	// Rain outside the storm window starts with an inactive storm.
	WeatherInstance quiet = makeStorm(random, makeClock(12, 0, 0));
	EXPECT_FALSE(quiet.getThunderstorm()->active);
}

TEST(WeatherInstance, RaindropsFallInThreeGroupsAndRespawnOnTheEdges)
{
	// Half a second of fall for the fast, medium and slow groups. Leftward: 0.5 x 1.6 / aspect x 0.9375, 0.78125 and
	// 0.625 (at aspect 1.6, 0.5 x 0.9375 = 0.46875); down: 0.5 x 3.0, 2.5 and 2.0 whatever the aspect. A drop comes
	// back on the top edge with the chance aspect / (1 + aspect).
	struct Case
	{
		double aspect;
		double left[3];
		double topChance;
	};

	const Case cases[] =
	{
		{ 0.5, { 1.5, 1.25, 1.0 }, 1.0 / 3.0 },
		{ 1.6, { 0.46875, 0.390625, 0.3125 }, 8.0 / 13.0 },
		{ 8.0, { 0.09375, 0.078125, 0.0625 }, 8.0 / 9.0 },
	};

	const double down[] = { 1.5, 1.25, 1.0 };
	for (const Case &c : cases)
	{
		const double aspect = c.aspect;
		SCOPED_TRACE("aspect " + std::to_string(aspect));
		Random random(7), reference(7);
		SilentAudio audio;
		WeatherInstance weather;
		weather.init(makeDefinition(WeatherType::Rain), makeClock(12, 0, 0), getExeData(), getClocks(), random);
		for (int i = 0; i < 120; i++)
		{
			reference.nextReal();
		}

		std::vector<Double2> before(weather.getRain().particles.begin(), weather.getRain().particles.end());
		const double dt = 0.5;
		weather.update(dt, makeClock(12, 0, 0), aspect, random, getClocks(), audio.manager);
		for (int i = 0; i < 60; i++)
		{
			const Double2 &after = weather.getRain().particles[i];
			EXPECT_DOUBLE_EQ(after.x, before[i].x - c.left[i / 20]);
			EXPECT_DOUBLE_EQ(after.y, before[i].y + down[i / 20]);
		}

		// Every drop is now below the view: each comes back on the top or the right edge without moving.
		weather.update(dt, makeClock(12, 0, 0), aspect, random, getClocks(), audio.manager);
		int topCount = 0;
		for (int i = 0; i < 60; i++)
		{
			const Double2 &particle = weather.getRain().particles[i];
			if (reference.nextReal() <= c.topChance)
			{
				EXPECT_EQ(particle, Double2(reference.nextReal(), 0.0));
				topCount++;
			}
			else
			{
				EXPECT_EQ(particle, Double2(1.0, reference.nextReal()));
			}
		}

		// Wide views bring drops back mostly from the top.
		if (aspect > 4.0)
		{
			EXPECT_GT(topCount, 45);
		}
		else if (aspect < 1.0)
		{
			EXPECT_LT(topCount, 30);
		}
	}
}

// The numbers are worked from the stream of seed 2024 by the rules of rain and storm: the 60 drops take the first
// 120 reals, the 121st (0.59398747135590) gives the first wait; every frame, drops that have left the view draw
// before the storm does.
TEST(WeatherInstance, BoltsComeOnTheStormsTimerWithThunder)
{
	Random random(2024);
	const Clock night = makeClock(23, 0, 0);
	WeatherInstance weather = makeStorm(random, night);
	const double untilNextBolt = 3.3199373567795063; // 0.59398747135590 x 5 + 0.35.
	ASSERT_EQ(weather.getThunderstorm()->secondsUntilNextBolt, untilNextBolt);

	SilentAudio audio;
	AudioManager &playSound = audio.manager;
	const auto thunderCount = [&audio]() { return audio.count("THUNDER.VOC"); };

	// Outside the window the timers stand still; the drops fall out of the view.
	const Clock noon = makeClock(12, 0, 0);
	weather.update(10.0, noon, 1.6, random, getClocks(), playSound);
	EXPECT_FALSE(weather.getThunderstorm()->active);
	EXPECT_EQ(weather.getThunderstorm()->secondsUntilNextBolt, untilNextBolt);
	EXPECT_EQ(audio.manager.getSoundInstanceCount(), 0);

	// Frames of 0.1 s: 33 of them leave 0.02 s of the wait, the 34th uses it up and starts the bolt.
	const double dt = 0.1;
	int frames = 0;
	while (thunderCount() == 0)
	{
		ASSERT_LT(frames, 100);
		TestKit::captureStderr([&]() { weather.update(dt, night, 1.6, random, getClocks(), playSound); });
		frames++;
		EXPECT_TRUE(weather.getThunderstorm()->active);
	}

	const WeatherInstance::Thunderstorm *storm = weather.getThunderstorm();
	EXPECT_EQ(frames, 34);
	EXPECT_EQ(audio.manager.getSoundInstanceCount(), 1);
	EXPECT_EQ(thunderCount(), 1);
	EXPECT_EQ(storm->secondsSinceLastBolt, 0.0);
	EXPECT_EQ(storm->secondsUntilNextBolt, 4.823614094621412); // 0.89472281892428 x 5 + 0.35.
	EXPECT_EQ(storm->boltAngle, 4.645660437637046); // 0.73937982257639 x 2 pi.
	EXPECT_EQ(random.getEngine().getState(), 1587806078u); // After 2250 draws.
	ASSERT_TRUE(storm->getLightningBoltPercent().has_value());
	EXPECT_EQ(*storm->getLightningBoltPercent(), 0.0);

	weather.update(dt, night, 1.6, random, getClocks(), playSound);
	EXPECT_NEAR(*storm->getLightningBoltPercent(), 0.5, 1e-12);
	weather.update(dt, night, 1.6, random, getClocks(), playSound);
	EXPECT_FALSE(storm->getLightningBoltPercent().has_value()); // 0.2 s: the bolt has ended.
	EXPECT_EQ(thunderCount(), 1);
}

TEST(WeatherInstance, SnowflakesFallDriftAndTurnOnTheirRolls)
{
	Random random(31), reference(31);
	SilentAudio audio;
	WeatherInstance weather;
	weather.init(makeDefinition(WeatherType::Snow), makeClock(12, 0, 0), getExeData(), getClocks(), random);
	std::vector<Double2> particles;
	std::vector<bool> directions;
	std::vector<double> seconds(100, 0.0);
	for (int i = 0; i < 100; i++)
	{
		const double x = reference.nextReal();
		const double y = reference.nextReal();
		particles.emplace_back(x, y);
	}

	for (int i = 0; i < 100; i++)
	{
		directions.push_back((reference.next() & 1) != 0);
	}

	// Frames of 0.03 s for 3 s: flakes cross the bottom and come back above the top.
	const double aspect = 2.0;
	const double dt = 0.03;
	int respawns = 0, turns = 0;
	for (int frame = 0; frame < 100; frame++)
	{
		weather.update(dt, makeClock(12, 0, 0), aspect, random, getClocks(), audio.manager);
		for (int i = 0; i < 100; i++)
		{
			Double2 &p = particles[i];
			if (p.y >= 1.0)
			{
				p.x = reference.nextReal();
				p.y = 1.0 - p.y;
				directions[i] = (reference.next() & 1) != 0;
				respawns++;
				continue;
			}

			seconds[i] += dt;
			if (seconds[i] >= 0.04)
			{
				seconds[i] = std::fmod(seconds[i], 0.04);
				if ((reference.next() % 65536) <= 14999)
				{
					directions[i] = !directions[i];
					turns++;
				}
			}

			const double speedY = (i < 20) ? 1.0 : ((i < 50) ? 0.75 : 0.5);
			p.x += (directions[i] ? 0.15625 : -0.15625) * (1.6 / aspect) * 0.5 * dt;
			p.y += speedY * dt;
		}
	}

	for (int i = 0; i < 100; i++)
	{
		EXPECT_EQ(weather.getSnow().particles[i], particles[i]) << i;
		EXPECT_EQ(weather.getSnow().directions[i], directions[i]) << i;
		EXPECT_EQ(weather.getSnow().directionSeconds[i], seconds[i]) << i;
	}

	EXPECT_GT(respawns, 100);
	EXPECT_GT(turns, 0);
}
