#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/CityDataFile.h"
#include "Assets/ExeData.h"
#include "Assets/WorldMapTerrain.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Math/DovraRandom.h"
#include "WorldMap/ProvinceDefinition.h"
#include "kit/BinaryAssetWriter.h"
#include "kit/GameTables.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TestPatterns.h"

namespace
{
	using ProvinceMapUiModel::TravelPixelCost;
	using TestKit::captureStderr;

	// The kit's province grid, with terrain and tables a test fills in.
	class TravelCostTest : public testing::Test
	{
	protected:
		CityDataFile cityData;
		std::vector<uint8_t> terrain = std::vector<uint8_t>(WorldMapTerrain::PIXEL_COUNT, 248);
		std::array<uint8_t, 84> climateSpeeds {};
		std::array<uint8_t, 56> weatherSpeeds {};
		std::array<int, 36> weathers {};

		void SetUp() override
		{
			TestKit::SyntheticInstallation installation;
			TestKit::ProvinceMapPlaces::add(installation);
			const std::string &bytes = installation.files.at("CITYDATA.65");
			ASSERT_TRUE(cityData.initFromBytes(
			    "CITYDATA.65", Span<const std::byte>(reinterpret_cast<const std::byte *>(bytes.data()), static_cast<int>(bytes.size()))));
			climateSpeeds.fill(100);
		}

		ProvinceMapUiModel::TravelTables makeTables() const
		{
			ProvinceMapUiModel::TravelTables tables;
			tables.terrain = Span<const uint8_t>(this->terrain.data(), static_cast<int>(this->terrain.size()));
			tables.climateSpeedTables = Span<const uint8_t>(this->climateSpeeds.data(), 84);
			tables.weatherSpeedTables = Span<const uint8_t>(this->weatherSpeeds.data(), 56);
			tables.quarterWeathers = Span<const int>(this->weathers.data(), 36);
			tables.cityData = &this->cityData;
			return tables;
		}

		uint32_t cost(const std::vector<Int2> &pixels, int startMonth, std::vector<TravelPixelCost> *outCosts = nullptr)
		{
			return ProvinceMapUiModel::calculateTravelCost(Span<const Int2>(pixels.data(), static_cast<int>(pixels.size())), startMonth,
			                                               this->makeTables(), outCosts);
		}
	};

	std::vector<Int2> makeLine(const Int2 &start, const Int2 &end)
	{
		std::vector<Int2> pixels;
		ProvinceMapUiModel::makeTravelLine(start, end, pixels);
		return pixels;
	}
} // namespace

TEST(ProvinceMapUiModelTest, TheTravelLineWalksFromStartToEndBothIncluded)
{
	EXPECT_EQ(makeLine(Int2(5, 5), Int2(5, 5)), (std::vector<Int2> { Int2(5, 5) }));
	EXPECT_EQ(makeLine(Int2(0, 0), Int2(4, 2)), (std::vector<Int2> { Int2(0, 0), Int2(1, 0), Int2(2, 1), Int2(3, 1), Int2(4, 2) }));
	// Walked the other way, the line takes its diagonal steps at other pixels.
	EXPECT_EQ(makeLine(Int2(4, 2), Int2(0, 0)), (std::vector<Int2> { Int2(4, 2), Int2(3, 2), Int2(2, 1), Int2(1, 1), Int2(0, 0) }));
	EXPECT_EQ(makeLine(Int2(3, 7), Int2(3, 4)), (std::vector<Int2> { Int2(3, 7), Int2(3, 6), Int2(3, 5), Int2(3, 4) }));
	EXPECT_EQ(makeLine(Int2(1, 1), Int2(3, 3)), (std::vector<Int2> { Int2(1, 1), Int2(2, 2), Int2(3, 3) }));

	// A steep line steps in y every pixel and in x now and then; it never skips a pixel.
	const std::vector<Int2> steep = makeLine(Int2(10, 0), Int2(13, 20));
	ASSERT_EQ(steep.size(), 21u);
	for (size_t i = 1; i < steep.size(); i++)
	{
		EXPECT_EQ(steep[i].y - steep[i - 1].y, 1);
		EXPECT_LE(steep[i].x - steep[i - 1].x, 1);
	}

	EXPECT_EQ(steep.back(), Int2(13, 20));
}

TEST_F(TravelCostTest, APixelCosts2000OverItsSpeedFactorAndAZeroFactorAddsNothing)
{
	// Climate 2 (code 250), month 4, weather 3 in quarter 0.
	terrain[(3 * 320) + 3] = 250;
	weathers[0] = 3;
	climateSpeeds[(2 * 12) + 4] = 40;
	weatherSpeeds[(2 * 8) + 3] = 50;
	std::vector<TravelPixelCost> costs;
	EXPECT_EQ(cost({ Int2(3, 3) }, 4, &costs), 2000u / 20u);
	ASSERT_EQ(costs.size(), 1u);
	EXPECT_EQ((std::vector<int> { costs[0].quarter, costs[0].climate, costs[0].month, costs[0].weather, costs[0].speedFactor }),
	          (std::vector<int> { 0, 2, 4, 3, 20 }));

	// A weather factor of 0 counts as 100; a climate factor of 0 adds nothing, without a message.
	weatherSpeeds[(2 * 8) + 3] = 0;
	EXPECT_EQ(cost({ Int2(3, 3) }, 4), 2000u / 40u);
	climateSpeeds[(2 * 12) + 4] = 0;
	std::string log = captureStderr([&]() { EXPECT_EQ(cost({ Int2(3, 3) }, 4), 0u); });
	EXPECT_TRUE(log.empty()) << log;

	// The quarter: east of the middle of the province's width, south of the middle of its height.
	weathers = {};
	weathers[(1 * 4) + 3] = 7;
	climateSpeeds.fill(100);
	costs.clear();
	cost({ Int2(106 + 90, 60) }, 0, &costs);
	EXPECT_EQ(costs[0].quarter, 7);
	EXPECT_EQ(costs[0].weather, 7);
}

TEST_F(TravelCostTest, TheMonthStepsEvery3000UnitsAndWrapsAtTheYearsEnd)
{
	// Every pixel costs 1000: the months change after three pixels.
	climateSpeeds.fill(2);
	std::vector<TravelPixelCost> costs;
	const std::vector<Int2> pixels = makeLine(Int2(0, 10), Int2(7, 10));
	EXPECT_EQ(cost(pixels, 11, &costs), 8000u);
	std::vector<int> months;
	for (const TravelPixelCost &pixelCost : costs)
	{
		months.push_back(pixelCost.month);
	}

	EXPECT_EQ(months, (std::vector<int> { 11, 11, 11, 0, 0, 0, 1, 1 }));

	// Month 0 is the slowest: the pixels after the first 3000 of a journey starting in it run faster.
	climateSpeeds.fill(100);
	climateSpeeds[0] = 1;
	EXPECT_EQ(cost(makeLine(Int2(0, 10), Int2(2, 10)), 0), 2000u + 2000u + 20u);
}

TEST_F(TravelCostTest, PixelsTheDataDoesNotCoverAddNothingWithOneErrorLinePerJourney)
{
	terrain[(10 * 320) + 1] = 247;
	terrain[(10 * 320) + 2] = 255;
	const std::vector<Int2> pixels = makeLine(Int2(0, 10), Int2(3, 10));
	uint32_t total = 0;
	const std::string log = captureStderr([&]() { total = cost(pixels, 0); });
	EXPECT_EQ(total, 40u);
	EXPECT_NE(log.find("Error: Pixel (1, 10) of the journey has terrain byte 247; it adds nothing."), std::string::npos) << log;
	EXPECT_EQ(log.find("Error", log.find("Error") + 1), std::string::npos) << log;

	// Between the provinces' rectangles, outside the picture, and in a quarter whose weather the tables lack.
	struct FaultCase
	{
		Int2 pixel;
		const char *message;
	};

	weathers[4] = 8;
	const FaultCase cases[] = { { Int2(319, 199), "Pixel (319, 199) of the journey lies in no province" },
		                        { Int2(-1, 5), "Pixel (-1, 5) of the journey lies outside the world map" },
		                        { Int2(320, 5), "Pixel (320, 5) of the journey lies outside the world map" },
		                        { Int2(110, 5), "Pixel (110, 5) of the journey has a weather outside the tables" } };
	for (const FaultCase &faultCase : cases)
	{
		const std::string faultLog = captureStderr([&]() { EXPECT_EQ(cost({ faultCase.pixel }, 0), 0u); });
		EXPECT_NE(faultLog.find(faultCase.message), std::string::npos) << faultLog;
	}
}

TEST(ProvinceMapUiModelTest, DaysFollowTheCostWithASpreadForLongJourneys)
{
	struct DaysCase
	{
		uint32_t cost;
		int randomValue;
		int days;
	};

	const DaysCase cases[] = { { 0, 7, 1 },         { 99, 7, 1 },        { 100, 7, 1 },        { 2099, 7, 20 },
		                       { 2100, 0, 16 },     { 2100, 9, 25 },     { 2100, 15, 21 },     { 200099, 3, 1998 },
		                       { 200100, 0, 1995 }, { 200100, 9, 2004 }, { 4000000, 12, 1997 } };
	for (const DaysCase &daysCase : cases)
	{
		EXPECT_EQ(ProvinceMapUiModel::getTravelDays(daysCase.cost, daysCase.randomValue), daysCase.days)
		    << daysCase.cost << " " << daysCase.randomValue;
	}

	// The spread is the generator's next value, peeked: its state stays.
	for (const uint32_t state : { 1u, 12345u, 0xFFFFFFFFu })
	{
		DovraRandom random(state);
		const int peeked = ProvinceMapUiModel::peekDovraRandom(random.getState());
		EXPECT_EQ(random.getState(), state);
		EXPECT_EQ(peeked, random.next());
	}
}

TEST(ProvinceMapUiModelTest, DateTextsFillTheTemplateAndArrivalDatesRollOver)
{
	ExeData exeData;
	TestKit::readImageExeData(exeData);
	exeData.status.date = "%s, the %u%s of %s,\rin %d.#";
	for (int i = 0; i < 7; i++)
	{
		exeData.calendar.weekdayNames[i] = "W" + std::to_string(i);
	}

	for (int i = 0; i < 12; i++)
	{
		exeData.calendar.monthNames[i] = "M" + std::to_string(i);
	}

	struct DateCase
	{
		int day;
		const char *dayText;
	};

	const DateCase cases[] = { { 0, "W0, the 1st" },   { 10, "W3, the 11th" }, { 11, "W4, the 12th" }, { 12, "W5, the 13th" },
		                       { 20, "W6, the 21st" }, { 21, "W0, the 22nd" }, { 22, "W1, the 23rd" }, { 29, "W1, the 30th" } };
	for (const DateCase &dateCase : cases)
	{
		EXPECT_EQ(ProvinceMapUiModel::makeDateText(Date(389, 4, dateCase.day), exeData),
		          std::string(dateCase.dayText) + " of M4,\nin 389.");
	}

	const Date arrival = ProvinceMapUiModel::getArrivalDate(Date(389, 11, 29), 1);
	EXPECT_EQ((std::vector<int> { arrival.year, arrival.month, arrival.day }), (std::vector<int> { 390, 0, 0 }));
	const Date later = ProvinceMapUiModel::getArrivalDate(Date(389, 10, 20), 45);
	EXPECT_EQ((std::vector<int> { later.year, later.month, later.day }), (std::vector<int> { 390, 0, 5 }));
	EXPECT_EQ(ProvinceMapUiModel::getTravelDistance(Int2(10, 10), Int2(2, 30)), 20 * (20 + 2));
}

TEST(ProvinceMapUiModelTest, TheEstimateNamesThePlaceTodayTheDaysTheDistanceAndTheArrival)
{
	ExeData exeData;
	TestKit::readImageExeData(exeData);
	exeData.travel.locationFormatTexts = { "Dungeon %s\rin %s.", "Centre %s of %s.", "The %s of %s in %s." };
	exeData.travel.arrivalPopUpDate = "Today is ";
	exeData.travel.dayPrediction = { "It takes\r", "%d days.\r" };
	exeData.travel.distancePrediction = "%d miles.\r";
	exeData.travel.arrivalDatePrediction = "Arrive on ";
	exeData.status.date = "%s %u%s %s %d.#";
	exeData.travel.alreadyAtDestination = "You are in %s.\r#";

	TestKit::SyntheticInstallation installation;
	TestKit::ProvinceMapPlaces::add(installation);
	const std::map<std::string, std::string> files = installation.assets.writeFiles();
	auto asBytes = [](const std::string &bytes)
	{ return Span<const std::byte>(reinterpret_cast<const std::byte *>(bytes.data()), static_cast<int>(bytes.size())); };
	CityDataFile cityData;
	ASSERT_TRUE(cityData.initFromBytes("CITYDATA.65", asBytes(files.at("CITYDATA.65"))));
	WorldMapTerrain terrain;
	std::istringstream terrainStream(files.at("TERRAIN.IMG"));
	ASSERT_TRUE(terrain.initFromStream("TERRAIN.IMG", terrainStream));

	ProvinceDefinition province2, centre;
	province2.init(2, exeData, cityData, terrain);
	centre.init(8, exeData, cityData, terrain);
	const std::string today = exeData.calendar.weekdayNames[3] + " 4th " + exeData.calendar.monthNames[1] + " 389.";
	const std::string arrival = exeData.calendar.weekdayNames[1] + " 9th " + exeData.calendar.monthNames[2] + " 389.";
	const Date date(389, 1, 3);
	const std::string rest = "Today is " + today + "\n\nIt takes\n35 days.\n" + "220 miles.\nArrive on " + arrival;

	const LocationDefinition &town = province2.getLocationDef(9);
	const std::string townText =
	    ProvinceMapUiModel::makeTravelText(exeData, date, Int2(0, 0), Int2(10, 4), town, province2, "Townsend", 35);
	EXPECT_EQ(townText, std::string("The ") + town.getCityDef().typeName + " of Townsend in " + province2.getName() + "." + rest);

	const std::string dungeonText =
	    ProvinceMapUiModel::makeTravelText(exeData, date, Int2(0, 0), Int2(10, 4), province2.getLocationDef(40), province2, "Deep", 35);
	EXPECT_EQ(dungeonText, "Dungeon Deep\nin " + province2.getName() + "." + rest);

	// Any place of the centre province takes the centre's text.
	const std::string centreText =
	    ProvinceMapUiModel::makeTravelText(exeData, date, Int2(0, 0), Int2(10, 4), centre.getLocationDef(3), centre, "Capital", 35);
	EXPECT_EQ(centreText, "Centre Capital of " + centre.getName() + "." + rest);

	EXPECT_EQ(ProvinceMapUiModel::makeAlreadyAtDestinationText(exeData, "Home"), "You are in Home.\n");
}

TEST(ProvinceSearchUiModelTest, TypingKeepsTwentyPrintableCharacters)
{
	std::string text;
	EXPECT_TRUE(ProvinceSearchUiModel::appendTypedText(text, "abc\tdef"));
	EXPECT_EQ(text, "abcdef");
	EXPECT_TRUE(ProvinceSearchUiModel::appendTypedText(text, std::string(25, 'x')));
	EXPECT_EQ(text, "abcdef" + std::string(14, 'x'));
	EXPECT_FALSE(ProvinceSearchUiModel::appendTypedText(text, "y"));

	std::string other = "a";
	EXPECT_FALSE(ProvinceSearchUiModel::appendTypedText(other, "\t\x7F\x80\n"));
	EXPECT_EQ(other, "a");
}

TEST(ProvinceSearchUiModelTest, MatchesExactNamesPartsOrEverythingSortedByBytes)
{
	const std::vector<ProvinceSearchUiModel::Candidate> candidates = { { 0, "Rivermoot", true },     { 1, "riverbend", true },
		                                                               { 2, "Oakstead", true },      { 3, "River", true },
		                                                               { 4, "Hidden River", false }, { 5, "Stonegate", true },
		                                                               { 6, "stonegate", true } };

	struct SearchCase
	{
		const char *text;
		std::vector<int> locationIDs;
		std::optional<int> exactMatch;
	};

	const SearchCase cases[] = { { "", { 2, 3, 0, 5, 1, 6 }, std::nullopt }, // Every visible one, capitals first.
		                         { "OAK", { 2 }, std::nullopt },             // The only partial match.
		                         { "ivermo", { 0 }, std::nullopt },
		                         { "rIvEr", { 3, 0, 1 }, 3 }, // Exact in any case; the scan stops there.
		                         { "rivermoot", { 0 }, 0 },
		                         { "gate", { 5, 6 }, std::nullopt },               // Two partial matches.
		                         { "hidden", { 2, 3, 0, 5, 1, 6 }, std::nullopt }, // Invisible: no match, so every visible one.
		                         { "zzz", { 2, 3, 0, 5, 1, 6 }, std::nullopt },
		                         { "STONEGATE", { 5 }, 5 } };

	for (const SearchCase &searchCase : cases)
	{
		std::optional<int> exactMatch = 42;
		EXPECT_EQ(ProvinceSearchUiModel::getMatchingLocations(candidates, searchCase.text, &exactMatch), searchCase.locationIDs)
		    << searchCase.text;
		EXPECT_EQ(exactMatch, searchCase.exactMatch) << searchCase.text;
	}
}
