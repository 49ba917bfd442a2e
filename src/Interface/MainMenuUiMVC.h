#ifndef MAIN_MENU_UI_MVC_H
#define MAIN_MENU_UI_MVC_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Weather/DovraWeatherType.h"
#include "World/DovraInteriorType.h"
#include "World/MapType.h"

class Game;
class LocationDefinition;
class MapDefinition;
class ProvinceDefinition;
class Random;

struct Clock;
struct MusicDefinition;
struct WeatherDefinition;

// The data of the main menu's test-game launcher: test types, their locations, the weathers, the
// selected location's name and the random location picks of a quick start. The location strings are
// identifiers the quick start recognises as much as display texts.
namespace MainMenuUiModel
{
	constexpr int TestType_MainQuest = 0;
	constexpr int TestType_Interior = 1;
	constexpr int TestType_City = 2;
	constexpr int TestType_Wilderness = 3;
	constexpr int TestType_Dungeon = 4;
	constexpr int MaxTestTypes = 5;

	constexpr int MainQuestLocationCount = 18; // The start dungeon, two per staff province, the final dungeon.

	// Name prefix, variant range (min, max) and interior type; the .MIF file is the prefix, the variant and ".MIF".
	using InteriorLocation = std::tuple<std::string, std::pair<int, int>, DovraInteriorType>;
	inline const std::vector<InteriorLocation> InteriorLocations =
	{
		{ "BS", { 1, 8 }, DovraInteriorType::House },
		{ "EQUIP", { 1, 8 }, DovraInteriorType::Equipment },
		{ "MAGE", { 1, 8 }, DovraInteriorType::MagesGuild },
		{ "NOBLE", { 1, 8 }, DovraInteriorType::Mansion },
		{ "PALACE", { 1, 5 }, DovraInteriorType::Palace },
		{ "TAVERN", { 1, 8 }, DovraInteriorType::Tavern },
		{ "TEMPLE", { 1, 8 }, DovraInteriorType::Temple },
		{ "TOWER", { 1, 8 }, DovraInteriorType::WildKeep },
		{ "TOWNPAL", { 1, 3 }, DovraInteriorType::Palace },
		{ "VILPAL", { 1, 3 }, DovraInteriorType::Palace },
		{ "WCRYPT", { 1, 8 }, DovraInteriorType::WildDen }
	};

	constexpr const char *ImperialMIF = "IMPERIAL.MIF";
	constexpr const char *RandomCity = "Random City";
	constexpr const char *RandomTown = "Random Town";
	constexpr const char *RandomVillage = "Random Village";
	inline const std::vector<std::string> CityLocations = { ImperialMIF, RandomCity, RandomTown, RandomVillage };

	constexpr const char *WildPlaceholderName = "WILD";
	inline const std::vector<std::string> WildernessLocations = { WildPlaceholderName };

	constexpr const char *RandomNamedDungeon = "Random Named";
	constexpr const char *RandomWildDungeon = "Random Wild";
	inline const std::vector<std::string> DungeonLocations = { RandomNamedDungeon, RandomWildDungeon };

	inline const std::vector<DovraWeatherType> Weathers =
	{
		DovraWeatherType::Clear, DovraWeatherType::Overcast, DovraWeatherType::Rain, DovraWeatherType::Snow,
		DovraWeatherType::SnowOvercast, DovraWeatherType::Rain2, DovraWeatherType::Overcast2, DovraWeatherType::SnowOvercast2
	};

	inline const std::unordered_map<DovraWeatherType, std::string> WeatherTypeNames =
	{
		{ DovraWeatherType::Clear, "Clear" },
		{ DovraWeatherType::Overcast, "Overcast" },
		{ DovraWeatherType::Rain, "Rain" },
		{ DovraWeatherType::Snow, "Snow" },
		{ DovraWeatherType::SnowOvercast, "Snow Overcast" },
		{ DovraWeatherType::Rain2, "Rain 2" },
		{ DovraWeatherType::Overcast2, "Overcast 2" },
		{ DovraWeatherType::SnowOvercast2, "Snow Overcast 2" }
	};

	// "Main Quest", "Interior", "City", "Wilderness" or "Dungeon"; another type is fatal.
	std::string getTestTypeName(int testType);

	// The number of locations of a test type.
	int getTestLocationCount(int testType);

	// The selected location: a main-quest dungeon's .MIF name in capitals, an interior's prefix, variant and
	// ".MIF", or the type's list entry. Values outside their ranges are fatal; the game isn't consulted.
	std::string getSelectedTestName(Game &game, int testType, int testIndex, int testIndex2);

	// The kind of map a test type starts in, and the interior's type for the interiors and dungeons (nothing for a
	// city or the wilderness). Another test type is fatal.
	MapType getTestMapType(int testType);
	std::optional<DovraInteriorType> getTestInteriorType(int testType, int testIndex);

	// Where a shuffle's seed comes from; nothing when the source failed.
	using SeedSource = std::function<std::optional<uint32_t>()>;

	// One value of the operating system's random device ("/dev/urandom"); nothing when it can't be read.
	std::optional<uint32_t> readRandomDevice();

	// The indices of the province's locations in an order of their own, independent of the game's
	// generators. A failed seed source gives a warning and a seed from the clock.
	std::vector<int> makeShuffledLocationIndices(const ProvinceDefinition &provinceDef, const SeedSource &seedSource = readRandomDevice);

	// The first city-state, town or village of a fresh shuffle; -1 when the province has none.
	int getRandomCityLocationIndex(const ProvinceDefinition &provinceDef, const SeedSource &seedSource = readRandomDevice);
}

// How the main menu leaves for play.
namespace MainMenuUiController
{
	constexpr double NEW_GAME_PAGE_SECONDS = 5.0;
	constexpr const char *NewGamePageFilenames[] = { "INTRO01.IMG", "INTRO02.IMG", "INTRO03.IMG", "INTRO04.IMG", "INTRO05.IMG",
		                                             "INTRO06.IMG", "INTRO07.IMG", "INTRO08.IMG", "INTRO09.IMG" };

	constexpr const char *NewGamePaletteName = "SCROLL03.IMG"; // Every page is coloured with it.

	// The opening scroll animation with the intro music, the nine story pages, then character creation with a
	// fresh record and its music. Without the animation's metadata the menu stays after an error line.
	void onNewGameButtonSelected(Game &game);

	// The links of the chain, as the screens' end actions call them.
	void onNewGameScrollFinished(Game &game);
	void onNewGamePagesFinished(Game &game);

	constexpr int QUICK_START_HOURS = 6;
	constexpr int QUICK_START_MINUTES = 45;
	constexpr int QUICK_START_MIN_GOLD = 50;
	constexpr int QUICK_START_GOLD_RANGE = 150;
	constexpr const char *QuickStartPlayerName = "Player";
	constexpr const char *QuickStartInteriorName = "Test Interior";
	constexpr const char *QuickStartDungeonName = "Test Dungeon"; // A "Random Named" dungeon's name on the maps.

	// A test game: a new game state, a random player armed from its class, the chosen place's map queued with
	// its music, then the game world. A place whose data can't give a map (a province without the city or
	// dungeon needed, a level file that can't be built) leaves the menu open after an error line; the game
	// state and player stay rebuilt. An unknown test name or map type is fatal. The seed source orders the
	// province's locations.
	void onQuickStartButtonSelected(Game &game, int testType, int testIndex, const std::string &mifName,
	                                const std::optional<DovraInteriorType> &optInteriorType, DovraWeatherType weatherType, MapType mapType,
	                                const MainMenuUiModel::SeedSource &seedSource = MainMenuUiModel::readRandomDevice);

	// The start music of a quick-start scene: an interior's music by its interior type, else the exterior music
	// of the weather and time; null after the warning "Missing start music.".
	const MusicDefinition *getStartMusic(const MapDefinition &activeMapDef, const WeatherDefinition &weatherDef, const Clock &clock,
	                                     Random &random);

	// A city's jingle of its type and climate; null outside a city.
	const MusicDefinition *getStartJingle(MapType activeMapType, const LocationDefinition &locationDef, Random &random);

	// The two selectors the quick start queues; they read the scene the change made active.
	const MusicDefinition *selectStartMusic(Game &game);
	const MusicDefinition *selectStartJingle(Game &game);
} // namespace MainMenuUiController

#endif
