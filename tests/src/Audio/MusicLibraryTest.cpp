#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

#include "Audio/MusicLibrary.h"
#include "Math/Random.h"

namespace
{
	struct LineCase
	{
		const char *section;
		const char *value;
		std::vector<std::string> messages; // Each line's message after "] ", in order; empty when it loads.
	};

	// The log of loading one line under the section.
	std::string loadLine(MusicLibrary &library, const std::string &section, const std::string &value)
	{
		const std::string text = "[" + section + "]\nLine=" + value + "\n";
		bool success = false;
		const std::string log = TestKit::captureStderr([&] { success = library.initFromText(text, "Music.txt"); });
		EXPECT_TRUE(success);
		return log;
	}

	std::string lineWarning(const std::string &section)
	{
		return "Warning: Couldn't parse value on music line \"Line\" in section \"" + section + "\".";
	}

	// Advances a twin of the generator by the draws the library should have made.
	Random advanced(uint32_t seed, int draws)
	{
		Random random(seed);
		for (int i = 0; i < draws; i++)
		{
			random.next();
		}

		return random;
	}
} // namespace

TEST(MusicLibrary, LinesLoadOrFailWithTheirMessages)
{
	const std::vector<LineCase> cases = {
		{ "Night", "NIGHT1.XMI", {} },
		{ "Night",
		  "NIGHT1.XMI,Loud",
		  { "Error: Expected 1 token in night music definition \"NIGHT1.XMI,Loud\" (got 2).", lineWarning("Night") } },
		{ "CharacterCreation",
		  "A,B",
		  { "Error: Expected 1 token in character creation music definition \"A,B\" (got 2).", lineWarning("CharacterCreation") } },
		{ "MainMenu", "A,B,C", { "Error: Expected 1 token in main menu music definition \"A,B,C\" (got 3).", lineWarning("MainMenu") } },
		{ "Swimming", "A,", { "Error: Expected 1 token in swimming music definition \"A,\" (got 2).", lineWarning("Swimming") } },
		{ "Cinematic", "DREAM.XMI,dreamgood", {} },
		{ "Cinematic",
		  "DREAM.XMI",
		  { "Error: Expected 2 tokens in cinematic music definition \"DREAM.XMI\" (got 1).", lineWarning("Cinematic") } },
		{ "Cinematic",
		  "DREAM.XMI,Nightmare",
		  { "Warning: Unrecognized cinematic music type \"Nightmare\".",
		    "Warning: Couldn't parse type in cinematic music definition \"DREAM.XMI,Nightmare\".", lineWarning("Cinematic") } },
		{ "Interior",
		  "T.XMI,Tavern,Loud",
		  { "Error: Expected 2 tokens in interior music definition \"T.XMI,Tavern,Loud\" (got 3).", lineWarning("Interior") } },
		{ "Interior",
		  "T.XMI,Inn",
		  { "Warning: Unrecognized interior music type \"Inn\".",
		    "Warning: Couldn't parse type in interior music definition \"T.XMI,Inn\".", lineWarning("Interior") } },
		{ "Jingle",
		  "J.XMI,Town",
		  { "Error: Expected 3 tokens in jingle music definition \"J.XMI,Town\" (got 2).", lineWarning("Jingle") } },
		{ "Jingle",
		  "J.XMI,Hamlet,Desert",
		  { "Warning: Unrecognized city type \"Hamlet\".",
		    "Warning: Couldn't parse city type in jingle music definition \"J.XMI,Hamlet,Desert\".", lineWarning("Jingle") } },
		{ "Jingle",
		  "J.XMI,Town,Arctic",
		  { "Warning: Unrecognized climate type \"Arctic\".",
		    "Warning: Couldn't parse climate type in jingle music definition \"J.XMI,Town,Arctic\".", lineWarning("Jingle") } },
		{ "Weather",
		  "W.XMI",
		  { "Error: Expected at least 2 tokens in weather music definition \"W.XMI\" (got 1).", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI, Clear",
		  { "Warning: Unrecognized weather type \" Clear\".",
		    "Warning: Couldn't parse weather type in weather music definition \"W.XMI, Clear\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Clear,True",
		  { "Warning: Incorrect argument count for clear weather music definition \"W.XMI,Clear,True\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Overcast",
		  { "Warning: Incorrect argument count for overcast weather music definition \"W.XMI,Overcast\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Overcast,1",
		  { "Warning: Unrecognized weather argument \"1\".",
		    "Warning: Couldn't parse argument in overcast weather music definition \"W.XMI,Overcast,1\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Rain,True,True",
		  { "Warning: Incorrect argument count for rain weather music definition \"W.XMI,Rain,True,True\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Rain,maybe",
		  { "Warning: Unrecognized weather argument \"maybe\".",
		    "Warning: Couldn't parse argument in rain weather music definition \"W.XMI,Rain,maybe\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Snow,True",
		  { "Warning: Incorrect argument count for snow weather music definition \"W.XMI,Snow,True\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,snow,yes,FALSE",
		  { "Warning: Unrecognized weather argument \"yes\".",
		    "Warning: Couldn't parse first argument in snow weather music definition \"W.XMI,snow,yes,FALSE\".", lineWarning("Weather") } },
		{ "Weather",
		  "W.XMI,Snow,True,no",
		  { "Warning: Unrecognized weather argument \"no\".",
		    "Warning: Couldn't parse second argument in snow weather music definition \"W.XMI,Snow,True,no\".", lineWarning("Weather") } },
	};

	for (const LineCase &testCase : cases)
	{
		SCOPED_TRACE(std::string(testCase.section) + ": " + testCase.value);
		MusicLibrary library;
		const std::string log = loadLine(library, testCase.section, testCase.value);
		EXPECT_EQ(testCase.messages, TestKit::getLogMessages(log));

		// A failed line adds nothing.
		int definitionCount = 0;
		for (int i = 0; i <= static_cast<int>(MusicType::Weather); i++)
		{
			definitionCount += std::max(0, library.getMusicDefinitionCount(static_cast<MusicType>(i)));
		}

		EXPECT_EQ(testCase.messages.empty() ? 1 : 0, definitionCount);
	}
}

TEST(MusicLibrary, DefinitionsKeepTheFieldsOfTheirType)
{
	MusicLibrary library;
	const std::string text = "[Night]\nA=NIGHT1.XMI\n[Weather]\nB=SNOW.XMI,snow,true,FALSE\nC=FOG.XMI,Overcast,TRUE\n"
	                         "D=STORM.XMI,Rain,True\nE=SUN.XMI,CLEAR\n[Jingle]\nF=J.XMI,village,Mountain\n"
	                         "[Interior]\nG=MAGES.XMI,MagesGuild\n[Cinematic]\nH=END.XMI,Ending\n";
	const std::string log = TestKit::captureStderr([&] { ASSERT_TRUE(library.initFromText(text, "Music.txt")); });
	EXPECT_EQ("", log);

	const MusicDefinition *night = library.getMusicDefinition(MusicType::Night, 0);
	ASSERT_NE(nullptr, night);
	EXPECT_EQ("NIGHT1.XMI", night->filename);
	EXPECT_EQ(MusicType::Night, night->type);

	const MusicDefinition *snow = library.getMusicDefinition(MusicType::Weather, 0);
	EXPECT_EQ("SNOW.XMI", snow->filename);
	EXPECT_EQ(WeatherType::Snow, snow->weatherDef.type);
	EXPECT_TRUE(snow->weatherDef.snow.overcast);
	EXPECT_FALSE(snow->weatherDef.snow.heavyFog);

	const MusicDefinition *fog = library.getMusicDefinition(MusicType::Weather, 1);
	EXPECT_EQ(WeatherType::Overcast, fog->weatherDef.type);
	EXPECT_TRUE(fog->weatherDef.overcast.heavyFog);
	const MusicDefinition *storm = library.getMusicDefinition(MusicType::Weather, 2);
	EXPECT_EQ(WeatherType::Rain, storm->weatherDef.type);
	EXPECT_TRUE(storm->weatherDef.rain.thunderstorm);
	EXPECT_EQ(WeatherType::Clear, library.getMusicDefinition(MusicType::Weather, 3)->weatherDef.type);

	const MusicDefinition *jingle = library.getMusicDefinition(MusicType::Jingle, 0);
	EXPECT_EQ(DovraCityType::Village, jingle->jingleCityType);
	EXPECT_EQ(DovraClimateType::Mountain, jingle->jingleClimateType);
	EXPECT_EQ(InteriorMusicType::MagesGuild, library.getMusicDefinition(MusicType::Interior, 0)->interiorType);
	EXPECT_EQ(CinematicMusicType::Ending, library.getMusicDefinition(MusicType::Cinematic, 0)->cinematicType);

	// Types without a section have no list.
	EXPECT_EQ(-1, library.getMusicDefinitionCount(MusicType::Swimming));
	EXPECT_EQ(nullptr, library.getMusicDefinition(MusicType::Swimming, 0));
}

TEST(MusicLibrary, SectionsAreMatchedIgnoringCase)
{
	MusicLibrary library;
	const std::string text = "[Battle]\nA=WAR.XMI\n[Night]\nB=N1.XMI\n[night]\nC=N2.XMI\n";
	const std::string log = TestKit::captureStderr([&] { EXPECT_TRUE(library.initFromText(text, "Music.txt")); });
	EXPECT_EQ(
	    (std::vector<std::string> { "Warning: Unrecognized music type \"Battle\".", "Warning: Couldn't parse section type \"Battle\"." }),
	    TestKit::getLogMessages(log));
	ASSERT_EQ(2, library.getMusicDefinitionCount(MusicType::Night));
	EXPECT_EQ("N2.XMI", library.getMusicDefinition(MusicType::Night, 1)->filename);

	// The key-value reader refuses an exactly repeated section name, and a missing file.
	MusicLibrary repeated;
	const std::string repeatedLog =
	    TestKit::captureStderr([&] { EXPECT_FALSE(repeated.initFromText("[Night]\nA=N.XMI\n[Night]\n", "Music.txt")); });
	EXPECT_NE(std::string::npos, repeatedLog.find("Error: Couldn't init KeyValueFile \"Music.txt\"."));

	TestKit::TempDirectory folder;
	MusicLibrary missing;
	const std::string missingPath = folder.file("MusicDefinitions.txt");
	const std::string missingLog = TestKit::captureStderr([&] { EXPECT_FALSE(missing.init(missingPath.c_str())); });
	EXPECT_NE(std::string::npos, missingLog.find("Error: Couldn't init KeyValueFile \"" + missingPath + "\"."));
}

TEST(MusicLibrary, RandomPicksTakeTheNextDrawModuloTheCount)
{
	MusicLibrary library;
	ASSERT_TRUE(library.initFromText("[Night]\nA=N0.XMI\nB=N1.XMI\nC=N2.XMI\n[Swimming]\n", "Music.txt"));

	for (const uint32_t seed : { 1u, 77u, 123456u })
	{
		Random random(seed);
		Random twin(seed);
		const MusicDefinition *definition = library.getRandomMusicDefinition(MusicType::Night, random);
		ASSERT_NE(nullptr, definition);
		EXPECT_EQ("N" + std::to_string(twin.next() % 3) + ".XMI", definition->filename);
		EXPECT_EQ(twin.getEngine().getState(), random.getEngine().getState());
	}

	// No list, or an empty one: nothing, and no draw.
	Random random(5);
	EXPECT_EQ(nullptr, library.getRandomMusicDefinition(MusicType::Swimming, random));
	EXPECT_EQ(nullptr, library.getRandomMusicDefinition(MusicType::Jingle, random));
	EXPECT_EQ(Random(5).getEngine().getState(), random.getEngine().getState());
}

TEST(MusicLibrary, RandomPickIfShufflesThenTakesTheFirstThatPasses)
{
	MusicLibrary library;
	ASSERT_TRUE(library.initFromText("[Night]\nA=N0.XMI\nB=N1.XMI\nC=N2.XMI\nD=N3.XMI\n[MainMenu]\nM=MENU.XMI\n", "Music.txt"));

	for (const uint32_t seed : { 3u, 99u, 2024u })
	{
		// The shuffle written out: for i from 0 to n - 2, k = draw % (n - i), swap i and i + k.
		Random twin(seed);
		std::vector<int> order = { 0, 1, 2, 3 };
		for (int i = 0; i < 3; i++)
		{
			const int k = twin.next() % (4 - i);
			std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(i + k)]);
		}

		std::vector<std::string> visited;
		Random random(seed);
		const MusicDefinition *definition =
		    library.getRandomMusicDefinitionIf(MusicType::Night, random,
		                                       [&](const MusicDefinition &def)
		                                       {
			                                       visited.emplace_back(def.filename);
			                                       return def.filename != ("N" + std::to_string(order[0]) + ".XMI");
		                                       });
		ASSERT_NE(nullptr, definition);
		EXPECT_EQ("N" + std::to_string(order[1]) + ".XMI", definition->filename);
		EXPECT_EQ((std::vector<std::string> { "N" + std::to_string(order[0]) + ".XMI", definition->filename }), visited);
		EXPECT_EQ(twin.getEngine().getState(), random.getEngine().getState());
	}

	// Nothing passes: every entry asked once, n - 1 draws. One entry: no draw.
	Random random(8);
	int calls = 0;
	EXPECT_EQ(nullptr, library.getRandomMusicDefinitionIf(MusicType::Night, random, [&](const MusicDefinition &) { return ++calls == 0; }));
	EXPECT_EQ(4, calls);
	EXPECT_EQ(advanced(8, 3).getEngine().getState(), random.getEngine().getState());

	Random single(8);
	EXPECT_EQ("MENU.XMI",
	          library.getRandomMusicDefinitionIf(MusicType::MainMenu, single, [](const MusicDefinition &) { return true; })->filename);
	EXPECT_EQ(Random(8).getEngine().getState(), single.getEngine().getState());
}

TEST(MusicLibraryDeathTest, AnIndexOutsideTheListEndsTheProgram)
{
	MusicLibrary library;
	ASSERT_TRUE(library.initFromText("[Night]\nA=N0.XMI\n", "Music.txt"));
	EXPECT_DEATH(library.getMusicDefinition(MusicType::Night, 1), TestKit::assertionPattern("index < this->count"));
	EXPECT_DEATH(library.getMusicDefinition(MusicType::Night, -1), TestKit::assertionPattern("index >= 0"));
}

TEST(MusicLibrary, TheShippedFileHasEveryTypeAndNoBadLine)
{
	const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/data/audio/MusicDefinitions.txt";
	MusicLibrary library;
	const std::string log = TestKit::captureStderr([&] { EXPECT_TRUE(library.init(path.c_str())); });
	EXPECT_EQ("", log);
	for (int i = 0; i <= static_cast<int>(MusicType::Weather); i++)
	{
		EXPECT_GT(library.getMusicDefinitionCount(static_cast<MusicType>(i)), 0) << i;
	}
}
