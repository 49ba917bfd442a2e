#include <bit>
#include <optional>

#include "DovraLocationUtils.h"

#include "Assets/CityDataFile.h"
#include "Assets/DovraProvinceData.h"
#include "Assets/WorldMapTerrain.h"
#include "Math/Rect.h"

#include "debug/Debug.h"

namespace
{
	constexpr uint8_t TERRAIN_NO_CLIMATE = 248;
	constexpr int CLIMATE_SEARCH_ROUNDS = 199;

	// The original reads the picture 12 bytes early (its header size), wrapping around the picture.
	uint8_t getShiftedTerrainPixel(const WorldMapTerrain &terrain, int index)
	{
		int shifted = index - WorldMapTerrain::HEADER_SIZE;
		if (shifted < 0)
		{
			shifted += WorldMapTerrain::PIXEL_COUNT;
		}
		else if (shifted >= WorldMapTerrain::PIXEL_COUNT)
		{
			shifted -= WorldMapTerrain::PIXEL_COUNT;
		}

		DebugAssertIndex(shifted, WorldMapTerrain::PIXEL_COUNT);
		return terrain.getPixel(shifted);
	}
}

DovraCityType DovraLocationUtils::getCityType(int localCityID)
{
	if (localCityID < 8)
	{
		return DovraCityType::CityState;
	}
	else if (localCityID < 16)
	{
		return DovraCityType::Town;
	}
	else if (localCityID < 32)
	{
		return DovraCityType::Village;
	}

	Debug::failMessageAssertion(__FILE__, __LINE__, Debug::stringFormat("Unhandled return: %d", localCityID));
	return DovraCityType::CityState;
}

uint32_t DovraLocationUtils::getDungeonSeed(int localDungeonID, int provinceID, const DovraProvinceData &province)
{
	DebugAssertIndex(localDungeonID, 16);
	const int locationID = (localDungeonID < 2) ? (32 + localDungeonID) : (34 + (localDungeonID - 2));
	const DovraLocationData &location = province.getLocationData(locationID);
	const uint32_t packedPoint = static_cast<uint32_t>(location.x) | (static_cast<uint32_t>(location.y) << 16);
	return ~std::rotl(static_cast<uint32_t>(provinceID) + packedPoint, 5);
}

std::string DovraLocationUtils::getMainQuestDungeonMifName(uint32_t seed)
{
	std::string digits = std::to_string(seed);
	if (digits.size() > 8)
	{
		digits.resize(8);
	}

	return digits + ".MIF";
}

Int2 DovraLocationUtils::makeGlobalPoint(const Int2 &localPoint, const Rect &provinceRect)
{
	const int globalX = provinceRect.x + ((localPoint.x * ((provinceRect.width * 100) / 320)) / 100);
	const int globalY = provinceRect.y + ((localPoint.y * (provinceRect.height / 2)) / 100);
	return Int2(globalX, globalY);
}

std::optional<int> DovraLocationUtils::tryGetGlobalQuarter(const Int2 &globalPoint, const CityDataFile &cityData)
{
	for (int provinceID = 0; provinceID < PROVINCE_COUNT; provinceID++)
	{
		const DovraProvinceData &province = cityData.getProvinceData(provinceID);
		const int rectX = province.globalX;
		const int rectY = province.globalY;
		const int width = province.globalW;
		const int height = province.globalH;
		const bool containsPoint = (globalPoint.x >= rectX) && (globalPoint.x <= (rectX + width)) &&
			(globalPoint.y >= rectY) && (globalPoint.y <= (rectY + height));
		if (!containsPoint)
		{
			continue;
		}

		const int xDivisor = (width * 100) / 320;
		const int yDivisor = height / 2;
		const int xRatio = (xDivisor != 0) ? (((globalPoint.x - rectX) * 100) / xDivisor) : 0;
		const int yRatio = (yDivisor != 0) ? (((globalPoint.y - rectY) * 100) / yDivisor) : 0;
		const int east = (xRatio > 159) ? 1 : 0;
		const int south = (yRatio > 99) ? 2 : 0;
		return (provinceID * 4) + east + south;
	}

	return std::nullopt;
}

int DovraLocationUtils::getGlobalQuarter(const Int2 &globalPoint, const CityDataFile &cityData)
{
	const std::optional<int> quarter = DovraLocationUtils::tryGetGlobalQuarter(globalPoint, cityData);
	if (!quarter.has_value())
	{
		Debug::failMessageAssertion(__FILE__, __LINE__,
		                            Debug::stringFormat("No matching province for global point (%d, %d).", globalPoint.x, globalPoint.y));
		return 0;
	}

	return *quarter;
}

DovraClimateType DovraLocationUtils::getClimateType(const Int2 &globalPoint, const WorldMapTerrain &terrain)
{
	const int index = (globalPoint.y * WorldMapTerrain::WIDTH) + globalPoint.x;
	uint8_t pixel = getShiftedTerrainPixel(terrain, index);
	if (pixel == TERRAIN_NO_CLIMATE)
	{
		bool found = false;
		for (int k = 1; (k <= CLIMATE_SEARCH_ROUNDS) && !found; k++)
		{
			const int candidates[] = { index + (WorldMapTerrain::WIDTH * k), index - (WorldMapTerrain::WIDTH * k), index + k, index - k };
			for (const int candidate : candidates)
			{
				const uint8_t candidatePixel = getShiftedTerrainPixel(terrain, candidate);
				if (candidatePixel != TERRAIN_NO_CLIMATE)
				{
					pixel = candidatePixel;
					found = true;
					break;
				}
			}
		}

		if (!found)
		{
			return DovraClimateType::Temperate;
		}
	}

	switch (pixel)
	{
	case 249:
	case 250:
		return DovraClimateType::Mountain;
	case 252:
	case 253:
		return DovraClimateType::Desert;
	case 251:
	case 254:
		return DovraClimateType::Temperate;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, Debug::stringFormat("Unhandled return: %d", pixel));
		return DovraClimateType::Temperate;
	}
}
