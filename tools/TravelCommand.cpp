#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameFolder.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/GameState.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Math/DovraRandom.h"
#include "WorldMap/ProvinceLibrary.h"

namespace
{
	constexpr char NAME[] = "travel";
	constexpr char USAGE[] = "<game folder> <province> <location> <province> <location>";

	std::optional<int> parseIndex(const std::string &text, int count)
	{
		size_t end = 0;
		int value = -1;
		try
		{
			value = std::stoi(text, &end);
		}
		catch (...)
		{
			return std::nullopt;
		}

		return ((end == text.size()) && (value >= 0) && (value < count)) ? std::optional<int>(value) : std::nullopt;
	}

	std::string formatValue(int value)
	{
		return (value >= 0) ? std::to_string(value) : std::string("-");
	}

	int runTravel(const std::vector<std::string> &args)
	{
		std::optional<int> provinceIDs[2], locationIDs[2];
		if (args.size() == 5)
		{
			for (int i = 0; i < 2; i++)
			{
				provinceIDs[i] = parseIndex(args[1 + (i * 2)], DovraLocationUtils::PROVINCE_COUNT);
			}
		}

		if (!provinceIDs[0].has_value() || !provinceIDs[1].has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  Provinces are 0 to 8, locations 0 up to the province's count.\n", NAME, USAGE);
			return 2;
		}

		if (!ToolGameFolder::mount(args[0]))
		{
			return 1;
		}

		BinaryAssetLibrary &binaryAssetLibrary = BinaryAssetLibrary::getInstance();
		binaryAssetLibrary.init(ToolGameFolder::isFloppyVersion(args[0]));
		ProvinceLibrary &provinceLibrary = ProvinceLibrary::getInstance();
		provinceLibrary.init(binaryAssetLibrary);

		const ProvinceDefinition *provinceDefs[2];
		for (int i = 0; i < 2; i++)
		{
			provinceDefs[i] = &provinceLibrary.getDefinition(*provinceIDs[i]);
			locationIDs[i] = parseIndex(args[2 + (i * 2)], provinceDefs[i]->getLocationCount());
			if (!locationIDs[i].has_value())
			{
				std::fprintf(stderr, "Province %d has locations 0 to %d.\n", *provinceIDs[i], provinceDefs[i]->getLocationCount() - 1);
				return 2;
			}
		}

		// The weather of a new game's quarters, and its first day.
		DovraRandom random;
		GameState gameState;
		gameState.init(random);

		const LocationDefinition &startDef = provinceDefs[0]->getLocationDef(*locationIDs[0]);
		const LocationDefinition &endDef = provinceDefs[1]->getLocationDef(*locationIDs[1]);
		const Int2 start = ProvinceMapUiModel::getGlobalPoint(startDef, *provinceDefs[0]);
		const Int2 end = ProvinceMapUiModel::getGlobalPoint(endDef, *provinceDefs[1]);
		const ProvinceMapUiModel::TravelTables tables = ProvinceMapUiModel::TravelTables::make(binaryAssetLibrary, gameState);
		const int startMonth = gameState.getDate().month;
		const ProvinceMapUiModel::TravelEstimate estimate =
		    ProvinceMapUiModel::estimateTravel(start, end, startMonth, tables, random.getState());

		std::printf("From \"%s\" at (%d, %d) to \"%s\" at (%d, %d), starting in month %d:\n", startDef.getName().c_str(), start.x, start.y,
		            endDef.getName().c_str(), end.x, end.y, startMonth);
		std::printf("x y quarter climate month weather factor cost\n");
		for (const ProvinceMapUiModel::TravelPixelCost &pixelCost : estimate.pixelCosts)
		{
			std::printf("%d %d %s %s %s %s %s %u\n", pixelCost.pixel.x, pixelCost.pixel.y, formatValue(pixelCost.quarter).c_str(),
			            formatValue(pixelCost.climate).c_str(), formatValue(pixelCost.month).c_str(),
			            formatValue(pixelCost.weather).c_str(), formatValue(pixelCost.speedFactor).c_str(), pixelCost.cost);
		}

		std::printf("T %u\ndays %d\n", estimate.cost, estimate.days);
		return 0;
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Draws the journey's line across the world map between two locations of the game folder and prints every pixel with its "
	      "world quarter, climate, month, weather, speed factor and cost ('-' where the data has none), then the total T and the "
	      "days, for the weather and date of a new game.",
	      runTravel });
} // namespace
