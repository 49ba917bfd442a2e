#ifndef FAST_TRAVEL_UI_MVC_H
#define FAST_TRAVEL_UI_MVC_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Math/Vector2i.h"
#include "Time/Clock.h"
#include "Time/Date.h"
#include "WorldMap/DovraCityType.h"

class DovraRandom;
class DovraTemplateDat;
class ExeData;
class Game;

// The arrival's rules: the time a journey takes, the risk of a diseased traveller and the city's greeting.
namespace FastTravelUiModel
{
	constexpr int MAX_EXTRA_HOURS = 22; // A journey also takes 0 to 22 hours.
	constexpr int DISEASE_SAFE_DAYS = 10;
	constexpr double DISEASE_CHANCE_PER_DAY = 0.01;
	constexpr int CITY_STATE_GREETING_BASE_KEY = 600;
	constexpr int TOWN_GREETING_KEY = 1422;
	constexpr int VILLAGE_GREETING_KEY = 1423;
	constexpr int ARRIVAL_LINE_LENGTH = 50;

	// The days, then the hours one at a time; midnight starts the next day.
	void advanceTime(int days, int hours, Date *date, Clock *clock);

	// The chance a diseased traveller dies on the way: none under 10 days, then 1 % a day past 10, at most certain.
	std::optional<double> getDiseaseDeathChance(int travelDays);

	// The TEMPLATE.DAT key of the greetings of a city: its own for a city-state, the shared one of towns or villages.
	int getGreetingKey(int provinceID, int locationID, DovraCityType cityType);

	// The texts of the entry of list 0, or none (after an error line) where the file has none for the key.
	std::optional<std::vector<std::string>> tryGetGreetings(const DovraTemplateDat &templateDat, int key);

	// A person's name of the province's people for the ruler's sex, drawn from the generator.
	using RulerNameFunc = std::function<std::string(bool isMale, DovraRandom &random)>;

	// A town's or village's greeting with its markers filled: "%cn" the city's name, "%t" the ruler's title and
	// "%rf" the first word of the ruler's name (nothing, after an error line, for an empty name), each at its first
	// place. The ruler is the city's own: the generator is seeded from the city's world-map point for the title and
	// again for the name, which draws on from there.
	std::string fillGreetingMarkers(const std::string &greeting, const std::string &cityName, const Int2 &globalPoint, int provinceID,
	                                DovraCityType cityType, const ExeData &exeData, const RulerNameFunc &makeRulerName,
	                                DovraRandom &random);

	// Where the traveller is, the date and the days on the road, then the greeting (may be empty), in lines of at
	// most 50 characters with every carriage return a space and single spaces.
	std::string makeArrivalText(const ExeData &exeData, int provinceID, int locationID, const std::string &cityName,
	                            const std::string &provinceName, const Date &date, int travelDays, const std::string &greeting);
} // namespace FastTravelUiModel

// The end of a journey: time and weather move on, a diseased traveller may die, and the destination is built and
// queued as the next scene with its music.
namespace FastTravelUiController
{
	// Called by the world map once the journey's animation is over.
	void onAnimationFinished(Game &game, int provinceID, int locationID, int travelDays);
} // namespace FastTravelUiController

#endif
