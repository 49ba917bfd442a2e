#include <algorithm>
#include <string>

#include "CityGenerationNames.h"

namespace TestKit
{
	namespace
	{
		template <size_t N> void copyNames(const std::array<const char *, N> &names, std::array<std::string, N> &destination)
		{
			std::copy(names.begin(), names.end(), destination.begin());
		}
	} // namespace

	void plantMenuMifPrefixes(ExeDataLocations &locations)
	{
		locations.menuMifPrefixes = { "pal", "house", "mage", "tav", "temple", "eqp", "guild", "wild", "town", "vil", "keep" };
	}

	void plantSkyFilenames(ExeDataLocations &locations)
	{
		locations.distantMountainFilenames = { "height00.img", "desert0.img", "land00.img" };
		locations.animDistantMountainFilenames = { "fire1.cfa", "fire2.cfa", "fire3.cfa" };
		locations.cloudFilename = "cloud00.img";
		locations.sunFilename = "sun.img";
		locations.moonFilenames = { "moona.cfa", "moonb.cfa" };
		locations.starFilename = "star1.img";
	}

	void plantCityBuildingNames(ExeDataCityGeneration &cityGeneration)
	{
		using namespace CityBuildingNames;
		copyNames(TavernPrefixes, cityGeneration.tavernPrefixes);
		copyNames(TavernMarineSuffixes, cityGeneration.tavernMarineSuffixes);
		copyNames(TavernSuffixes, cityGeneration.tavernSuffixes);
		copyNames(TemplePrefixes, cityGeneration.templePrefixes);
		copyNames(Temple1Suffixes, cityGeneration.temple1Suffixes);
		copyNames(Temple2Suffixes, cityGeneration.temple2Suffixes);
		copyNames(Temple3Suffixes, cityGeneration.temple3Suffixes);
		copyNames(EquipmentPrefixes, cityGeneration.equipmentPrefixes);
		copyNames(EquipmentSuffixes, cityGeneration.equipmentSuffixes);
		cityGeneration.magesGuildMenuName = MagesGuild;
	}

	ExePlants makeCityBuildingNamePlants()
	{
		using namespace CityBuildingNames;
		constexpr const char *section = ExeDataCityGeneration::SECTION_NAME;
		return { { { section, "TavernPrefixes" }, makeExeTextsPlant(TavernPrefixes) },
			     { { section, "TavernMarineSuffixes" }, makeExeTextsPlant(TavernMarineSuffixes) },
			     { { section, "TavernSuffixes" }, makeExeTextsPlant(TavernSuffixes) },
			     { { section, "TemplePrefixes" }, makeExeTextsPlant(TemplePrefixes) },
			     { { section, "Temple1Suffixes" }, makeExeTextsPlant(Temple1Suffixes) },
			     { { section, "Temple2Suffixes" }, makeExeTextsPlant(Temple2Suffixes) },
			     { { section, "Temple3Suffixes" }, makeExeTextsPlant(Temple3Suffixes) },
			     { { section, "EquipmentPrefixes" }, makeExeTextsPlant(EquipmentPrefixes) },
			     { { section, "EquipmentSuffixes" }, makeExeTextsPlant(EquipmentSuffixes) },
			     { { section, "MagesGuildMenuName" }, makeExeTextsPlant({ MagesGuild }) } };
	}
} // namespace TestKit
