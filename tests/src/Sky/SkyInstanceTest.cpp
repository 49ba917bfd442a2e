#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "SkyTestUtils.h"

#include "kit/FakeOpenAL.h"
#include "kit/TestPatterns.h"

#include "Audio/AudioManager.h"
#include "Math/Constants.h"
#include "Math/Random.h"
#include "Rendering/RenderCamera.h"
#include "Sky/DovraSkyUtils.h"
#include "Sky/SkyDefinition.h"
#include "Sky/SkyGeneration.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Sky/SkyInfoDefinition.h"
#include "Sky/SkyInstance.h"
#include "Sky/SkyUtils.h"
#include "Sky/SkyVisibilityManager.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"

#include "debug/Debug.h"

using SkyTest::SkyFiles;

namespace
{
	// Land, air, moon, sun, stars and two bolts, with one land object whose file is missing.
	struct HandSky
	{
		SkyDefinition skyDef;
		SkyInfoDefinition skyInfoDef;

		explicit HandSky(SkyFiles &files)
		{
			files.folder.writeFile("STAR3.IMG", SkyTest::makeImage(2, 2));
			SkyInfoDefinition &info = this->skyInfoDef;

			Buffer<TextureAsset> land(1);
			land[0] = TextureAsset("LAND01.IMG");
			SkyLandDefinition landDef;
			landDef.init(std::move(land), SkyLandShadingType::Ambient);
			this->skyDef.addLand(info.addLand(std::move(landDef)), 0.0);
			this->skyDef.addLand(0, Constants::HALF_PI);

			SkyLandDefinition animatedDef;
			animatedDef.init(TextureUtilsForTests::assets("FIRE2.CFA", 3), SkyLandShadingType::Bright);
			this->skyDef.addLand(info.addLand(std::move(animatedDef)), Constants::PI);

			Buffer<TextureAsset> missing(1);
			missing[0] = TextureAsset("MISSING.IMG");
			SkyLandDefinition missingDef;
			missingDef.init(std::move(missing), SkyLandShadingType::Ambient);
			this->skyDef.addLand(info.addLand(std::move(missingDef)), 1.0);

			SkyAirDefinition airDef;
			airDef.init(TextureAsset("CLOUD01.IMG"));
			this->skyDef.addAir(info.addAir(std::move(airDef)), Constants::PI, Constants::PI / 6.0);

			SkyMoonDefinition moonDef;
			moonDef.init(TextureUtilsForTests::assets("MOONA.CFA", 32));
			this->skyDef.addMoon(info.addMoon(std::move(moonDef)), { 0.25, 15.0, 7 });

			SkySunDefinition sunDef;
			sunDef.init(TextureAsset("SUN.IMG"));
			this->skyDef.addSun(info.addSun(std::move(sunDef)), 0.13);

			SkyStarDefinition small64, small65, large;
			small64.initSmall(64);
			small65.initSmall(65);
			large.initLarge(TextureAsset("STAR3.IMG"));
			const int small64ID = info.addStar(std::move(small64));
			this->skyDef.addStar(small64ID, Double3(0.0, 1.0, 0.0));
			this->skyDef.addStar(info.addStar(std::move(small65)), Double3(1.0, 0.0, 0.0));
			this->skyDef.addStar(small64ID, Double3(0.0, 0.0, 1.0));
			this->skyDef.addStar(info.addStar(std::move(large)), Double3(0.0, -1.0, 0.0));

			for (int i = 1; i <= 2; i++)
			{
				SkyLightningDefinition bolt;
				bolt.init(TextureUtilsForTests::assets("LGLIT0" + std::to_string(i) + ".CFA", i + 1), 0.2);
				info.addLightning(std::move(bolt));
			}
		}

		struct TextureUtilsForTests
		{
			static Buffer<TextureAsset> assets(const std::string &name, int count)
			{
				Buffer<TextureAsset> result(count);
				for (int i = 0; i < count; i++)
				{
					result[i] = TextureAsset(name, i);
				}

				return result;
			}
		};
	};

	const ClockLibrary &getClocks()
	{
		static ClockLibrary library;
		static const bool loaded = library.initFromText("[Clocks]\nThunderstormStart = 20,0,0\nThunderstormEnd = 4,0,0\n", "Clocks.txt");
		EXPECT_TRUE(loaded);
		return library;
	}

	Clock makeClock(int hours, int minutes, int seconds)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		return clock;
	}

	void expectNear(const Double3 &actual, const Double3 &expected)
	{
		EXPECT_NEAR(actual.x, expected.x, 1e-12);
		EXPECT_NEAR(actual.y, expected.y, 1e-12);
		EXPECT_NEAR(actual.z, expected.z, 1e-12);
	}

	RenderCamera makeCamera(const Double3 &forward)
	{
		RenderCamera camera;
		camera.forward = forward;
		return camera;
	}

	// The hand-made sky built for day 3 (the moon shows), a clear weather and a generator for its updates.
	class SkyInstanceTest : public testing::Test
	{
	protected:
		SkyFiles files;
		HandSky hand;
		SkyInstance sky;
		std::string initLog;
		WeatherInstance clear;
		Random random;

		SkyInstanceTest()
			: hand(files), random(1)
		{
			this->initLog = SkyTest::captureStderr([this]()
			{
				this->sky.init(this->hand.skyDef, this->hand.skyInfoDef, 3, this->files.textureManager);
			});
		}
	};

	using SkyVisibilityManagerTest = SkyInstanceTest;
} // namespace

TEST_F(SkyInstanceTest, InitBuildsEachKindInItsRangeAndSharesEntries)
{
	EXPECT_NE(this->initLog.find("Error: Couldn't load first texture metadata \"MISSING.IMG\" for sky object.\n"), std::string::npos)
		<< this->initLog;

	EXPECT_EQ(sky.getLandStart(), 0);
	EXPECT_EQ(sky.getLandEnd(), 3);
	EXPECT_EQ(sky.getAirStart(), 3);
	EXPECT_EQ(sky.getAirEnd(), 4);
	EXPECT_EQ(sky.getMoonStart(), 4);
	EXPECT_EQ(sky.getMoonEnd(), 5);
	EXPECT_EQ(sky.getSunStart(), 5);
	EXPECT_EQ(sky.getSunEnd(), 6);
	EXPECT_EQ(sky.getStarStart(), 6);
	EXPECT_EQ(sky.getStarEnd(), 10);
	EXPECT_EQ(sky.getLightningStart(), 10);
	EXPECT_EQ(sky.getLightningEnd(), 12);
	ASSERT_EQ(sky.getObjectCount(), 12);

	// The two placements of one land image share its entry; sizes are pixels / 160.
	const SkyObjectInstance &land0 = sky.getObject(0);
	const SkyObjectInstance &land1 = sky.getObject(1);
	EXPECT_EQ(land0.textureAssetEntryID, land1.textureAssetEntryID);
	EXPECT_EQ(land0.width, 2.0);
	EXPECT_EQ(land0.height, 0.5);
	EXPECT_FALSE(land0.emissive);
	EXPECT_EQ(land0.animIndex, -1);
	expectNear(land0.baseDirection, Double3(0.0, 0.0, -1.0));
	expectNear(land1.baseDirection, Double3(-1.0, 0.0, 0.0));
	EXPECT_EQ(land1.transformedDirection, land1.baseDirection);

	// Bright animated land: 3 images at 18 per second.
	const SkyObjectInstance &fire = sky.getObject(2);
	EXPECT_TRUE(fire.emissive);
	ASSERT_EQ(fire.animIndex, 0);
	EXPECT_DOUBLE_EQ(sky.getAnimation(0).targetSeconds, 3.0 / 18.0);
	EXPECT_EQ(sky.getAnimation(0).objectIndex, 2);
	EXPECT_EQ(sky.getTextureAssetEntry(fire.textureAssetEntryID).textureAssets.getCount(), 3);

	// The cloud at angles (pi, pi/6): (-sin pi, sin pi/6, -cos pi) = (0, 0.5, 1), over its length sqrt(1.25).
	const SkyObjectInstance &cloud = sky.getObject(3);
	expectNear(cloud.baseDirection, Double3(0.0, 0.4472135954999579, 0.8944271909999159));
	EXPECT_EQ(cloud.transformedDirection, cloud.baseDirection);
	EXPECT_FALSE(cloud.emissive);

	// The moon shows the phase image of its placement. Its latitude is 15 x pi/8 and its orbit a quarter turn:
	// (sin 15pi/8, -cos 15pi/8 x cos pi/2, -cos 15pi/8 x sin pi/2) = (-sin pi/8, 0, -cos pi/8).
	const SkyObjectInstance &moon = sky.getObject(4);
	expectNear(moon.baseDirection, Double3(-0.3826834323650898, 0.0, -0.9238795325112867));
	const Buffer<TextureAsset> &moonAssets = sky.getTextureAssetEntry(moon.textureAssetEntryID).textureAssets;
	ASSERT_EQ(moonAssets.getCount(), 1);
	EXPECT_EQ(moonAssets[0], TextureAsset("MOONA.CFA", 7));
	EXPECT_EQ(moon.width, 0.05);
	EXPECT_TRUE(moon.emissive);
	EXPECT_EQ(moon.transformedDirection, Double3(0.0, 0.0, 0.0));

	// The sun's latitude 0.13 x pi/8 = 0.0510508806 gives (sin, -cos, 0) of it.
	const SkyObjectInstance &sun = sky.getObject(5);
	expectNear(sun.baseDirection, Double3(0.05102870877395161, -0.9986971867792875, 0.0));

	// Small stars of one colour share a palette entry; the large one is an image.
	EXPECT_EQ(sky.getPaletteIndexEntryCount(), 2);
	EXPECT_EQ(sky.getObject(6).textureType, SkyObjectTextureType::PaletteIndex);
	EXPECT_EQ(sky.getObject(6).paletteIndexEntryID, sky.getObject(7).paletteIndexEntryID);
	EXPECT_EQ(sky.getPaletteIndexEntry(sky.getObject(6).paletteIndexEntryID).paletteIndex, 64);
	EXPECT_EQ(sky.getPaletteIndexEntry(sky.getObject(8).paletteIndexEntryID).paletteIndex, 65);
	EXPECT_EQ(sky.getObject(6).width, 0.00625);
	EXPECT_TRUE(sky.getObject(8).emissive);
	EXPECT_EQ(sky.getObject(9).textureType, SkyObjectTextureType::TextureAsset);

	// Bolts: animated over their own length, indices recorded in order.
	ASSERT_EQ(sky.getLightningAnimIndices().getCount(), 2);
	EXPECT_EQ(sky.getLightningAnimIndices()[0], 1);
	EXPECT_EQ(sky.getLightningAnimIndices()[1], 2);
	EXPECT_EQ(sky.getAnimation(2).targetSeconds, 0.2);
	EXPECT_EQ(sky.getObject(11).baseDirection, Double3(0.0, 0.0, 0.0));

	// Entries: land, fire, cloud, moon image, sun, large star, two bolts.
	EXPECT_EQ(sky.getTextureAssetEntryCount(), 8);

	// Days before the first have no moons; clearing empties everything.
	SkyInstance noMoons;
	SkyTest::captureStderr([&]() { noMoons.init(hand.skyDef, hand.skyInfoDef, -1, files.textureManager); });
	EXPECT_EQ(noMoons.getMoonStart(), noMoons.getMoonEnd());
	EXPECT_EQ(noMoons.getObjectCount(), 11);
	noMoons.clear();
	EXPECT_EQ(noMoons.getObjectCount(), 0);
	EXPECT_EQ(noMoons.getLandStart(), -1);
	EXPECT_EQ(noMoons.getLightningEnd(), -1);
	EXPECT_EQ(noMoons.getLightningAnimIndices().getCount(), 0);
}

TEST(SkyInstance, InteriorSkyHasNoObjectsAndNothingIsVisible)
{
	SkyFiles files;
	SkyDefinition skyDef;
	SkyInfoDefinition skyInfoDef;
	skyInfoDef.setInteriorFog(true);
	SkyInstance sky;
	sky.init(skyDef, skyInfoDef, 10, files.textureManager);
	EXPECT_EQ(sky.getObjectCount(), 0);
	EXPECT_EQ(sky.getLandStart(), sky.getLightningEnd());

	// A storm outside does not reach a sky without bolts.
	ExeData exeData;
	WeatherDefinition stormDef;
	stormDef.initRain(true);
	Random random(5);
	WeatherInstance weather;
	weather.init(stormDef, makeClock(22, 0, 0), exeData, getClocks(), random);
	TestKit::FakeOpenAL openAL;
	AudioManager audio(TestKit::FakeOpenAL::getFunctions());
	for (int frame = 0; frame < 200; frame++)
	{
		TestKit::captureStderr([&]() { weather.update(0.05, makeClock(22, 0, 0), 1.6, random, getClocks(), audio); });
		sky.update(0.05, 0.5, makeClock(22, 0, 0), weather, random);
		EXPECT_FALSE(sky.isLightningBoltVisible());
	}

	SkyVisibilityManager visibility;
	visibility.update(makeCamera(Double3(0.0, 0.0, -1.0)), sky);
	EXPECT_EQ(visibility.getVisibleCount(), 0);
}

TEST_F(SkyInstanceTest, MoonsSunAndStarsTurnWithTimeAndLatitude)
{
	// The sun is below the horizon at midnight and above it at noon, on the equator.
	sky.update(0.0, 0.0, makeClock(0, 0, 0), clear, random);
	EXPECT_LT(sky.getObject(5).transformedDirection.y, -0.9);
	sky.update(0.0, 0.0, makeClock(12, 0, 0), clear, random);
	EXPECT_GT(sky.getObject(5).transformedDirection.y, 0.9);

	// At 6:00 (a quarter turn): the star straight up turns to -z on the equator; the star along +x tilts by
	// the latitude, 1 giving pi/8: (-cos pi/8, sin pi/8, 0).
	sky.update(0.0, 0.0, makeClock(6, 0, 0), clear, random);
	expectNear(sky.getObject(6).transformedDirection, Double3(0.0, 0.0, -1.0));
	sky.update(0.0, 1.0, makeClock(6, 0, 0), clear, random);
	expectNear(sky.getObject(8).transformedDirection, Double3(-0.9238795325112867, 0.3826834323650898, 0.0));

	// Land and clouds never turn.
	EXPECT_EQ(sky.getObject(0).transformedDirection, sky.getObject(0).baseDirection);
	EXPECT_EQ(sky.getObject(3).transformedDirection, sky.getObject(3).baseDirection);
}

// The fire's three images loop in 3/18 s: 0.1 s is 60 % of it, 0.2 s wraps to 0.2 - 1/6 = 1/30.
TEST_F(SkyInstanceTest, AnimationsLoopButIdleBoltsStandStill)
{
	sky.update(0.1, 0.0, makeClock(12, 0, 0), clear, random);
	EXPECT_DOUBLE_EQ(sky.getAnimation(0).currentSeconds, 0.1);
	EXPECT_DOUBLE_EQ(sky.getAnimation(0).percentDone, 0.6);
	sky.update(0.1, 0.0, makeClock(12, 0, 0), clear, random);
	EXPECT_DOUBLE_EQ(sky.getAnimation(0).currentSeconds, 1.0 / 30.0);
	EXPECT_EQ(sky.getAnimation(1).currentSeconds, 0.0);
	EXPECT_EQ(sky.getAnimation(2).currentSeconds, 0.0);
	EXPECT_FALSE(sky.isLightningBoltVisible());
}

// The storm of seed 77 in frames of 0.05 s, worked by the rules of rain and storm: bolts start on the 77th, 136th
// and 145th frame with the angles 5.0585115315, 1.6732696531 and 4.5598670209; a bolt turns to (-sin c, 0, -cos c).
TEST_F(SkyInstanceTest, OneBoltAtATimeFollowsTheStorm)
{
	struct Bolt
	{
		int frame;
		Double3 direction;
	};

	const Bolt expectedBolts[] =
	{
		{ 77, Double3(0.9406952166861327, 0.0, -0.3392528692639605) },
		{ 136, Double3(-0.9947542015243797, 0.0, 0.10229407876115729) },
		{ 145, Double3(0.988391056988626, 0.0, 0.15193129521236481) },
	};

	// The bolt's animation is set from the storm's bolt time, then advances by the frame: 0.05 s on its first frame,
	// then 0.1 and 0.15; on the fourth 0.15 + 0.05 reaches the 0.2 s length and wraps to 0.
	const double boltSeconds[] = { 0.05, 0.1, 0.15, 0.0 };

	WeatherDefinition stormDef;
	stormDef.initRain(true);
	Random weatherRandom(77), skyRandom(123), reference(123);
	const Clock night = makeClock(23, 0, 0);
	WeatherInstance weather;
	weather.init(stormDef, night, files.exeData, getClocks(), weatherRandom);
	TestKit::FakeOpenAL openAL;
	AudioManager playSound(TestKit::FakeOpenAL::getFunctions()); // Without a device: each thunder stays an instance until its update.

	int bolts = 0;
	int visibleFrames = 0;
	int boltFrame = 0;
	const double dt = 0.05;
	for (int frame = 1; (frame <= 2000) && (bolts < 3); frame++)
	{
		TestKit::captureStderr([&]() { weather.update(dt, night, 1.6, weatherRandom, getClocks(), playSound); });
		sky.update(dt, 0.0, night, weather, skyRandom);
		ASSERT_EQ(sky.isLightningBoltVisible(), weather.getThunderstorm()->getLightningBoltPercent().has_value());
		if (!sky.isLightningBoltVisible())
		{
			boltFrame = 0;
			continue;
		}

		visibleFrames++;
		const int boltIndex = sky.getCurrentLightningBoltObjectIndex();
		if (boltFrame == 0)
		{
			// A new bolt: picked at random among the two, turned towards the storm's angle.
			EXPECT_EQ(frame, expectedBolts[bolts].frame);
			EXPECT_EQ(boltIndex, 10 + (reference.next() % 2));
			expectNear(sky.getObject(boltIndex).transformedDirection, expectedBolts[bolts].direction);
			bolts++;
		}

		ASSERT_LT(boltFrame, 4);
		const SkyObjectAnimationInstance &anim = sky.getAnimation(sky.getObject(boltIndex).animIndex);
		EXPECT_NEAR(anim.currentSeconds, boltSeconds[boltFrame], 1e-12) << "frame " << frame;
		boltFrame++;
	}

	EXPECT_EQ(bolts, 3);
	EXPECT_EQ(playSound.getSoundInstanceCount(), 3);
	EXPECT_EQ(visibleFrames, 9); // Four frames (0.2 s) for each of the first two bolts, the first of the third.

	// Outside the storm's hours no bolt shows.
	for (int frame = 0; frame < 200; frame++)
	{
		weather.update(dt, makeClock(12, 0, 0), 1.6, weatherRandom, getClocks(), playSound);
		sky.update(dt, 0.0, makeClock(12, 0, 0), weather, skyRandom);
		EXPECT_FALSE(sky.isLightningBoltVisible());
	}
}

TEST_F(SkyVisibilityManagerTest, CelestialObjectsBehindTheCameraAreCulled)
{
	// At 6:00 on the equator the stars at +y, +z, +x and -y point to -z, -y, -x and +z.
	sky.update(0.0, 0.0, makeClock(6, 0, 0), clear, random);
	SkyVisibilityManager visibility;
	visibility.update(makeCamera(Double3(0.0, 0.0, -1.0)), sky);
	for (const int index : { 0, 1, 2, 3, 10, 11 })
	{
		EXPECT_TRUE(visibility.isVisible(index)) << index;
	}

	EXPECT_TRUE(visibility.isVisible(6));
	EXPECT_TRUE(visibility.isVisible(7)); // Perpendicular: dot 0 is within the margin.
	EXPECT_TRUE(visibility.isVisible(8));
	EXPECT_FALSE(visibility.isVisible(9));

	// Turning around hides the first and shows the last.
	visibility.update(makeCamera(Double3(0.0, 0.0, 1.0)), sky);
	EXPECT_FALSE(visibility.isVisible(6));
	EXPECT_TRUE(visibility.isVisible(9));
	EXPECT_TRUE(visibility.isVisible(0));
	EXPECT_FALSE(visibility.isVisible(12));
}

TEST(SkyInstanceDeathTest, BrokenDefinitionsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
	    {
		    SkyFiles files;
		    SkyDefinition skyDef;
		    SkyInfoDefinition skyInfoDef;
		    SkyStarDefinition star;
		    star.type = static_cast<SkyStarType>(5);
		    skyDef.addStar(skyInfoDef.addStar(std::move(star)), Double3(0.0, 1.0, 0.0));
		    SkyInstance sky;
		    sky.init(skyDef, skyInfoDef, 0, files.textureManager);
	    },
	    testing::ExitedWithCode(1), "Error: Not implemented: 5\n");
}

// The animated land's file and one bolt's file are missing, so generation gives them no images: the sky goes on
// without them, one error line each, and the storm shows the bolts that are there.
TEST(SkyInstance, ALandOrBoltWithoutItsImageIsLeftOutWithAnErrorLine)
{
	SkyFiles files;
	files.exeData.locations.animDistantMountainFilenames = { "nofire.cfa", "nofire.cfa", "nofire.cfa" };
	std::filesystem::remove(files.folder.getPath() + "LGLIT03.CFA");
	for (int i = 1; i <= 10; i++)
	{
		files.folder.writeFile((i < 10 ? "LAND0" : "LAND") + std::to_string(i) + ".IMG", SkyTest::makeImage(160, 40));
	}

	SkyGenerationExteriorInfo info;
	info.init(0, WeatherType::Rain, true, 3, 0, 0, 1, true);
	SkyDefinition skyDef;
	SkyInfoDefinition skyInfoDef;
	SkyTest::captureStderr([&]() { SkyGeneration::generateExteriorSky(info, files.exeData, files.textureManager, &skyDef, &skyInfoDef); });
	ASSERT_EQ(skyInfoDef.getLightningCount(), DovraSkyUtils::LIGHTNING_BOLT_COUNT);
	ASSERT_EQ(skyInfoDef.getLightning(2).textureAssets.getCount(), 0);

	SkyInstance sky;
	const std::string log = SkyTest::captureStderr([&]() { sky.init(skyDef, skyInfoDef, 3, files.textureManager); });
	const int animatedLandID = skyInfoDef.getLandCount() - 1;
	ASSERT_EQ(skyInfoDef.getLand(animatedLandID).textureAssets.getCount(), 0);
	const std::string landLine = "Error: Land " + std::to_string(animatedLandID) + " has no image; it is left out of the sky.\n";
	const std::string boltLine = "Error: Lightning bolt 2 has no image; it is left out of the sky.\n";
	EXPECT_NE(log.find(landLine), std::string::npos) << log;
	EXPECT_NE(log.find(boltLine), std::string::npos) << log;
	size_t errorCount = 0;
	for (size_t at = log.find("Error: "); at != std::string::npos; at = log.find("Error: ", at + 1))
	{
		errorCount++;
	}

	EXPECT_EQ(errorCount, 2u) << log;

	// The static land stays; every bolt but the missing one is there and has its animation.
	int staticLandCount = 0;
	for (const SkyDefinition::LandPlacementDef &placementDef : skyDef.getLandPlacementDefs())
	{
		staticLandCount += (placementDef.id != animatedLandID) ? static_cast<int>(placementDef.positions.size()) : 0;
	}

	ASSERT_GT(staticLandCount, 0);
	EXPECT_EQ(sky.getLandEnd() - sky.getLandStart(), staticLandCount);
	EXPECT_EQ(sky.getLightningEnd() - sky.getLightningStart(), DovraSkyUtils::LIGHTNING_BOLT_COUNT - 1);
	const Span<const int> bolts = sky.getLightningAnimIndices();
	ASSERT_EQ(bolts.getCount(), DovraSkyUtils::LIGHTNING_BOLT_COUNT);
	for (int i = 0; i < bolts.getCount(); i++)
	{
		EXPECT_EQ(bolts[i] < 0, i == 2) << i;
	}
}

TEST(SkyInstance, AMoonWithoutItsImageIsLeftOutWithAnErrorLine)
{
	// The first moon's file is missing, so generation gives it no phase images; the second moon's file holds
	// fewer images than there are phases.
	SkyFiles files;
	files.exeData.locations.moonFilenames = { "nomoon.cfa", "moonc.cfa" };
	files.folder.writeFile("MOONC.CFA", SkyTest::makeAnimation(4, 4, 4));
	const int day = 3;
	const int secondPhase = DovraSkyUtils::getMoonPhase(day, false);
	ASSERT_GE(secondPhase, 4);

	SkyGenerationExteriorInfo info;
	info.init(0, WeatherType::Clear, false, day, 0, 0, 1, false);
	SkyDefinition skyDef;
	SkyInfoDefinition skyInfoDef;
	SkyTest::captureStderr([&]() { SkyGeneration::generateExteriorSky(info, files.exeData, files.textureManager, &skyDef, &skyInfoDef); });
	ASSERT_EQ(skyInfoDef.getMoonCount(), 2);
	ASSERT_EQ(skyInfoDef.getMoon(0).textureAssets.getCount(), 0);

	SkyInstance sky;
	const std::string log = SkyTest::captureStderr([&]() { sky.init(skyDef, skyInfoDef, day, files.textureManager); });
	EXPECT_NE(log.find("Error: Moon 0 has no image " + std::to_string(DovraSkyUtils::getMoonPhase(day, true)) + "; it is left out of the sky.\n"),
	          std::string::npos) << log;
	EXPECT_NE(log.find("Error: Moon 1 has no image " + std::to_string(secondPhase) + "; it is left out of the sky.\n"), std::string::npos)
		<< log;
	EXPECT_EQ(sky.getMoonStart(), sky.getMoonEnd());
	EXPECT_GT(sky.getSunEnd(), sky.getSunStart());

	// A moon whose images are all there still shows beside a missing one.
	SkyFiles secondFiles;
	secondFiles.exeData.locations.moonFilenames = { "nomoon.cfa", "moonb.cfa" };
	SkyDefinition withSecond;
	SkyInfoDefinition withSecondInfo;
	SkyTest::captureStderr(
	    [&]() { SkyGeneration::generateExteriorSky(info, secondFiles.exeData, secondFiles.textureManager, &withSecond, &withSecondInfo); });
	SkyInstance oneMoon;
	SkyTest::captureStderr([&]() { oneMoon.init(withSecond, withSecondInfo, day, secondFiles.textureManager); });
	ASSERT_EQ(oneMoon.getMoonEnd() - oneMoon.getMoonStart(), 1);
	const SkyObjectInstance &moon = oneMoon.getObject(oneMoon.getMoonStart());
	EXPECT_EQ(oneMoon.getTextureAssetEntry(moon.textureAssetEntryID).textureAssets[0], TextureAsset("MOONB.CFA", secondPhase));
}

// A sweep over seeds, climates, days (negative too), times and latitudes: every placement and every turned
// direction stays finite, and moon images stay within the phases.
TEST(SkyInstance, GeneratedSkiesStayFiniteEverywhere)
{
	SkyFiles files;
	const auto finite = [](const Double3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
	for (uint32_t seed = 0; seed < 12; seed++)
	{
		for (const int day : { -100, -33, -1, 0, 13, 31, 32, 1000 })
		{
			SkyGenerationExteriorInfo info;
			info.init(seed % 3, WeatherType::Clear, false, day, 40, (seed * 37u) << 16 | (seed * 11u), seed * 2654435761u, true);
			SkyDefinition skyDef;
			SkyInfoDefinition skyInfoDef;
			SkyTest::captureStderr(
			    [&]() { SkyGeneration::generateExteriorSky(info, files.exeData, files.textureManager, &skyDef, &skyInfoDef); });
			for (const auto &group : skyDef.getMoonPlacementDefs())
			{
				for (const auto &position : group.positions)
				{
					EXPECT_GE(position.imageIndex, 0);
					EXPECT_LT(position.imageIndex, 32);
					EXPECT_GE(position.orbitPercent, 0.0);
					EXPECT_LT(position.orbitPercent, 1.0);
				}
			}

			for (const auto &group : skyDef.getStarPlacementDefs())
			{
				for (const Double3 &direction : group.positions)
				{
					ASSERT_TRUE(finite(direction));
				}
			}

			SkyInstance sky;
			SkyTest::captureStderr([&]() { sky.init(skyDef, skyInfoDef, day, files.textureManager); });
			WeatherInstance clear;
			Random random(seed);
			for (const double latitude : { -1.0, 0.0, 0.37, 1.0 })
			{
				sky.update(0.016, latitude, makeClock((seed * 5) % 24, (day & 0x3F) % 60, 0), clear, random);
				for (int i = 0; i < sky.getObjectCount(); i++)
				{
					ASSERT_TRUE(finite(sky.getObject(i).transformedDirection)) << "object " << i;
					double yaw = 0.0, pitch = 0.0;
					SkyUtils::getSkyObjectAngles(sky.getObject(i).transformedDirection, &yaw, &pitch);
					ASSERT_TRUE(std::isfinite(yaw) && std::isfinite(pitch)) << "object " << i;
				}
			}
		}
	}
}
