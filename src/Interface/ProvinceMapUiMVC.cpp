#include <algorithm>
#include <cstdlib>

#include "ProvinceMapUiMVC.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextureManager.h"
#include "Assets/TextureUtils.h"
#include "Game/Game.h"
#include "Game/GameState.h"
#include "Math/DovraRandom.h"
#include "Rendering/Renderer.h"
#include "Time/DovraDateUtils.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int TRAVEL_MONTH_COUNT = Date::MONTHS_PER_YEAR;

	const LocationInstance &getProvinceLocationInstance(const GameState &gameState, int provinceID, int locationID)
	{
		return gameState.getWorldMapInstance().getProvinceInstance(provinceID).getLocationInstance(locationID);
	}

	// Says what a journey's pixel lacks; empty when it has everything.
	std::string getTravelPixelFault(const ProvinceMapUiModel::TravelPixelCost &pixelCost, int terrainByte)
	{
		if (terrainByte < 0)
		{
			return "lies outside the world map";
		}

		if (pixelCost.quarter < 0)
		{
			return "lies in no province";
		}

		if (pixelCost.climate < 0)
		{
			return String::format("has terrain byte %d", terrainByte);
		}

		if (pixelCost.weather < 0)
		{
			return "has a weather outside the tables";
		}

		return std::string();
	}
} // namespace

std::string ProvinceMapUiModel::getLocationName(const GameState &gameState, int provinceID, int locationID)
{
	const LocationInstance &locationInst = getProvinceLocationInstance(gameState, provinceID, locationID);
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(provinceID);
	return locationInst.getName(provinceDef.getLocationDef(locationInst.getLocationDefIndex()));
}

std::string ProvinceMapUiModel::getLocationName(Game &game, int provinceID, int locationID)
{
	return ProvinceMapUiModel::getLocationName(game.gameState, provinceID, locationID);
}

bool ProvinceMapUiModel::isPlayerLocation(const GameState &gameState, const ProvinceDefinition &provinceDef, int locationID)
{
	const LocationDefinition &playerLocationDef = gameState.getLocationDefinition();
	const LocationDefinition &locationDef = provinceDef.getLocationDef(locationID);
	return (provinceDef.getGlobalRect() == gameState.getProvinceDefinition().getGlobalRect()) &&
	       (locationDef.getName() == playerLocationDef.getName()) && (locationDef.getScreenX() == playerLocationDef.getScreenX()) &&
	       (locationDef.getScreenY() == playerLocationDef.getScreenY());
}

Int2 ProvinceMapUiModel::getGlobalPoint(const LocationDefinition &locationDef, const ProvinceDefinition &provinceDef)
{
	return DovraLocationUtils::makeGlobalPoint(Int2(locationDef.getScreenX(), locationDef.getScreenY()), provinceDef.getGlobalRect());
}

void ProvinceMapUiModel::makeTravelLine(const Int2 &start, const Int2 &end, std::vector<Int2> &outPixels)
{
	const int dx = std::abs(end.x - start.x);
	const int dy = std::abs(end.y - start.y);
	const int stepX = (start.x < end.x) ? 1 : -1;
	const int stepY = (start.y < end.y) ? 1 : -1;
	int error = ((dx > dy) ? dx : -dy) / 2;
	Int2 point = start;
	while (true)
	{
		outPixels.emplace_back(point);
		if (point == end)
		{
			break;
		}

		const int previousError = error;
		if (previousError > -dx)
		{
			error -= dy;
			point.x += stepX;
		}

		if (previousError < dy)
		{
			error += dx;
			point.y += stepY;
		}
	}
}

ProvinceMapUiModel::TravelTables ProvinceMapUiModel::TravelTables::make(const BinaryAssetLibrary &binaryAssetLibrary,
                                                                        const GameState &gameState)
{
	const ExeData &exeData = binaryAssetLibrary.getExeData();
	TravelTables tables;
	tables.terrain = binaryAssetLibrary.getWorldMapTerrain().getPixels();
	tables.climateSpeedTables =
	    Span<const uint8_t>(exeData.locations.climateSpeedTables.data(), static_cast<int>(exeData.locations.climateSpeedTables.size()));
	tables.weatherSpeedTables =
	    Span<const uint8_t>(exeData.locations.weatherSpeedTables.data(), static_cast<int>(exeData.locations.weatherSpeedTables.size()));
	tables.quarterWeathers = Span<const int>(gameState.getWeathers().data(), static_cast<int>(gameState.getWeathers().size()));
	tables.cityData = &binaryAssetLibrary.getCityDataFile();
	return tables;
}

uint32_t ProvinceMapUiModel::calculateTravelCost(Span<const Int2> pixels, int startMonth, const TravelTables &tables,
                                                 std::vector<TravelPixelCost> *outCosts)
{
	DebugAssert((startMonth >= 0) && (startMonth < TRAVEL_MONTH_COUNT));
	DebugAssert(tables.climateSpeedTables.getCount() >= (CLIMATE_COUNT * TRAVEL_MONTH_COUNT));
	DebugAssert(tables.weatherSpeedTables.getCount() >= (CLIMATE_COUNT * WEATHER_COUNT));

	uint32_t total = 0;
	std::string firstFault;
	for (const Int2 &pixel : pixels)
	{
		TravelPixelCost pixelCost;
		pixelCost.pixel = pixel;

		const bool isOnMap = (pixel.x >= 0) && (pixel.y >= 0) && (pixel.x < WorldMapTerrain::WIDTH) && (pixel.y < WorldMapTerrain::HEIGHT);
		const int pixelIndex = pixel.x + (pixel.y * WorldMapTerrain::WIDTH);
		const int terrainByte = (isOnMap && (pixelIndex < tables.terrain.getCount())) ? tables.terrain[pixelIndex] : -1;
		const std::optional<int> quarter = DovraLocationUtils::tryGetGlobalQuarter(pixel, *tables.cityData);
		if (quarter.has_value() && (*quarter < tables.quarterWeathers.getCount()))
		{
			pixelCost.quarter = *quarter;
			const int weather = tables.quarterWeathers[*quarter];
			pixelCost.weather = ((weather >= 0) && (weather < WEATHER_COUNT)) ? weather : -1;
		}

		const int climate = terrainByte - FIRST_CLIMATE_CODE;
		pixelCost.climate = ((terrainByte >= 0) && (climate >= 0) && (climate < CLIMATE_COUNT)) ? climate : -1;
		pixelCost.month = static_cast<int>(((total / COST_PER_MONTH) + static_cast<uint32_t>(startMonth)) % TRAVEL_MONTH_COUNT);

		const std::string fault = getTravelPixelFault(pixelCost, terrainByte);
		if (fault.empty())
		{
			const int climateFactor = tables.climateSpeedTables[(pixelCost.climate * TRAVEL_MONTH_COUNT) + pixelCost.month];
			const int storedWeatherFactor = tables.weatherSpeedTables[(pixelCost.climate * WEATHER_COUNT) + pixelCost.weather];
			const int weatherFactor = (storedWeatherFactor == 0) ? 100 : storedWeatherFactor;
			pixelCost.speedFactor = (weatherFactor * climateFactor) / 100;
			pixelCost.cost = (pixelCost.speedFactor != 0) ? static_cast<uint32_t>(PIXEL_SPEED_COST / pixelCost.speedFactor) : 0;
			total += pixelCost.cost;
		}
		else if (firstFault.empty())
		{
			firstFault = String::format("Pixel (%d, %d) of the journey %s; it adds nothing.", pixel.x, pixel.y, fault.c_str());
		}

		if (outCosts != nullptr)
		{
			outCosts->emplace_back(pixelCost);
		}
	}

	if (!firstFault.empty())
	{
		DebugLogError(firstFault);
	}

	return total;
}

int ProvinceMapUiModel::peekDovraRandom(uint32_t state)
{
	DovraRandom random(state);
	return random.next();
}

int ProvinceMapUiModel::getTravelDays(uint32_t cost, int randomValue)
{
	const int spread = randomValue % 10;
	if (cost < COST_PER_DAY)
	{
		return 1;
	}

	if (cost < SPREAD_START_COST)
	{
		return static_cast<int>(cost / COST_PER_DAY);
	}

	if (cost < LONGEST_JOURNEY_COST)
	{
		return static_cast<int>(cost / COST_PER_DAY) + spread - 5;
	}

	return LONGEST_JOURNEY_DAYS + spread;
}

std::string ProvinceMapUiModel::makeTerminatedText(const std::string &text)
{
	std::string result = String::replace(text, '\r', '\n');
	if (!result.empty())
	{
		result.pop_back();
	}

	return result;
}

std::string ProvinceMapUiModel::makeDateText(const Date &date, const ExeData &exeData)
{
	// The names filled in hold no carriage return or terminator, so the text is cut after filling.
	return makeTerminatedText(DovraDateUtils::makeDateString(date, exeData));
}

Date ProvinceMapUiModel::getArrivalDate(const Date &date, int days)
{
	Date arrival = date;
	for (int i = 0; i < days; i++)
	{
		arrival.incrementDay();
	}

	return arrival;
}

int ProvinceMapUiModel::getTravelDistance(const Int2 &start, const Int2 &end)
{
	const int dx = std::abs(end.x - start.x);
	const int dy = std::abs(end.y - start.y);
	return DISTANCE_PER_PIXEL * (std::max(dx, dy) + (std::min(dx, dy) / 4));
}

std::string ProvinceMapUiModel::makeTravelText(const ExeData &exeData, const Date &date, const Int2 &start, const Int2 &end,
                                               const LocationDefinition &destinationDef, const ProvinceDefinition &destinationProvinceDef,
                                               const std::string &destinationName, int travelDays)
{
	const ExeDataTravel &travel = exeData.travel;
	const std::string &provinceName = destinationProvinceDef.getName();
	std::string locationText;
	if (destinationProvinceDef.getProvinceID() == DovraLocationUtils::CENTER_PROVINCE_ID)
	{
		locationText = travel.locationFormatTexts[1];
		String::replaceFirst(locationText, "%s", destinationName);
		String::replaceFirst(locationText, "%s", provinceName);
	}
	else
	{
		const LocationDefinitionType type = destinationDef.getType();
		switch (type)
		{
		case LocationDefinitionType::Dungeon:
		case LocationDefinitionType::MainQuestDungeon:
			locationText = travel.locationFormatTexts[0];
			String::replaceFirst(locationText, "%s", destinationName);
			String::replaceFirst(locationText, "%s", provinceName);
			break;
		case LocationDefinitionType::City:
			locationText = travel.locationFormatTexts[2];
			String::replaceFirst(locationText, "%s", destinationDef.getCityDef().typeName);
			String::replaceFirst(locationText, "%s", destinationName);
			String::replaceFirst(locationText, "%s", provinceName);
			break;
		default:
			Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(type)));
			break;
		}
	}

	locationText = String::replace(locationText, '\r', '\n');

	const std::string todayText = String::replace(travel.arrivalPopUpDate + makeDateText(date, exeData), '\r', '\n');

	std::string daysText = travel.dayPrediction[1];
	String::replaceFirst(daysText, "%d", std::to_string(travelDays));
	daysText = String::replace(travel.dayPrediction[0] + daysText, '\r', '\n');

	std::string distanceText = travel.distancePrediction;
	String::replaceFirst(distanceText, "%d", std::to_string(getTravelDistance(start, end)));
	distanceText = String::replace(distanceText, '\r', '\n');

	const Date arrivalDate = getArrivalDate(date, travelDays);
	const std::string arrivalText = String::replace(travel.arrivalDatePrediction + makeDateText(arrivalDate, exeData), '\r', '\n');

	return locationText + todayText + "\n\n" + daysText + distanceText + arrivalText;
}

std::string ProvinceMapUiModel::makeTravelText(Game &game, int provinceID, const LocationDefinition &currentLocationDef,
                                               const ProvinceDefinition &currentProvinceDef, int locationID)
{
	const GameState &gameState = game.gameState;
	const std::optional<TravelData> &travelData = gameState.getTravelData();
	DebugAssert(travelData.has_value());

	const ProvinceDefinition &destinationProvinceDef = ProvinceLibrary::getInstance().getDefinition(provinceID);
	const LocationDefinition &destinationDef = destinationProvinceDef.getLocationDef(locationID);
	const Int2 start = getGlobalPoint(currentLocationDef, currentProvinceDef);
	const Int2 end = getGlobalPoint(destinationDef, destinationProvinceDef);
	const std::string destinationName = getLocationName(gameState, provinceID, locationID);
	return makeTravelText(BinaryAssetLibrary::getInstance().getExeData(), gameState.getDate(), start, end, destinationDef,
	                      destinationProvinceDef, destinationName, travelData->travelDays);
}

std::string ProvinceMapUiModel::makeAlreadyAtDestinationText(const ExeData &exeData, const std::string &locationName)
{
	std::string text = makeTerminatedText(exeData.travel.alreadyAtDestination);
	String::replaceFirst(text, "%s", locationName);
	return text;
}

ProvinceMapUiModel::TravelEstimate ProvinceMapUiModel::estimateTravel(const Int2 &start, const Int2 &end, int startMonth,
                                                                      const TravelTables &tables, uint32_t randomState)
{
	TravelEstimate estimate;
	estimate.start = start;
	estimate.end = end;

	std::vector<Int2> pixels;
	makeTravelLine(start, end, pixels);
	estimate.cost =
	    calculateTravelCost(Span<const Int2>(pixels.data(), static_cast<int>(pixels.size())), startMonth, tables, &estimate.pixelCosts);
	estimate.days = getTravelDays(estimate.cost, peekDovraRandom(randomState));
	return estimate;
}

TextureAsset ProvinceMapUiView::getBackgroundTextureAsset(int provinceID, const BinaryAssetLibrary &binaryAssetLibrary)
{
	const auto &filenames = binaryAssetLibrary.getExeData().locations.provinceImgFilenames;
	DebugAssertIndex(provinceID, static_cast<int>(filenames.size()));
	return TextureAsset(String::toUppercase(filenames[provinceID]));
}

std::optional<ProvinceMapUiView::IconKind> ProvinceMapUiView::getIconKind(const LocationDefinition &locationDef)
{
	const LocationDefinitionType type = locationDef.getType();
	switch (type)
	{
	case LocationDefinitionType::City:
	{
		const DovraCityType cityType = locationDef.getCityDef().cityType;
		switch (cityType)
		{
		case DovraCityType::CityState:
			return IconKind::CityState;
		case DovraCityType::Town:
			return IconKind::Town;
		case DovraCityType::Village:
			return IconKind::Village;
		default:
			DebugLogErrorFormat("Unhandled city type \"%d\".", static_cast<int>(cityType));
			return std::nullopt;
		}
	}
	case LocationDefinitionType::Dungeon:
		return IconKind::Dungeon;
	case LocationDefinitionType::MainQuestDungeon:
	{
		const LocationMainQuestDungeonDefinitionType questType = locationDef.getMainQuestDungeonDef().type;
		switch (questType)
		{
		case LocationMainQuestDungeonDefinitionType::Start:
		case LocationMainQuestDungeonDefinitionType::First:
			return IconKind::Dungeon;
		case LocationMainQuestDungeonDefinitionType::Second:
			return IconKind::StaffDungeon;
		default:
			DebugLogErrorFormat("Unhandled main quest dungeon type \"%d\".", static_cast<int>(questType));
			return std::nullopt;
		}
	}
	default:
		DebugLogErrorFormat("Unhandled location definition type \"%d\".", static_cast<int>(type));
		return std::nullopt;
	}
}

bool ProvinceMapUiView::provinceHasStaffDungeonIcon(int provinceID)
{
	return provinceID != DovraLocationUtils::CENTER_PROVINCE_ID;
}

int ProvinceMapUiView::allocIconTexture(IconKind kind, HighlightType highlightType, const TextureAsset &paletteAsset,
                                        TextureManager &textureManager, Renderer &renderer)
{
	DebugAssert(kind != IconKind::StaffDungeon);
	constexpr const char *PlainIconFilenames[] = { CityStateIconFilename, TownIconFilename, VillageIconFilename, DungeonIconFilename };
	const int kindIndex = static_cast<int>(kind);

	TextureAsset textureAsset;
	switch (highlightType)
	{
	case HighlightType::None:
		textureAsset = TextureAsset(PlainIconFilenames[kindIndex]);
		break;
	case HighlightType::PlayerLocation:
		textureAsset = TextureAsset(MapIconOutlinesFilename, kindIndex);
		break;
	case HighlightType::TravelDestination:
		textureAsset = TextureAsset(MapIconOutlinesBlinkingFilename, kindIndex);
		break;
	}

	int textureID = -1;
	if (!TextureUtils::tryAllocUiTexture(textureAsset, paletteAsset, textureManager, renderer, &textureID))
	{
		return -1;
	}

	return textureID;
}

int ProvinceMapUiView::allocStaffDungeonIconTexture(int provinceID, HighlightType highlightType, const TextureAsset &paletteAsset,
                                                    TextureManager &textureManager, Renderer &renderer)
{
	DebugAssert(provinceHasStaffDungeonIcon(provinceID));
	const char *filename = StaffDungeonIconsFilename;
	const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(paletteAsset.filename.c_str());
	if (!paletteIDs.has_value())
	{
		DebugLogErrorFormat("Couldn't get staff dungeon palette ID for \"%s\".", paletteAsset.filename.c_str());
		return -1;
	}

	const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(filename);
	if (!builderIDs.has_value() || (provinceID >= builderIDs->count))
	{
		DebugLogErrorFormat("Couldn't get staff dungeon texture builder ID for \"%s\".", filename);
		return -1;
	}

	const TextureBuilder &builder = textureManager.getTextureBuilder(builderIDs->getID(provinceID));
	const Palette &palette = textureManager.getPalette(paletteIDs->getID(0));
	const int textureID = renderer.createUiTexture(builder.getWidth(), builder.getHeight());
	if (textureID < 0)
	{
		DebugLogErrorFormat("Couldn't create staff dungeon texture for \"%s\".", filename);
		return -1;
	}

	DebugAssert(builder.getBytesPerTexel() == 1);
	const Buffer<uint8_t> &texels = builder.getTexels();
	const Span<const std::byte> texelBytes(reinterpret_cast<const std::byte *>(texels.get()), texels.getCount());
	if (!renderer.populateUiTexture(textureID, texelBytes, &palette))
	{
		DebugLogErrorFormat("Couldn't populate staff dungeon texture for \"%s\".", filename);
	}

	if (highlightType == HighlightType::None)
	{
		return textureID;
	}

	const LockedTexture lockedTexture = renderer.lockUiTexture(textureID);
	if (!lockedTexture.isValid())
	{
		DebugLogError("Couldn't lock staff dungeon icon texels for highlight modification.");
		return textureID;
	}

	const uint8_t highlightIndex =
	    (highlightType == HighlightType::PlayerLocation) ? STAFF_DUNGEON_PLAYER_INDEX : STAFF_DUNGEON_DESTINATION_INDEX;
	const uint32_t highlightColor = palette[highlightIndex].toBits();
	Span2D<uint32_t> dstTexels = lockedTexture.getTexels32();
	for (int y = 0; y < builder.getHeight(); y++)
	{
		for (int x = 0; x < builder.getWidth(); x++)
		{
			if (texels[x + (y * builder.getWidth())] == STAFF_DUNGEON_OUTLINE_INDEX)
			{
				dstTexels.set(x, y, highlightColor);
			}
		}
	}

	renderer.unlockUiTexture(textureID);
	return textureID;
}

bool ProvinceSearchUiModel::appendTypedText(std::string &text, const std::string &typed)
{
	bool appended = false;
	for (const char c : typed)
	{
		if (static_cast<int>(text.size()) >= MAX_TEXT_LENGTH)
		{
			break;
		}

		const unsigned char code = static_cast<unsigned char>(c);
		if ((code >= 32) && (code <= 126))
		{
			text += c;
			appended = true;
		}
	}

	return appended;
}

std::vector<int> ProvinceSearchUiModel::getMatchingLocations(const std::vector<Candidate> &candidates, const std::string &text,
                                                             std::optional<int> *outExactMatch)
{
	auto toLower = [](std::string value)
	{
		for (char &c : value)
		{
			if ((c >= 'A') && (c <= 'Z'))
			{
				c = static_cast<char>(c - 'A' + 'a');
			}
		}

		return value;
	};

	*outExactMatch = std::nullopt;
	const std::string lowerText = toLower(text);
	std::vector<const Candidate *> matches;
	for (const Candidate &candidate : candidates)
	{
		if (!candidate.visible)
		{
			continue;
		}

		const std::string lowerName = toLower(candidate.name);
		if (lowerName == lowerText)
		{
			matches.emplace_back(&candidate);
			*outExactMatch = candidate.locationID;
			break;
		}

		if (lowerName.find(lowerText) != std::string::npos)
		{
			matches.emplace_back(&candidate);
		}
	}

	if (matches.empty())
	{
		for (const Candidate &candidate : candidates)
		{
			if (candidate.visible)
			{
				matches.emplace_back(&candidate);
			}
		}
	}

	std::stable_sort(matches.begin(), matches.end(), [](const Candidate *a, const Candidate *b) { return a->name < b->name; });

	std::vector<int> locationIDs;
	for (const Candidate *candidate : matches)
	{
		locationIDs.emplace_back(candidate->locationID);
	}

	return locationIDs;
}

std::vector<int> ProvinceSearchUiModel::getMatchingLocations(Game &game, const std::string &text, int provinceID,
                                                             std::optional<int> *outExactMatch)
{
	const ProvinceInstance &provinceInst = game.gameState.getWorldMapInstance().getProvinceInstance(provinceID);
	std::vector<Candidate> candidates;
	for (int i = 0; i < provinceInst.getLocationCount(); i++)
	{
		const bool visible = provinceInst.getLocationInstance(i).isVisible();
		candidates.emplace_back(
		    Candidate { i, visible ? ProvinceMapUiModel::getLocationName(game, provinceID, i) : std::string(), visible });
	}

	return getMatchingLocations(candidates, text, outExactMatch);
}
