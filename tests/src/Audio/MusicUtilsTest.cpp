#include <fstream>
#include <sstream>
#include <string>

#include "gtest/gtest.h"

#include "kit/TestPatterns.h"

#include "Audio/MusicLibrary.h"
#include "Audio/MusicUtils.h"
#include "Math/Random.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/WeatherDefinition.h"

namespace
{
	class MusicUtilsTest : public testing::Test
	{
	protected:
		ClockLibrary clocks;
		MusicLibrary music;

		void SetUp() override
		{
			std::ifstream stream(std::string(GREYVAULT_SOURCE_DIR) + "/data/Clocks.txt");
			std::stringstream text;
			text << stream.rdbuf();
			ASSERT_TRUE(this->clocks.initFromText(text.str(), "Clocks.txt"));
		}

		static Clock at(int hours, int minutes)
		{
			Clock clock;
			clock.init(hours, minutes, 0);
			return clock;
		}
	};
} // namespace

TEST_F(MusicUtilsTest, InteriorKindsShareTheirMusic)
{
	const std::pair<DovraInteriorType, InteriorMusicType> cases[] = {
		{ DovraInteriorType::WildDen, InteriorMusicType::Dungeon },       { DovraInteriorType::Dungeon, InteriorMusicType::Dungeon },
		{ DovraInteriorType::Equipment, InteriorMusicType::Equipment },   { DovraInteriorType::House, InteriorMusicType::House },
		{ DovraInteriorType::MagesGuild, InteriorMusicType::MagesGuild }, { DovraInteriorType::Mansion, InteriorMusicType::House },
		{ DovraInteriorType::Palace, InteriorMusicType::Palace },         { DovraInteriorType::Tavern, InteriorMusicType::Tavern },
		{ DovraInteriorType::Temple, InteriorMusicType::Temple },         { DovraInteriorType::WildKeep, InteriorMusicType::Dungeon },
	};

	for (const auto &[interiorType, musicType] : cases)
	{
		EXPECT_EQ(musicType, MusicUtils::getInteriorMusicType(interiorType)) << static_cast<int>(interiorType);
	}

	EXPECT_DEATH(MusicUtils::getInteriorMusicType(static_cast<DovraInteriorType>(10)), "Assertion failed: Unhandled return: 10\n");
}

TEST_F(MusicUtilsTest, ExteriorMusicFollowsTheNightAndTheWeather)
{
	ASSERT_TRUE(this->music.initFromText("[Weather]\nA=SUN.XMI,Clear\nB=FOG.XMI,Overcast,True\nC=GREY.XMI,Overcast,False\n"
	                                     "D=SNOW.XMI,Snow,True,False\n",
	                                     "Music.txt"));

	WeatherDefinition overcast;
	overcast.initOvercast(false);
	WeatherDefinition snow;
	snow.initSnow(true, false);
	WeatherDefinition rain;
	rain.initRain(false);

	Random random(11);
	EXPECT_EQ("GREY.XMI", MusicUtils::getExteriorMusicDefinition(overcast, at(12, 0), random, this->music, this->clocks)->filename);
	EXPECT_EQ("SNOW.XMI", MusicUtils::getExteriorMusicDefinition(snow, at(19, 44), random, this->music, this->clocks)->filename);
	EXPECT_EQ(nullptr, MusicUtils::getExteriorMusicDefinition(rain, at(6, 15), random, this->music, this->clocks));

	// At night only night entries count, and there are none.
	EXPECT_EQ(nullptr, MusicUtils::getExteriorMusicDefinition(overcast, at(19, 45), random, this->music, this->clocks));
	EXPECT_EQ(nullptr, MusicUtils::getExteriorMusicDefinition(overcast, at(6, 14), random, this->music, this->clocks));

	MusicLibrary withNight;
	ASSERT_TRUE(withNight.initFromText("[Night]\nA=NIGHT.XMI\n[Weather]\nB=GREY.XMI,Overcast,False\n", "Music.txt"));
	EXPECT_EQ("NIGHT.XMI", MusicUtils::getExteriorMusicDefinition(overcast, at(23, 0), random, withNight, this->clocks)->filename);
}

TEST_F(MusicUtilsTest, DungeonAndGoodDreamPicksFilterTheirLists)
{
	ASSERT_TRUE(this->music.initFromText("[Interior]\nA=TAV.XMI,Tavern\nB=DUN.XMI,Dungeon\nC=TEM.XMI,Temple\n"
	                                     "[Cinematic]\nD=BAD.XMI,DreamBad\nE=GOOD.XMI,DreamGood\n",
	                                     "Music.txt"));
	for (const uint32_t seed : { 1u, 2u, 3u, 4u })
	{
		Random random(seed);
		EXPECT_EQ("DUN.XMI", MusicUtils::getRandomDungeonMusicDefinition(random, this->music)->filename);
		EXPECT_EQ("GOOD.XMI", MusicUtils::getMainQuestCinematicGoodMusicDefinition(random, this->music)->filename);
	}

	MusicLibrary empty;
	Random random(1);
	EXPECT_EQ(nullptr, MusicUtils::getRandomDungeonMusicDefinition(random, empty));
	EXPECT_EQ(nullptr, MusicUtils::getMainQuestCinematicGoodMusicDefinition(random, empty));
}
