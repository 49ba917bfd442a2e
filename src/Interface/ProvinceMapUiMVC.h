#ifndef PROVINCE_MAP_UI_MVC_H
#define PROVINCE_MAP_UI_MVC_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Assets/TextureAsset.h"
#include "Game/TravelData.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "Time/Date.h"

#include "utilities/Span.h"

class BinaryAssetLibrary;
class CityDataFile;
class ExeData;
class Game;
class GameState;
class LocationDefinition;
class ProvinceDefinition;
class Renderer;
class TextureManager;

// The province map's rules: location names, and the journey's line across the world map, its cost, its days
// and the estimate text.
namespace ProvinceMapUiModel
{
	// The pending journey that the game state holds.
	using TravelData = ::TravelData;

	constexpr uint32_t COST_PER_DAY = 100;
	constexpr uint32_t COST_PER_MONTH = 3000;
	constexpr uint32_t SPREAD_START_COST = 2100;      // From here the days spread by -5 to +4.
	constexpr uint32_t LONGEST_JOURNEY_COST = 200100; // From here every journey takes 1995 to 2004 days.
	constexpr int LONGEST_JOURNEY_DAYS = 1995;
	constexpr int PIXEL_SPEED_COST = 2000; // A pixel costs this divided by its speed factor.
	constexpr int CLIMATE_COUNT = 7;
	constexpr int WEATHER_COUNT = 8;
	constexpr int FIRST_CLIMATE_CODE = 248;
	constexpr int DISTANCE_PER_PIXEL = 20;

	// The location instance's own name when it has one, else its definition's.
	std::string getLocationName(const GameState &gameState, int provinceID, int locationID);
	std::string getLocationName(Game &game, int provinceID, int locationID);

	// Whether the location of the province is where the player is: the same province rectangle and the same
	// location name and point.
	bool isPlayerLocation(const GameState &gameState, const ProvinceDefinition &provinceDef, int locationID);

	// The location's point of its province map on the 320 x 200 world map.
	Int2 getGlobalPoint(const LocationDefinition &locationDef, const ProvinceDefinition &provinceDef);

	// The pixels of the line from start to end, both included, in walking order.
	void makeTravelLine(const Int2 &start, const Int2 &end, std::vector<Int2> &outPixels);

	// What a journey's cost reads: the world-map terrain picture (climate codes 248 to 254), the speed tables
	// of the executable (7 climates x 12 months, 7 climates x 8 weathers), the weather of each world quarter
	// and the provinces' rectangles that give the quarters.
	struct TravelTables
	{
		Span<const uint8_t> terrain;
		Span<const uint8_t> climateSpeedTables;
		Span<const uint8_t> weatherSpeedTables;
		Span<const int> quarterWeathers;
		const CityDataFile *cityData;

		static TravelTables make(const BinaryAssetLibrary &binaryAssetLibrary, const GameState &gameState);
	};

	// One pixel of a journey. Values the pixel has none of are -1.
	struct TravelPixelCost
	{
		Int2 pixel;
		int quarter = -1;
		int climate = -1;
		int month = -1;
		int weather = -1;
		int speedFactor = -1; // Weather factor x climate factor / 100.
		uint32_t cost = 0;
	};

	// The total cost of the pixels, starting in the month (0 to 11); each pixel's month counts from the cost so far.
	// A speed factor of 0 adds nothing. The terrain picture and the quarters are outside data: a pixel outside the
	// picture or every province, with a terrain byte outside 248 to 254 or a weather outside 0 to 7 adds nothing,
	// with one error line for the journey. Each pixel's record is appended to outCosts when given.
	uint32_t calculateTravelCost(Span<const Int2> pixels, int startMonth, const TravelTables &tables,
	                             std::vector<TravelPixelCost> *outCosts = nullptr);

	// The value the game's generator of this state would give next, without stepping it.
	int peekDovraRandom(uint32_t state);

	// The days of a journey of that cost; randomValue spreads long journeys.
	int getTravelDays(uint32_t cost, int randomValue);

	// The executable's line-broken texts: carriage returns become line feeds, and its terminator goes.
	std::string makeTerminatedText(const std::string &text);

	// The date template filled with the weekday (by day of the month), the day with its suffix, the month and year.
	std::string makeDateText(const Date &date, const ExeData &exeData);

	// The date the days later, one day at a time.
	Date getArrivalDate(const Date &date, int days);

	// 20 x (the larger plus a quarter of the smaller difference).
	int getTravelDistance(const Int2 &start, const Int2 &end);

	// The estimate: where the destination lies, today's date, the days, the distance and the arrival date.
	// A destination of another kind than city, dungeon or main-quest dungeon is fatal.
	std::string makeTravelText(const ExeData &exeData, const Date &date, const Int2 &start, const Int2 &end,
	                           const LocationDefinition &destinationDef, const ProvinceDefinition &destinationProvinceDef,
	                           const std::string &destinationName, int travelDays);

	// The same for the game's pending journey from the player's location.
	std::string makeTravelText(Game &game, int provinceID, const LocationDefinition &currentLocationDef,
	                           const ProvinceDefinition &currentProvinceDef, int locationID);

	// A selection of the player's own location, naming it.
	std::string makeAlreadyAtDestinationText(const ExeData &exeData, const std::string &locationName);

	// Everything a selection computes: the line, its pixels' costs, the total and the days.
	struct TravelEstimate
	{
		Int2 start, end;
		std::vector<TravelPixelCost> pixelCosts;
		uint32_t cost = 0;
		int days = 0;
	};

	TravelEstimate estimateTravel(const Int2 &start, const Int2 &end, int startMonth, const TravelTables &tables, uint32_t randomState);
} // namespace ProvinceMapUiModel

// What the province map shows and how it draws it.
namespace ProvinceMapUiView
{
	enum class HighlightType
	{
		None = 0,
		PlayerLocation = 1,
		TravelDestination = 2
	};

	constexpr int HIGHLIGHT_TYPE_COUNT = 3;

	// City-state, town, village, dungeon, staff dungeon.
	enum class IconKind
	{
		CityState,
		Town,
		Village,
		Dungeon,
		StaffDungeon
	};

	constexpr int ICON_KIND_COUNT = 5;

	constexpr const char *LocationFontName = "DOVRAFNT.DAT";
	constexpr const char *TextPopUpFontName = "DOVRAFNT.DAT";
	constexpr Color PopUpTextColor(52, 24, 8, 255);
	constexpr Color LocationShadowColor(48, 48, 48, 255);
	constexpr int LOCATION_SHADOW_OFFSET_X = 1;
	constexpr int LOCATION_NAME_OFFSET_Y = 10; // The name sits this far above its icon.
	constexpr int NAME_AREA_LEFT = 2;          // The name stays inside (2, 2)-(318, 198).
	constexpr int NAME_AREA_TOP = 2;
	constexpr int NAME_AREA_RIGHT = 318;
	constexpr int NAME_AREA_BOTTOM = 198;

	constexpr double BLINK_PERIOD_SECONDS = 0.2;
	constexpr double BLINK_SHOWN_PERCENT = 0.75;

	constexpr int SEARCH_PARCHMENT_WIDTH = 280;
	constexpr int SEARCH_PARCHMENT_HEIGHT = 40;

	constexpr const char *CityStateIconFilename = "CITY.IMG";
	constexpr const char *TownIconFilename = "TOWN.IMG";
	constexpr const char *VillageIconFilename = "VILLAGE.IMG";
	constexpr const char *DungeonIconFilename = "DUNGEON.IMG";
	constexpr const char *MapIconOutlinesFilename = "MAPOUT.CIF";
	constexpr const char *MapIconOutlinesBlinkingFilename = "MAPBLINK.CIF";
	constexpr const char *StaffDungeonIconsFilename = "STAFDUNG.CIF";
	constexpr const char *PopUp8Filename = "POPUP8.IMG";

	constexpr uint8_t STAFF_DUNGEON_OUTLINE_INDEX = 220;
	constexpr uint8_t STAFF_DUNGEON_PLAYER_INDEX = 194;
	constexpr uint8_t STAFF_DUNGEON_DESTINATION_INDEX = 223;

	// Entry provinceID of the executable's province pictures, in capitals, as a whole-file asset; an ID over 8 is fatal.
	TextureAsset getBackgroundTextureAsset(int provinceID, const BinaryAssetLibrary &binaryAssetLibrary);

	// The icon kind of a location; nothing after an error line for a kind outside the tables.
	std::optional<IconKind> getIconKind(const LocationDefinition &locationDef);

	// Every province but the centre one.
	bool provinceHasStaffDungeonIcon(int provinceID);

	// The icon of a city-state, town, village or dungeon for the highlight: a UI texture the caller owns; -1 after an
	// error line when it can't be made.
	int allocIconTexture(IconKind kind, HighlightType highlightType, const TextureAsset &paletteAsset, TextureManager &textureManager,
	                     Renderer &renderer);

	// Image provinceID of the staff dungeon icons in the first palette of the asset's file; the outlines recolour
	// its texels of index 220. -1 after an error line when the palette or image is missing or no texture can be
	// made; a texture that can't be filled or locked is still returned after an error line.
	int allocStaffDungeonIconTexture(int provinceID, HighlightType highlightType, const TextureAsset &paletteAsset,
	                                 TextureManager &textureManager, Renderer &renderer);
} // namespace ProvinceMapUiView

// The location search's rules.
namespace ProvinceSearchUiModel
{
	constexpr int MAX_TEXT_LENGTH = 20;

	// One location as the search sees it.
	struct Candidate
	{
		int locationID;
		std::string name;
		bool visible;
	};

	// Appends the printable characters (32 to 126) of the typed text until the text holds 20; whether any was.
	bool appendTypedText(std::string &text, const std::string &typed);

	// The visible candidates whose name equals the text but for the case of A-Z (the scan stops there and records it
	// as the exact match) or contains it; every visible one when none does. Sorted by name in byte order.
	std::vector<int> getMatchingLocations(const std::vector<Candidate> &candidates, const std::string &text,
	                                      std::optional<int> *outExactMatch);

	// The same over the shown province's locations.
	std::vector<int> getMatchingLocations(Game &game, const std::string &text, int provinceID, std::optional<int> *outExactMatch);
} // namespace ProvinceSearchUiModel

namespace ProvinceSearchUiView
{
	constexpr const char *TitleFontName = "DOVRAFNT.DAT";
	constexpr const char *TextEntryFontName = "DOVRAFNT.DAT";
	constexpr const char *ListFontName = "DOVRAFNT.DAT";
	constexpr int LIST_LINE_COUNT = 6;
	constexpr int LIST_LINE_LENGTH = 17;
} // namespace ProvinceSearchUiView

#endif
