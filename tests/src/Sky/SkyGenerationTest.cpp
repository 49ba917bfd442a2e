#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "SkyTestUtils.h"

#include "Math/Constants.h"
#include "Math/DovraRandom.h"
#include "Sky/SkyDefinition.h"
#include "Sky/SkyGeneration.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyInfoDefinition.h"
#include "Sky/SkyUtils.h"

#include "debug/Debug.h"

using SkyTest::SkyFiles;

namespace
{
	struct GeneratedSky
	{
		SkyDefinition skyDef;
		SkyInfoDefinition skyInfoDef;
	};

	SkyGenerationExteriorInfo makeInfo(uint32_t skySeed, uint32_t climate, int weather, int day, int starCount)
	{
		SkyGenerationExteriorInfo info;
		info.init(climate, static_cast<WeatherType>(weather), false, day, starCount, 0, skySeed, false);
		return info;
	}

	void generate(SkyFiles &files, const SkyGenerationExteriorInfo &info, GeneratedSky *outSky)
	{
		SkyGeneration::generateExteriorSky(info, files.exeData, files.textureManager, &outSky->skyDef, &outSky->skyInfoDef);
	}

	std::string generateText(SkyFiles &files, const SkyGenerationExteriorInfo &info)
	{
		GeneratedSky sky;
		generate(files, info, &sky);
		return SkyUtils::toText(sky.skyDef, sky.skyInfoDef);
	}

	int countPositions(const std::vector<SkyDefinition::StarPlacementDef> &defs)
	{
		int count = 0;
		for (const auto &def : defs)
		{
			count += static_cast<int>(def.positions.size());
		}

		return count;
	}
} // namespace

// Seed 0x1234: first draw 49191 (state 0x1234 * 7143469 = 3223794468), so 2 + 3 = 5 land objects. The
// names and draw remainders below were worked out by hand from the generator's steps.
TEST(SkyGeneration, HandCheckedTemperateClearSky)
{
	SkyFiles files;
	GeneratedSky sky;
	generate(files, makeInfo(0x1234, 0, 0, 5, 0), &sky);
	const SkyInfoDefinition &info = sky.skyInfoDef;
	EXPECT_FALSE(info.hasInteriorFog());

	// Horizontal angles from the draw remainders d (mod 512) 411, 12, 73, 262 and 328:
	// 2 pi (1 - d / 512) - pi / 2 = pi (3/2 - d / 256), so -0.10546875 pi for the first.
	const std::vector<std::string> landNames = { "LAND01.IMG", "LAND04.IMG", "LAND09.IMG", "LAND10.IMG", "LAND05.IMG" };
	const double landAngles[] = { -0.3313398501832985, 4.565126824747668, 3.816544200259475, 1.4971652489763856, 0.6872233929727671 };
	ASSERT_EQ(info.getLandCount(), 5);
	const auto &lands = sky.skyDef.getLandPlacementDefs();
	ASSERT_EQ(lands.size(), 5u);
	for (int i = 0; i < 5; i++)
	{
		const SkyLandDefinition &def = info.getLand(i);
		ASSERT_EQ(def.textureAssets.getCount(), 1);
		EXPECT_EQ(def.textureAssets[0], TextureAsset(landNames[i]));
		EXPECT_EQ(def.shadingType, SkyLandShadingType::Ambient);
		EXPECT_EQ(lands[i].id, i);
		ASSERT_EQ(lands[i].positions.size(), 1u);
		EXPECT_DOUBLE_EQ(lands[i].positions[0], landAngles[i]);
	}

	// Seven clouds; CLOUD01 and CLOUD02 are drawn twice and share their definitions.
	const std::vector<std::string> airNames = { "CLOUD01.IMG", "CLOUD13.IMG", "CLOUD02.IMG", "CLOUD17.IMG", "CLOUD11.IMG" };
	ASSERT_EQ(info.getAirCount(), 5);
	for (int i = 0; i < 5; i++)
	{
		EXPECT_EQ(info.getAir(i).textureAsset, TextureAsset(airNames[i]));
	}

	// Horizontal angles like the land's; vertical ones from the remainders t (mod 64): (t / 64) pi/6 - pi/18 = pi (t / 384 - 1/18).
	struct Cloud
	{
		int id;
		double angleX, angleY;
	};

	const std::vector<std::vector<Cloud>> groups =
	{
		{ { 0, 3.227495577711389, 0.17726000215567408 }, { 0, 3.8042723539563905, 0.1527163095495038 } }, // 121, 43 and 74, 40.
		{ { 1, 3.644738352016283, -0.11726430911836902 } }, // 87, 7.
		{ { 2, 3.3133985018329852, -0.08453938564347534 }, { 2, 2.36846633649543, -0.08453938564347534 } }, // 114, 11 and 191, 11.
		{ { 3, 2.994330497952771, -0.1090830782496456 } }, // 140, 8.
		{ { 4, 4.3074180523828804, 0.3408846195301424 } }, // 33, 63.
	};

	const auto &airs = sky.skyDef.getAirPlacementDefs();
	ASSERT_EQ(airs.size(), groups.size());
	for (size_t i = 0; i < groups.size(); i++)
	{
		ASSERT_EQ(airs[i].positions.size(), groups[i].size());
		for (size_t j = 0; j < groups[i].size(); j++)
		{
			EXPECT_EQ(airs[i].id, groups[i][j].id);
			EXPECT_DOUBLE_EQ(airs[i].positions[j].angleX, groups[i][j].angleX);
			EXPECT_DOUBLE_EQ(airs[i].positions[j].angleY, groups[i][j].angleY);
		}
	}

	// Moons on days 5 and 5 + 14, one image per phase; the sun; no stars at a star count of 0.
	ASSERT_EQ(info.getMoonCount(), 2);
	EXPECT_EQ(info.getMoon(0).textureAssets.getCount(), 32);
	EXPECT_EQ(info.getMoon(1).textureAssets[31], TextureAsset("MOONB.CFA", 31));
	const auto &moons = sky.skyDef.getMoonPlacementDefs();
	ASSERT_EQ(moons.size(), 2u);
	EXPECT_EQ(moons[0].positions[0].imageIndex, 5);
	EXPECT_DOUBLE_EQ(moons[0].positions[0].orbitPercent, 5.0 / 32.0);
	EXPECT_DOUBLE_EQ(moons[0].positions[0].bonusLatitude, 15.0);
	EXPECT_EQ(moons[1].positions[0].imageIndex, 19);
	EXPECT_DOUBLE_EQ(moons[1].positions[0].bonusLatitude, 30.0);
	EXPECT_EQ(info.getStarCount(), 0);
	ASSERT_EQ(info.getSunCount(), 1);
	EXPECT_EQ(info.getSun(0).textureAsset, TextureAsset("SUN.IMG"));
	ASSERT_EQ(sky.skyDef.getSunPlacementDefs().size(), 1u);
	EXPECT_DOUBLE_EQ(sky.skyDef.getSunPlacementDefs()[0].positions[0], 0.13);
	EXPECT_EQ(info.getLightningCount(), 0);
}

// The text form (what the developer tool prints) of the hand-checked sky: angles worked out from the draw
// remainders above (2 pi (1 - 411 / 512) - pi / 2 and so on).
TEST(SkyGeneration, HandCheckedSkyAsText)
{
	SkyFiles files;
	const std::string text = generateText(files, makeInfo(0x1234, 0, 0, 5, 40));
	const char *lines[] = { "interior fog: no\nland definitions: 5\n  0 ambient LAND01.IMG\n  1 ambient LAND04.IMG\n",
		                    "air definitions: 5\n  0 CLOUD01.IMG\n",
		                    "moon definitions: 2\n  0 MOONA.CFA#0..MOONA.CFA#31\n  1 MOONB.CFA#0..MOONB.CFA#31\nlightning definitions: 0\n",
		                    "land 0 angle -0.331340\nland 1 angle ",
		                    "air 0 angles 3.227496 0.177260\nair 0 angles ",
		                    "moon 0 orbit 0.156250 latitude 15.000000 image 5\nmoon 1 orbit 0.593750 latitude 30.000000 image 19\nstar ",
		                    "sun 0 latitude 0.130000\n" };

	for (const char *line : lines)
	{
		EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
	}

	EXPECT_EQ(text.substr(text.size() - 25), "\nsun 0 latitude 0.130000\n");
}

TEST(SkyGeneration, SameRequestGivesTheSameSkyAndTheStarFieldIgnoresTheSeed)
{
	SkyFiles files;
	for (uint32_t climate = 0; climate < 3; climate++)
	{
		SkyGenerationExteriorInfo info = makeInfo(0xCAFEF00D, climate, 0, 12, 40);
		info.provinceHasAnimatedLand = true;
		info.localPoint = (100u << 16) | 90u;
		const std::string first = generateText(files, info);
		EXPECT_EQ(first, generateText(files, info)) << "climate " << climate;

		// Another seed gives other land and clouds but the same stars.
		GeneratedSky a, b;
		generate(files, info, &a);
		info.skySeed = 77;
		generate(files, info, &b);
		EXPECT_NE(first, SkyUtils::toText(b.skyDef, b.skyInfoDef));
		const auto &starsA = a.skyDef.getStarPlacementDefs();
		const auto &starsB = b.skyDef.getStarPlacementDefs();
		ASSERT_EQ(starsA.size(), starsB.size());
		for (size_t i = 0; i < starsA.size(); i++)
		{
			EXPECT_EQ(starsA[i].id, starsB[i].id);
			ASSERT_EQ(starsA[i].positions.size(), starsB[i].positions.size());
			for (size_t j = 0; j < starsA[i].positions.size(); j++)
			{
				EXPECT_EQ(starsA[i].positions[j], starsB[i].positions[j]);
			}
		}
	}
}

TEST(SkyGeneration, DesertAndMountainNumberTheirOwnFiles)
{
	SkyFiles files;
	GeneratedSky desert, mountain;
	generate(files, makeInfo(99, 1, 1, 0, 0), &desert);
	generate(files, makeInfo(99, 2, 1, 0, 0), &mountain);
	for (int i = 0; i < desert.skyInfoDef.getLandCount(); i++)
	{
		const std::string &name = desert.skyInfoDef.getLand(i).textureAssets[0].filename;
		ASSERT_EQ(name.size(), 11u) << name;
		EXPECT_EQ(name.substr(0, 6), "DESERT");
		EXPECT_TRUE((name[6] >= '1') && (name[6] <= '4')) << name;
	}

	for (int i = 0; i < mountain.skyInfoDef.getLandCount(); i++)
	{
		const std::string &name = mountain.skyInfoDef.getLand(i).textureAssets[0].filename;
		const int number = std::stoi(name.substr(6, 2));
		EXPECT_EQ(name.substr(0, 6), "HEIGHT");
		EXPECT_TRUE((number >= 1) && (number <= 11)) << name;
	}
}

// A distant land or cloud name from the executable too short for its number leaves that object out with an error
// line, rather than ending the program; its draws are still made, so the objects after it stand where they would.
TEST(SkyGeneration, NameTooShortForItsNumberLeavesTheObjectOut)
{
	SkyFiles files;
	GeneratedSky full, shortDesert;
	generate(files, makeInfo(99, 1, 0, 0, 0), &full);
	files.exeData.locations.distantMountainFilenames[1] = "desrt";
	const std::string log = SkyTest::captureStderr([&]() { generate(files, makeInfo(99, 1, 0, 0, 0), &shortDesert); });

	ASSERT_GT(full.skyDef.getLandPlacementDefs().size(), 0u);
	EXPECT_EQ(shortDesert.skyInfoDef.getLandCount(), 0);
	EXPECT_TRUE(shortDesert.skyDef.getLandPlacementDefs().empty());
	EXPECT_NE(log.find("Error: Sky object file name \"desrt\" is too short for a number at 6; the object is left out."), std::string::npos)
	    << log;

	// The clouds after the land are the full sky's.
	ASSERT_EQ(shortDesert.skyDef.getAirPlacementDefs().size(), full.skyDef.getAirPlacementDefs().size());
	for (size_t i = 0; i < full.skyDef.getAirPlacementDefs().size(); i++)
	{
		const auto &positions = shortDesert.skyDef.getAirPlacementDefs()[i].positions;
		const auto &fullPositions = full.skyDef.getAirPlacementDefs()[i].positions;
		ASSERT_EQ(positions.size(), fullPositions.size());
		for (size_t j = 0; j < positions.size(); j++)
		{
			EXPECT_EQ(positions[j].angleX, fullPositions[j].angleX);
			EXPECT_EQ(positions[j].angleY, fullPositions[j].angleY);
		}
	}

	DovraRandom random(10), fullRandom(10);
	SkyDefinition def;
	SkyInfoDefinition info;
	SkyGeneration::DefinitionCache airCache, fullAirCache;
	SkyTest::captureStderr([&]()
	{
		SkyGeneration::tryGenerateDovraStaticObject("cld", 4, 10, 2, random, files.textureManager, &def, &info, nullptr, &airCache);
	});
	SkyGeneration::tryGenerateDovraStaticObject("cloud00.img", 4, 10, 2, fullRandom, files.textureManager, &def, &info, nullptr,
	                                            &fullAirCache);
	EXPECT_EQ(info.getAirCount(), 1);
	EXPECT_EQ(random.getState(), fullRandom.getState());
}

// Weather decides what follows the land: clear adds clouds, moons, stars and sun; rain only lightning
// when stormy; overcast and snow nothing.
TEST(SkyGeneration, WeatherDecidesTheObjectsAfterTheLand)
{
	struct Case
	{
		int weather;
		bool thunderstorm;
		int airs, moons, stars, suns, lightnings;
	};

	const Case cases[] = { { 0, false, 7, 2, 1, 1, 0 }, { 1, false, 0, 0, 0, 0, 0 }, { 2, false, 0, 0, 0, 0, 0 },
		                   { 2, true, 0, 0, 0, 0, 6 },  { 3, false, 0, 0, 0, 0, 0 }, { 3, true, 0, 0, 0, 0, 0 } };

	SkyFiles files;
	for (const Case &c : cases)
	{
		SkyGenerationExteriorInfo info = makeInfo(4242, 0, c.weather, 3, 40);
		info.thunderstorm = c.thunderstorm;
		GeneratedSky sky;
		generate(files, info, &sky);
		const SkyDefinition &def = sky.skyDef;
		int airCount = 0;
		for (const auto &group : def.getAirPlacementDefs())
		{
			airCount += static_cast<int>(group.positions.size());
		}

		SCOPED_TRACE("weather " + std::to_string(c.weather) + (c.thunderstorm ? " storm" : ""));
		EXPECT_GE(sky.skyInfoDef.getLandCount(), 2);
		EXPECT_EQ(airCount, c.airs);
		EXPECT_EQ(sky.skyInfoDef.getMoonCount(), c.moons);
		EXPECT_EQ(countPositions(def.getStarPlacementDefs()) > 0 ? 1 : 0, c.stars);
		EXPECT_EQ(sky.skyInfoDef.getSunCount(), c.suns);
		EXPECT_EQ(sky.skyInfoDef.getLightningCount(), c.lightnings);

		// The storm's bolts are the six files in order, with no placements.
		for (int i = 0; i < sky.skyInfoDef.getLightningCount(); i++)
		{
			const SkyLightningDefinition &bolt = sky.skyInfoDef.getLightning(i);
			EXPECT_EQ(bolt.textureAssets.getCount(), i + 2);
			EXPECT_EQ(bolt.textureAssets[0].filename, "LGLIT0" + std::to_string(i + 1) + ".CFA");
			EXPECT_DOUBLE_EQ(bolt.animSeconds, 0.2);
		}
	}
}

TEST(SkyGeneration, AnimatedLandFileAndDirectionFollowTheLocalPoint)
{
	// The angle is atan2(y - 52, 132 - x).
	struct Case
	{
		uint32_t x, y;
		int frames; // Tells which of the three files was taken.
		double angle;
	};

	const Case cases[] = {
		{ 150, 60, 2, 2.723368324010564 },   // Distance 18 + 8 / 4 = 20; atan2(8, -18).
		{ 52, 52, 3, 0.0 },                  // Exactly 80; atan2(0, 80).
		{ 100, 152, 3, 1.2610933822524404 }, // 100 + 32 / 4 = 108; atan2(100, 32).
		{ 300, 10, 4, -2.896613990462929 }   // 168 + 42 / 4 = 178; atan2(-42, -168).
	};

	SkyFiles files;
	for (const Case &c : cases)
	{
		SkyGenerationExteriorInfo info = makeInfo(5, 0, 1, 0, 0);
		info.provinceHasAnimatedLand = true;
		info.localPoint = (c.x << 16) | c.y;
		GeneratedSky sky;
		generate(files, info, &sky);
		const int id = sky.skyInfoDef.getLandCount() - 1;
		const SkyLandDefinition &land = sky.skyInfoDef.getLand(id);
		EXPECT_EQ(land.shadingType, SkyLandShadingType::Bright);
		EXPECT_EQ(land.textureAssets.getCount(), c.frames);
		const auto &placements = sky.skyDef.getLandPlacementDefs();
		ASSERT_EQ(placements.back().id, id);
		ASSERT_EQ(placements.back().positions.size(), 1u);
		EXPECT_DOUBLE_EQ(placements.back().positions[0], c.angle);
	}
}

TEST(SkyGeneration, StarFieldClustersAndLargeStars)
{
	SkyFiles files;
	GeneratedSky sky;
	generate(files, makeInfo(1, 0, 0, 0, 40), &sky);
	const SkyInfoDefinition &info = sky.skyInfoDef;
	const auto &stars = sky.skyDef.getStarPlacementDefs();
	ASSERT_FALSE(stars.empty());

	// Sorted by type: clusters (small colours) come first, so every small definition precedes every large.
	bool seenLarge = false;
	std::set<std::string> largeNames;
	for (const auto &group : stars)
	{
		const SkyStarDefinition &def = info.getStar(group.id);
		if (def.type == SkyStarType::Small)
		{
			EXPECT_FALSE(seenLarge);
			EXPECT_GE(def.paletteIndex, 64);
			EXPECT_LE(def.paletteIndex, 73);
		}
		else
		{
			seenLarge = true;
			const std::string &name = def.textureAsset.filename;
			ASSERT_EQ(name.size(), 9u) << name;
			EXPECT_EQ(name.substr(0, 4), "STAR");
			EXPECT_TRUE((name[4] >= '1') && (name[4] <= '8')) << name;
			// Types 5, 6 and 7 (files 6 to 8) may each be a single star only.
			if (name[4] >= '6')
			{
				EXPECT_EQ(group.positions.size(), 1u) << name;
			}

			EXPECT_TRUE(largeNames.insert(name).second) << "one definition per file: " << name;
		}

		for (const Double3 &direction : group.positions)
		{
			EXPECT_NEAR(direction.length(), 1.0, 1e-9);
		}
	}

	EXPECT_TRUE(seenLarge);
	EXPECT_GT(countPositions(stars), 40); // Clusters hold 2 to 5 stars each.

	// The same colours are never defined twice.
	std::set<int> colours;
	for (int i = 0; i < info.getStarCount(); i++)
	{
		if (info.getStar(i).type == SkyStarType::Small)
		{
			EXPECT_TRUE(colours.insert(info.getStar(i).paletteIndex).second);
		}
	}
}

// Days before the first still give a valid moon phase, and the negative day lowers the generator's state
// before the clouds.
TEST(SkyGeneration, NegativeDayKeepsMoonPhasesInRange)
{
	SkyFiles files;
	GeneratedSky sky;
	generate(files, makeInfo(0x1234, 0, 0, -1, 0), &sky);
	const auto &moons = sky.skyDef.getMoonPlacementDefs();
	ASSERT_EQ(moons.size(), 2u);
	EXPECT_EQ(moons[0].positions[0].imageIndex, 31);
	EXPECT_DOUBLE_EQ(moons[0].positions[0].orbitPercent, 31.0 / 32.0);
	EXPECT_EQ(moons[1].positions[0].imageIndex, 13);

	// Replays the clouds from the state that five land objects leave, lowered by one.
	DovraRandom random(0x1234);
	for (int i = 0; i < 11; i++)
	{
		random.next();
	}

	random.setState(random.getState() - 1);
	SkyDefinition expectedDef;
	SkyInfoDefinition expectedInfo;
	SkyGeneration::DefinitionCache airCache;
	for (int i = 0; i < 7; i++)
	{
		SkyGeneration::tryGenerateDovraStaticObject("cloud00.img", 5, 17, 2, random, files.textureManager, &expectedDef, &expectedInfo,
		                                            nullptr, &airCache);
	}

	const auto &airs = sky.skyDef.getAirPlacementDefs();
	ASSERT_EQ(airs.size(), expectedDef.getAirPlacementDefs().size());
	for (size_t i = 0; i < airs.size(); i++)
	{
		ASSERT_EQ(airs[i].positions.size(), expectedDef.getAirPlacementDefs()[i].positions.size());
		EXPECT_EQ(airs[i].positions[0].angleX, expectedDef.getAirPlacementDefs()[i].positions[0].angleX);
	}
}

TEST(SkyUtils, StarCountFromDensity)
{
	EXPECT_EQ(SkyUtils::getStarCountFromDensity(0), 40);
	EXPECT_EQ(SkyUtils::getStarCountFromDensity(1), 1000);
	EXPECT_EQ(SkyUtils::getStarCountFromDensity(2), 3000);
}

TEST(SkyUtils, SkyObjectAnglesAreDefinedEverywhere)
{
	struct Case
	{
		Double3 direction;
		double yaw, pitch;
	};

	const double h = std::sqrt(0.5);
	const Case cases[] = {
		{ Double3(-1.0, 0.0, 0.0), Constants::PI, 0.0 }, // atan2(0, 1) = 0.
		{ Double3(1.0, 0.0, 0.0), Constants::TWO_PI, 0.0 },
		{ Double3(0.0, 0.0, -1.0), Constants::PI * 1.5, 0.0 },
		{ Double3(0.0, 0.0, 1.0), Constants::PI * 2.5, 0.0 },
		{ Double3(-h, h, 0.0), Constants::PI, Constants::PI / 4.0 },
		{ Double3(-h, -h, 0.0), Constants::PI, -Constants::PI / 4.0 },
		{ Double3(0.0, 1.0, 0.0), Constants::PI, Constants::HALF_PI },   // Zenith.
		{ Double3(0.0, -1.0, 0.0), Constants::PI, -Constants::HALF_PI }, // Nadir.
		{ Double3(0.0, 0.0, 0.0), Constants::PI, 0.0 },                  // An idle bolt.
		{ Double3(1.0 + 1e-15, 0.0, 0.0), Constants::TWO_PI, 0.0 }       // A hair over unit length.
	};

	for (const Case &c : cases)
	{
		double yaw = -1.0, pitch = -1.0;
		SkyUtils::getSkyObjectAngles(c.direction, &yaw, &pitch);
		EXPECT_NEAR(yaw, c.yaw, 1e-12) << c.direction.x << ", " << c.direction.y << ", " << c.direction.z;
		EXPECT_NEAR(pitch, c.pitch, 1e-7) << c.direction.x << ", " << c.direction.y << ", " << c.direction.z;
	}
}

TEST(SkyGenerationDeathTest, BadRequestsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(SkyUtils::getStarCountFromDensity(3), testing::ExitedWithCode(1), "Assertion failed: Unhandled return: 3\n");
	EXPECT_EXIT(
	    {
		    SkyFiles files;
		    GeneratedSky sky;
		    generate(files, makeInfo(1, 3, 0, 0, 0), &sky);
	    },
	    testing::ExitedWithCode(1), "Assertion failed: Invalid climate type \"3\"\\.\n");

	const auto staticObject = [](const std::string &name, int maxDigits, bool land, bool air)
	{
		SkyFiles files;
		DovraRandom random(10);
		SkyDefinition def;
		SkyInfoDefinition info;
		SkyGeneration::DefinitionCache landCache, airCache;
		SkyGeneration::tryGenerateDovraStaticObject(name, 4, 10, maxDigits, random, files.textureManager, &def, &info,
		                                            land ? &landCache : nullptr, air ? &airCache : nullptr);
	};

	EXPECT_EXIT(staticObject("land00.img", 2, true, true), testing::ExitedWithCode(1),
	            SkyTest::assertionPattern("(landCache != nullptr) != (airCache != nullptr)"));
	EXPECT_EXIT(staticObject("land00.img", 2, false, false), testing::ExitedWithCode(1),
	            SkyTest::assertionPattern("(landCache != nullptr) != (airCache != nullptr)"));
	// Seed 10 draws 1090 (1090 % 10 = 0), which stands for 10: two digits where one is allowed.
	EXPECT_EXIT(staticObject("land00.img", 1, true, false), testing::ExitedWithCode(1),
	            "Assertion failed: " + SkyTest::escapeRegex("digits.size() <= maxDigits"));

	EXPECT_EXIT(
	    {
		    SkyFiles files;
		    files.exeData.locations.starFilename = "star.img";
		    GeneratedSky sky;
		    generate(files, makeInfo(1, 0, 0, 0, 40), &sky);
	    },
	    testing::ExitedWithCode(1), SkyTest::assertionPattern("index != std::string::npos"));
}
