#include <chrono>
#include <exception>
#include <numeric>
#include <random>

#include "MainMenuUiMVC.h"

#include "Assets/BinaryAssetLibrary.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr uint32_t SHUFFLE_SEED_MODULUS = 2147483647; // The generator's own modulus, 2^31 - 1.

	std::string getMainQuestTestName(int testIndex)
	{
		const BinaryAssetLibrary &binaryAssetLibrary = BinaryAssetLibrary::getInstance();
		const ExeDataLocations &exeLocations = binaryAssetLibrary.getExeData().locations;
		if (testIndex == 0)
		{
			return String::toUppercase(exeLocations.startDungeonMifName);
		}

		if (testIndex == (MainMenuUiModel::MainQuestLocationCount - 1))
		{
			return String::toUppercase(exeLocations.finalDungeonMifName);
		}

		// Two dungeons per staff province: dungeon 1 (the odd entry), then dungeon 0.
		const int staffSlot = (testIndex - 1) / 2;
		DebugAssertIndex(staffSlot, static_cast<int>(exeLocations.staffProvinces.size()));
		const int provinceID = exeLocations.staffProvinces[staffSlot];
		const int dungeonNumber = testIndex & 1;
		const DovraProvinceData &province = binaryAssetLibrary.getCityDataFile().getProvinceData(provinceID);
		const uint32_t seed = DovraLocationUtils::getDungeonSeed(dungeonNumber, provinceID, province);
		return String::toUppercase(DovraLocationUtils::getMainQuestDungeonMifName(seed));
	}

	uint32_t makeShuffleSeed(const MainMenuUiModel::SeedSource &seedSource)
	{
		std::optional<uint32_t> value = seedSource();
		if (!value.has_value())
		{
			DebugLogWarning("Couldn't read the random device; the location shuffle is seeded from the clock.");
			value = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
		}

		const uint32_t seed = *value % SHUFFLE_SEED_MODULUS;
		return (seed == 0) ? 1 : seed;
	}
}

std::string MainMenuUiModel::getTestTypeName(int testType)
{
	switch (testType)
	{
	case TestType_MainQuest:
		return "Main Quest";
	case TestType_Interior:
		return "Interior";
	case TestType_City:
		return "City";
	case TestType_Wilderness:
		return "Wilderness";
	case TestType_Dungeon:
		return "Dungeon";
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

int MainMenuUiModel::getTestLocationCount(int testType)
{
	switch (testType)
	{
	case TestType_MainQuest:
		return MainQuestLocationCount;
	case TestType_Interior:
		return static_cast<int>(InteriorLocations.size());
	case TestType_City:
		return static_cast<int>(CityLocations.size());
	case TestType_Wilderness:
		return static_cast<int>(WildernessLocations.size());
	case TestType_Dungeon:
		return static_cast<int>(DungeonLocations.size());
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

std::string MainMenuUiModel::getSelectedTestName(Game&, int testType, int testIndex, int testIndex2)
{
	switch (testType)
	{
	case TestType_MainQuest:
		return getMainQuestTestName(testIndex);
	case TestType_Interior:
		return std::get<0>(InteriorLocations.at(testIndex)) + std::to_string(testIndex2) + ".MIF";
	case TestType_City:
		return CityLocations.at(testIndex);
	case TestType_Wilderness:
		return WildernessLocations.at(testIndex);
	case TestType_Dungeon:
		return DungeonLocations.at(testIndex);
	default:
		DebugCrash("Unhandled return: " + std::to_string(testType));
	}
}

std::optional<uint32_t> MainMenuUiModel::readRandomDevice()
{
	try
	{
		std::random_device device("/dev/urandom");
		return static_cast<uint32_t>(device());
	}
	catch (const std::exception&)
	{
		return std::nullopt;
	}
}

std::vector<int> MainMenuUiModel::makeShuffledLocationIndices(const ProvinceDefinition &provinceDef, const SeedSource &seedSource)
{
	std::vector<int> indices(provinceDef.getLocationCount());
	std::iota(indices.begin(), indices.end(), 0);

	std::minstd_rand generator(makeShuffleSeed(seedSource));
	const int count = static_cast<int>(indices.size());
	for (int i = 0; i < (count - 1); i++)
	{
		std::uniform_int_distribution<int> distribution(i, count - 1);
		const int j = distribution(generator);
		if (j != i)
		{
			std::swap(indices[i], indices[j]);
		}
	}

	return indices;
}

int MainMenuUiModel::getRandomCityLocationIndex(const ProvinceDefinition &provinceDef, const SeedSource &seedSource)
{
	for (const int index : makeShuffledLocationIndices(provinceDef, seedSource))
	{
		if (provinceDef.getLocationDef(index).getType() == LocationDefinitionType::City)
		{
			return index;
		}
	}

	return -1;
}
