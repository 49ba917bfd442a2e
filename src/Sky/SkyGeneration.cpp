#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DovraSkyUtils.h"
#include "SkyDefinition.h"
#include "SkyGeneration.h"
#include "SkyGenerationExteriorInfo.h"
#include "SkyInfoDefinition.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Assets/TextureUtils.h"
#include "Math/Constants.h"
#include "Math/DovraRandom.h"
#include "Math/Vector3f.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	// One entry of the star field before it becomes directions.
	struct SubStar
	{
		int8_t dx, dy; // Offset from the cluster's centre, -64 to 63.
		uint8_t color;
	};

	struct Star
	{
		int16_t x, y, z;
		std::vector<SubStar> subStars; // Only for a cluster.
		int8_t type;                   // -1 for a cluster, else the large star's number 0 to 7.
		int order;                     // Draw order, so that sorting by type gives one result everywhere.
	};

	// A direction for a vector of any length; the degenerate zero vector is taken as straight up so that no
	// placement ever holds a non-finite value.
	Double3 safeNormalized(const Double3 &vector)
	{
		const double length = vector.length();
		if (length == 0.0)
		{
			return Double3(0.0, 1.0, 0.0);
		}

		return Double3(vector.x / length, vector.y / length, vector.z / length);
	}

	int16_t makeStarCoordinate(int value)
	{
		int coordinate = (value % 4096) ^ 2048;
		if ((value & 2) != 0)
		{
			coordinate = -coordinate;
		}

		return static_cast<int16_t>(coordinate);
	}

	// The 16-bit value as signed, arithmetically shifted right by 9.
	int8_t makeSubStarOffset(int value)
	{
		const int16_t signedValue = static_cast<int16_t>(static_cast<uint16_t>(value));
		return static_cast<int8_t>(signedValue >> 9);
	}

	std::vector<Star> makeDovraStars(int starCount)
	{
		DovraRandom random(DovraSkyUtils::STAR_SEED);
		std::vector<Star> stars;
		stars.reserve(starCount);
		bool largeTypeTaken[3] = { false, false, false }; // Types 5, 6 and 7 appear at most once each.

		for (int i = 0; i < starCount; i++)
		{
			Star &star = stars.emplace_back();
			star.order = i;
			star.x = makeStarCoordinate(random.next());
			star.y = makeStarCoordinate(random.next());
			star.z = makeStarCoordinate(random.next());

			if ((random.next() % 4) != 0)
			{
				const int subStarCount = (random.next() % 4) + 2;
				star.subStars.resize(subStarCount);
				for (SubStar &subStar : star.subStars)
				{
					subStar.dx = makeSubStarOffset(random.next());
					subStar.dy = makeSubStarOffset(random.next());
					subStar.color = static_cast<uint8_t>(64 + (random.next() % 10));
				}

				star.type = -1;
			}
			else
			{
				int type;
				while (true)
				{
					type = random.next() % DovraSkyUtils::LARGE_STAR_TYPE_COUNT;
					if (type < 5)
					{
						break;
					}

					bool &taken = largeTypeTaken[type - 5];
					if (!taken)
					{
						taken = true;
						break;
					}
				}

				star.type = static_cast<int8_t>(type);
			}
		}

		std::sort(stars.begin(), stars.end(),
		          [](const Star &a, const Star &b) { return (a.type != b.type) ? (a.type < b.type) : (a.order < b.order); });
		return stars;
	}

	void generateDovraMoon(bool first, int currentDay, const ExeData &exeData, TextureManager &textureManager, SkyDefinition *outSkyDef,
	                       SkyInfoDefinition *outSkyInfoDef)
	{
		const std::string filename = String::toUppercase(exeData.locations.moonFilenames[first ? 0 : 1]);
		SkyMoonDefinition moonDef;
		moonDef.init(TextureUtils::makeTextureAssets(filename, textureManager));
		const int moonDefID = outSkyInfoDef->addMoon(std::move(moonDef));

		const int phase = DovraSkyUtils::getMoonPhase(currentDay, first);
		SkyDefinition::MoonPlacementDef::Position position;
		position.orbitPercent = static_cast<double>(phase) / static_cast<double>(DovraSkyUtils::MOON_PHASE_COUNT);
		position.bonusLatitude = first ? DovraSkyUtils::FIRST_MOON_BONUS_LATITUDE : DovraSkyUtils::SECOND_MOON_BONUS_LATITUDE;
		position.imageIndex = phase;
		outSkyDef->addMoon(moonDefID, position);
	}

	void generateDovraStars(int starCount, const ExeData &exeData, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef)
	{
		if (starCount < 1)
		{
			return;
		}

		const std::vector<Star> stars = makeDovraStars(starCount);
		std::unordered_map<int, int> smallStarCache; // Colour to definition ID.
		SkyGeneration::DefinitionCache largeStarCache;
		const std::string &baseFilename = exeData.locations.starFilename;

		for (const Star &star : stars)
		{
			const Double3 direction = safeNormalized(Double3(star.x, star.y, star.z));
			if (star.type == -1)
			{
				for (const SubStar &subStar : star.subStars)
				{
					const double a = (static_cast<double>(subStar.dx) / 320.0) * Constants::HALF_PI;
					const double b = (static_cast<double>(subStar.dy) / 320.0) * Constants::HALF_PI;
					const double y1 = (direction.y * std::cos(a)) - (direction.z * std::sin(a));
					const double z1 = (direction.y * std::sin(a)) + (direction.z * std::cos(a));
					const double x2 = (direction.x * std::cos(b)) - (z1 * std::sin(b));
					const double z2 = (direction.x * std::sin(b)) + (z1 * std::cos(b));

					int starDefID;
					const auto iter = smallStarCache.find(subStar.color);
					if (iter != smallStarCache.end())
					{
						starDefID = iter->second;
					}
					else
					{
						SkyStarDefinition starDef;
						starDef.initSmall(subStar.color);
						starDefID = outSkyInfoDef->addStar(std::move(starDef));
						smallStarCache.emplace(subStar.color, starDefID);
					}

					outSkyDef->addStar(starDefID, Double3(x2, y1, z2));
				}
			}
			else
			{
				const std::string filename = DovraSkyUtils::makeLargeStarFilename(baseFilename, star.type);

				int starDefID;
				const auto iter = largeStarCache.find(filename);
				if (iter != largeStarCache.end())
				{
					starDefID = iter->second;
				}
				else
				{
					SkyStarDefinition starDef;
					starDef.initLarge(TextureAsset(filename));
					starDefID = outSkyInfoDef->addStar(std::move(starDef));
					largeStarCache.emplace(filename, starDefID);
				}

				outSkyDef->addStar(starDefID, direction);
			}
		}
	}

	void generateDovraSun(const ExeData &exeData, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef)
	{
		SkySunDefinition sunDef;
		sunDef.init(TextureAsset(String::toUppercase(exeData.locations.sunFilename)));
		const int sunDefID = outSkyInfoDef->addSun(std::move(sunDef));
		outSkyDef->addSun(sunDefID, DovraSkyUtils::SUN_BONUS_LATITUDE);
	}

	void generateAnimatedLand(uint32_t localPoint, const ExeData &exeData, TextureManager &textureManager, SkyDefinition *outSkyDef,
	                          SkyInfoDefinition *outSkyInfoDef)
	{
		const int x = static_cast<int>(localPoint >> 16);
		const int y = static_cast<int>(localPoint & 0xFFFF);
		const int dx = std::abs(DovraSkyUtils::ANIMATED_LAND_CENTER_X - x);
		const int dy = std::abs(DovraSkyUtils::ANIMATED_LAND_CENTER_Y - y);
		const int distance = std::max(dx, dy) + (std::min(dx, dy) / 4);
		const int filenameIndex = (distance < 80) ? 0 : ((distance < 150) ? 1 : 2);
		const std::string filename = String::toUppercase(exeData.locations.animDistantMountainFilenames[filenameIndex]);

		SkyLandDefinition landDef;
		landDef.init(TextureUtils::makeTextureAssets(filename, textureManager), SkyLandShadingType::Bright);
		const int landDefID = outSkyInfoDef->addLand(std::move(landDef));
		const double angle = std::atan2(static_cast<double>(y - DovraSkyUtils::ANIMATED_LAND_CENTER_Y),
		                                static_cast<double>(DovraSkyUtils::ANIMATED_LAND_CENTER_X - x));
		outSkyDef->addLand(landDefID, angle);
	}

	void generateLightning(TextureManager &textureManager, SkyInfoDefinition *outSkyInfoDef)
	{
		for (int i = 1; i <= DovraSkyUtils::LIGHTNING_BOLT_COUNT; i++)
		{
			const std::string filename = DovraSkyUtils::makeLightningBoltFilename(i);
			SkyLightningDefinition lightningDef;
			lightningDef.init(TextureUtils::makeTextureAssets(filename, textureManager), DovraSkyUtils::LIGHTNING_BOLT_SECONDS);
			outSkyInfoDef->addLightning(std::move(lightningDef));
		}
	}
} // namespace

void SkyGeneration::generateInteriorSky(bool interiorFog, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef)
{
	DebugAssert(outSkyDef != nullptr);
	DebugAssert(outSkyInfoDef != nullptr);
	outSkyInfoDef->setInteriorFog(interiorFog);
}

void SkyGeneration::generateExteriorSky(const SkyGenerationExteriorInfo &skyGenInfo, const BinaryAssetLibrary &binaryAssetLibrary,
                                        TextureManager &textureManager, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef)
{
	SkyGeneration::generateExteriorSky(skyGenInfo, binaryAssetLibrary.getExeData(), textureManager, outSkyDef, outSkyInfoDef);
}

void SkyGeneration::generateExteriorSky(const SkyGenerationExteriorInfo &skyGenInfo, const ExeData &exeData, TextureManager &textureManager,
                                        SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef)
{
	DebugAssert(outSkyDef != nullptr);
	DebugAssert(outSkyInfoDef != nullptr);
	outSkyInfoDef->setInteriorFog(false);

	const uint32_t climateType = skyGenInfo.climateType;
	DebugAssertMsg(climateType < DovraSkyUtils::LandTraitsMappings.size(), "Invalid climate type \"" + std::to_string(climateType) + "\".");
	const DovraSkyUtils::LandTraits &landTraits = DovraSkyUtils::LandTraitsMappings[climateType];
	const std::string &landFilename = exeData.locations.distantMountainFilenames[landTraits.filenameIndex];

	DovraRandom random(skyGenInfo.skySeed);
	DefinitionCache landCache;
	const int landCount = 2 + (random.next() % 4);
	for (int i = 0; i < landCount; i++)
	{
		SkyGeneration::tryGenerateDovraStaticObject(landFilename, landTraits.position, landTraits.variation, landTraits.maxDigits, random,
		                                            textureManager, outSkyDef, outSkyInfoDef, &landCache, nullptr);
	}

	if (skyGenInfo.weatherType == WeatherType::Clear)
	{
		// The original adds the day to the state directly; the remainder keeps the day's sign.
		const int dayOffset = skyGenInfo.currentDay % 32;
		random.setState(random.getState() + static_cast<uint32_t>(dayOffset));

		DefinitionCache airCache;
		for (int i = 0; i < DovraSkyUtils::CLOUD_COUNT; i++)
		{
			SkyGeneration::tryGenerateDovraStaticObject(exeData.locations.cloudFilename, DovraSkyUtils::CLOUD_POSITION,
			                                            DovraSkyUtils::CLOUD_VARIATION, DovraSkyUtils::CLOUD_MAX_DIGITS, random,
			                                            textureManager, outSkyDef, outSkyInfoDef, nullptr, &airCache);
		}
	}

	if (skyGenInfo.provinceHasAnimatedLand)
	{
		generateAnimatedLand(skyGenInfo.localPoint, exeData, textureManager, outSkyDef, outSkyInfoDef);
	}

	if (skyGenInfo.weatherType == WeatherType::Rain)
	{
		if (skyGenInfo.thunderstorm)
		{
			generateLightning(textureManager, outSkyInfoDef);
		}

		return;
	}

	if (skyGenInfo.weatherType == WeatherType::Clear)
	{
		generateDovraMoon(true, skyGenInfo.currentDay, exeData, textureManager, outSkyDef, outSkyInfoDef);
		generateDovraMoon(false, skyGenInfo.currentDay, exeData, textureManager, outSkyDef, outSkyInfoDef);
		generateDovraStars(skyGenInfo.starCount, exeData, outSkyDef, outSkyInfoDef);
		generateDovraSun(exeData, outSkyDef, outSkyInfoDef);
	}
}

void SkyGeneration::tryGenerateDovraStaticObject(const std::string &baseFilename, int position, int variation, int maxDigits,
                                                 DovraRandom &random, TextureManager &textureManager, SkyDefinition *outSkyDef,
                                                 SkyInfoDefinition *outSkyInfoDef, DefinitionCache *landCache, DefinitionCache *airCache)
{
	static_cast<void>(textureManager); // Static objects name their file only; images are looked up when the sky is shown.
	DebugAssert((landCache != nullptr) != (airCache != nullptr));
	DebugAssert(variation > 0);

	int number = random.next() % variation;
	if (number == 0)
	{
		number = variation;
	}

	// The name comes from the executable: one too short for its number leaves the object out, and its angles are
	// still drawn, so that the objects after it stand where they would.
	const bool nameFits = static_cast<int>(baseFilename.size()) >= (position + maxDigits);
	const std::string filename = nameFits ? DovraSkyUtils::makeNumberedFilename(baseFilename, position, maxDigits, number) : std::string();

	const double angleX = (Constants::TWO_PI * (1.0 - (static_cast<double>(random.next() % 512) / 512.0))) - Constants::HALF_PI;
	const double angleY = (landCache != nullptr)
	                          ? 0.0
	                          : (((static_cast<double>(random.next() % 64) / 64.0) * (Constants::PI / 6.0)) - (Constants::PI / 18.0));
	if (!nameFits)
	{
		DebugLogErrorFormat("Sky object file name \"%s\" is too short for a number at %d; the object is left out.", baseFilename.c_str(),
		                    position);
		return;
	}

	if (landCache != nullptr)
	{
		int landDefID;
		const auto iter = landCache->find(filename);
		if (iter != landCache->end())
		{
			landDefID = iter->second;
		}
		else
		{
			Buffer<TextureAsset> textureAssets(1);
			textureAssets[0] = TextureAsset(filename);
			SkyLandDefinition landDef;
			landDef.init(std::move(textureAssets), SkyLandShadingType::Ambient);
			landDefID = outSkyInfoDef->addLand(std::move(landDef));
			landCache->emplace(filename, landDefID);
		}

		outSkyDef->addLand(landDefID, angleX);
	}
	else
	{
		int airDefID;
		const auto iter = airCache->find(filename);
		if (iter != airCache->end())
		{
			airDefID = iter->second;
		}
		else
		{
			SkyAirDefinition airDef;
			airDef.init(TextureAsset(filename));
			airDefID = outSkyInfoDef->addAir(std::move(airDef));
			airCache->emplace(filename, airDefID);
		}

		outSkyDef->addAir(airDefID, angleX, angleY);
	}
}
