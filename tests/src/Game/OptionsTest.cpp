#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "Game/OptionKeys.h"
#include "Game/Options.h"
#include "kit/LogOrder.h"
#include "kit/Privileges.h"
#include "kit/ScopedPlatformHost.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	namespace fs = std::filesystem;

	std::string readFile(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	using TestKit::countOccurrences;

	// A program folder and a user options folder under one temporary folder, with the platform host
	// pointing at them.
	class OptionsFolders
	{
	public:
		TestKit::TempDirectory temp;
		TestKit::ScopedPlatformHost host;

		OptionsFolders()
			: host("Linux", { { "HOME", temp.file("home") }, { "XDG_CONFIG_HOME", temp.file("config") } }, temp.file("program/")) { }

		std::string optionsFolder() const { return temp.file("config/Greyvault/options/"); }
		std::string changesPath() const { return this->optionsFolder() + Options::CHANGES_FILENAME; }
		std::string defaultsPath() const { return temp.file("program/options/") + Options::DEFAULT_FILENAME; }
	};

	const char HEADER[] = "# The engine saves options here that differ from the defaults.\n\n";
}

TEST(Options, KeyTablesHoldTheThirtyFourKeys)
{
	EXPECT_EQ(std::size(OptionKeys::GraphicsMappings), 13u);
	EXPECT_EQ(std::size(OptionKeys::InputMappings), 4u);
	EXPECT_EQ(std::size(OptionKeys::AudioMappings), 6u);
	EXPECT_EQ(std::size(OptionKeys::MiscMappings), 11u);
}

TEST(Options, SavedFileFormat)
{
	OptionsFolders folders;

	// The example: frame-rate limit and music volume changed.
	{
		Options options;
		options.setGraphics_TargetFPS(60);
		options.setAudio_MusicVolume(0.8);
		const std::string written = TestKit::captureStderr([&]() { EXPECT_TRUE(options.saveChanges()); });
		EXPECT_EQ(readFile(folders.changesPath()), "# The engine saves options here that differ from the defaults.\n"
			"\n[Graphics]\nTargetFPS=60\n\n[Audio]\nMusicVolume=0.8\n\n");
		EXPECT_NE(written.find("] Saved settings in \"" + folders.changesPath() + "\".\n"), std::string::npos) << written;
		EXPECT_FALSE(fs::exists(folders.changesPath() + ".tmp"));
	}

	// Nothing changed: the header alone.
	EXPECT_EQ(Options().makeChangesText(), HEADER);

	// Sections in fixed order (Audio before Input) and keys in table order, whatever the order of the calls.
	Options options;
	options.loadChanges(folders.temp.writeFile("strings.txt", "[Misc]\nDovraPaths=a, b\n"));
	options.setMisc_ShowCompass(true);
	options.setInput_InvertVerticalAxis(false);
	options.setMisc_ProfilerLevel(2);
	options.setGraphics_VerticalFOV(90.0);
	options.setGraphics_WindowMode(1);
	options.setAudio_Is3DAudio(false);
	options.setInt("Graphics", "ScreenWidth", -640);
	options.setInt("Nowhere", "TargetFPS", 30); // Not a saved section.
	EXPECT_EQ(options.makeChangesText(), std::string(HEADER) +
		"[Graphics]\nScreenWidth=-640\nWindowMode=1\nVerticalFOV=90\n\n"
		"[Audio]\nIs3DAudio=false\n\n"
		"[Input]\nInvertVerticalAxis=false\n\n"
		"[Misc]\nDovraPaths=a, b\nProfilerLevel=2\nShowCompass=true\n\n");
}

TEST(Options, DoublesAreWrittenInShortGeneralForm)
{
	struct Case { double value; const char *text; };
	const Case cases[] =
	{
		{ 1.0, "1" }, { 0.5, "0.5" }, { 0.123456789, "0.123457" }, { 0.00001, "1e-05" }, { 1234567.0, "1.23457e+06" },
		{ -0.25, "-0.25" }, { 0.0, "0" },
	};

	for (const Case &c : cases)
	{
		Options options;
		options.setDouble(Options::SECTION_INPUT, "CameraPitchLimit", c.value);
		EXPECT_EQ(options.makeChangesText(), std::string(HEADER) + "[Input]\nCameraPitchLimit=" + c.text + "\n\n") << c.text;
	}
}

TEST(Options, SavedValuesReadBack)
{
	OptionsFolders folders;
	{
		Options options;
		options.setAudio_MusicVolume(0.123456789);
		options.setMisc_StarDensity(2);
		options.setGraphics_ModernInterface(true);
		ASSERT_TRUE(options.saveChanges());
	}

	Options options;
	options.loadChanges(folders.changesPath());
	EXPECT_EQ(options.getAudio_MusicVolume(), 0.123457);
	EXPECT_EQ(options.getMisc_StarDensity(), 2);
	EXPECT_TRUE(options.getGraphics_ModernInterface());
}

// A comment after a value is no part of it, nor is the whitespace before the comment: the values read as if written
// bare, and the file the program saves from them reads back to itself.
TEST(Options, AnInlineCommentEndsTheValueBeforeItsWhitespace)
{
	OptionsFolders folders;
	Options options;
	options.loadChanges(folders.temp.writeFile("changes.txt",
		"[Audio]\nMidiConfig=? #\n[Misc]\nDovraPaths=/games/dovra\t# the CD one\nShowIntro=false # no intro\n"));
	EXPECT_EQ(options.getAudio_MidiConfig(), "?");
	EXPECT_EQ(options.getMisc_DovraPaths(), "/games/dovra");
	EXPECT_FALSE(options.getMisc_ShowIntro());

	const std::string saved = options.makeChangesText();
	Options reread;
	reread.loadChanges(folders.temp.writeFile("saved.txt", saved));
	EXPECT_EQ(reread.makeChangesText(), saved);
}

TEST(Options, LoadingRules)
{
	OptionsFolders folders;
	const std::string path = folders.temp.writeFile("defaults.txt",
		"[Graphics]\n"
		"TargetFPS=+45\n"
		"VerticalFOV=9e1\n"
		"ScreenWidth=-7\n"
		"Bogus=1\n"
		"[graphics]\n"
		"TargetFPS=30\n"
		"[Misc]\n"
		"ShowIntro=TRUE\n"
		"GhostMode=False\n"
		"TargetFPS=20\n" // Known key, wrong section.
		"DovraPaths=C:\\games, /x\n"
		"[Audio]\n"
		"MidiConfig=\n"
		"soundVolume=0.5\n");

	Options options;
	const std::string written = TestKit::captureStderr([&]() { options.loadDefaults(path); });

	EXPECT_EQ(options.getInt("Graphics", "TargetFPS"), 45);
	EXPECT_EQ(options.getDouble("Graphics", "VerticalFOV"), 90.0);
	EXPECT_EQ(options.getInt("Graphics", "ScreenWidth"), -7);
	EXPECT_TRUE(options.getBool("Misc", "ShowIntro"));
	EXPECT_FALSE(options.getBool("Misc", "GhostMode"));
	EXPECT_EQ(options.getString("Misc", "DovraPaths"), "C:\\games, /x");

	const std::vector<std::string> expectedLines =
	{
		"] Reading defaults \"" + path + "\".\n",
		"] Warning: Key \"Bogus\" not recognized (line 5) in " + path + ".\n",
		"] Error: Unrecognized section \"graphics\" (line 6) in " + path + ". Did you mean \"Graphics\"? Names are case-sensitive.\n",
		"] Warning: Key \"TargetFPS\" not recognized (line 11) in " + path + ".\n",
		"] Warning: Key \"soundVolume\" not recognized (line 15) in " + path + ". Did you mean \"SoundVolume\"? Names are case-sensitive.\n",
	};

	for (const std::string &line : expectedLines)
	{
		EXPECT_EQ(countOccurrences(written, line), 1) << line << written;
	}

	EXPECT_EQ(countOccurrences(written, "\n"), 5) << written;

	// A stored empty string is a value, not a missing one.
	EXPECT_EQ(TestKit::captureStderr([&]() { EXPECT_EQ(options.getAudio_MidiConfig(), ""); }), "");

	// A key is found only through the accessor of its type.
	const std::string mismatch = TestKit::captureStderr([&]() { EXPECT_EQ(options.getDouble("Graphics", "TargetFPS"), 0.0); });
	EXPECT_NE(mismatch.find("Expected \"TargetFPS\" decimal value under [Graphics]"), std::string::npos) << mismatch;
}

TEST(Options, ChangesOverrideDefaults)
{
	OptionsFolders folders;
	const std::string defaults = folders.temp.writeFile("d.txt", "[Graphics]\nTargetFPS=60\nWindowMode=2\n[Misc]\nShowCompass=true\n");
	const std::string headerOnly = folders.temp.writeFile("c1.txt", HEADER);
	const std::string empty = folders.temp.writeFile("c2.txt", "");
	const std::string changes = folders.temp.writeFile("c3.txt", "[Graphics]\nTargetFPS=120\n[Misc]\nShowCompass=false\n");

	for (const std::string &file : { headerOnly, empty })
	{
		Options options;
		options.loadDefaults(defaults);
		options.loadChanges(file);
		EXPECT_EQ(options.getGraphics_TargetFPS(), 60);
		EXPECT_EQ(options.makeChangesText(), HEADER);
	}

	Options options;
	options.loadDefaults(defaults);
	options.loadChanges(changes);
	EXPECT_EQ(options.getGraphics_TargetFPS(), 120);
	EXPECT_EQ(options.getGraphics_WindowMode(), 2);
	EXPECT_FALSE(options.getMisc_ShowCompass());
	options.setGraphics_TargetFPS(30);
	EXPECT_EQ(options.getGraphics_TargetFPS(), 30);
	EXPECT_EQ(options.makeChangesText(), std::string(HEADER) + "[Graphics]\nTargetFPS=30\n\n[Misc]\nShowCompass=false\n\n");
}

// The warning for a value missing from both layers is given once per section and key for the whole run,
// whichever accessor asks.
TEST(Options, MissingValueWarnsOnce)
{
	struct Case
	{
		std::function<void(const Options&)> read;
		const char *warning;
	};

	const Case cases[] =
	{
		{ [](const Options &o) { EXPECT_FALSE(o.getBool("TestMissing", "Flag")); },
			"Warning: Expected \"Flag\" boolean under [TestMissing] in defaults or changes, defaulting to false and silencing warning.\n" },
		{ [](const Options &o) { EXPECT_EQ(o.getInt("TestMissing", "Count"), 0); },
			"Warning: Expected \"Count\" integer under [TestMissing] in defaults or changes, defaulting to 0 and silencing warning.\n" },
		{ [](const Options &o) { EXPECT_EQ(o.getDouble("TestMissing", "Ratio"), 0.0); },
			"Warning: Expected \"Ratio\" decimal value under [TestMissing] in defaults or changes, defaulting to 0 and silencing warning.\n" },
		{ [](const Options &o) { EXPECT_EQ(o.getString("TestMissing", "Name"), ""); },
			"Warning: Expected \"Name\" string under [TestMissing] in defaults or changes, defaulting to \"\" and silencing warning.\n" },
	};

	for (const Case &c : cases)
	{
		const std::string written = TestKit::captureStderr([&]()
		{
			const Options options;
			c.read(options);
			c.read(options);
		});
		EXPECT_EQ(countOccurrences(written, c.warning), 1) << written;
		EXPECT_EQ(countOccurrences(written, "\n"), 1) << written;

		// Each options object keeps its own record: a test's options don't silence the next one's.
		EXPECT_EQ(countOccurrences(TestKit::captureStderr([&]() { c.read(Options()); }), c.warning), 1);
	}

	// Shared by the accessors: "Count" was reported through getInt, so getBool stays silent.
	const Options shared;
	const std::string sharedWritten = TestKit::captureStderr([&]()
	{
		EXPECT_EQ(shared.getInt("TestMissing", "Count"), 0);
		EXPECT_FALSE(shared.getBool("TestMissing", "Count"));
	});
	EXPECT_EQ(countOccurrences(sharedWritten, cases[1].warning), 1) << sharedWritten;
	EXPECT_EQ(countOccurrences(sharedWritten, "\n"), 1) << sharedWritten;

	// The range rule then applies to the zero value, with its warning at the first read only.
	Options options;
	const std::string written = TestKit::captureStderr([&]()
	{
		EXPECT_EQ(options.getMisc_ChunkDistance(), 1);
		EXPECT_EQ(options.getMisc_ChunkDistance(), 1);
	});
	EXPECT_EQ(countOccurrences(written, "Expected \"ChunkDistance\" integer under [Misc]"), 1) << written;
	EXPECT_EQ(countOccurrences(written, "Warning: ChunkDistance (0) must be at least 1.\n"), 1) << written;
}

// Every ranged key: a stored value outside the range reads as the bound (the store keeps the value) with a
// warning at its first read only, though the frame loop reads some keys every frame; a setter stores the bound.
TEST(Options, EveryRangedKeyIsClamped)
{
#define INT_KEY(section, key) #section, #key, true, \
	[](const Options &o) { return static_cast<double>(o.get##section##_##key()); }
#define INT_KEY_SET(section, key) [](Options &o, double v) { o.set##section##_##key(static_cast<int>(v)); }
#define DOUBLE_KEY(section, key) #section, #key, false, [](const Options &o) { return o.get##section##_##key(); }
#define DOUBLE_KEY_SET(section, key) [](Options &o, double v) { o.set##section##_##key(v); }

	struct Table
	{
		const char *section;
		const char *key;
		bool isInt;
		std::function<double(const Options&)> get;
		std::function<void(Options&, double)> set;
		double outside;
		double expected;
		const char *warning;
	};

	const Table table[] =
	{
		{ INT_KEY(Graphics, ScreenWidth), nullptr, 0, 1, "ScreenWidth (0) must be at least 1." },
		{ INT_KEY(Graphics, ScreenWidth), nullptr, 100000, 100000, nullptr },
		{ INT_KEY(Graphics, ScreenHeight), nullptr, -5, 1, "ScreenHeight (-5) must be at least 1." },
		{ INT_KEY(Graphics, ScreenHeight), nullptr, 2147483647, 2147483647, nullptr },
		{ INT_KEY(Graphics, WindowMode), INT_KEY_SET(Graphics, WindowMode), -1, 0, "WindowMode (-1) must be at least 0." },
		{ INT_KEY(Graphics, WindowMode), INT_KEY_SET(Graphics, WindowMode), 3, 2, "WindowMode (3) must be less than or equal to 2." },
		{ INT_KEY(Graphics, GraphicsAPI), INT_KEY_SET(Graphics, GraphicsAPI), -1, 0, "GraphicsAPI (-1) must be at least 0." },
		{ INT_KEY(Graphics, GraphicsAPI), INT_KEY_SET(Graphics, GraphicsAPI), 2, 1, "GraphicsAPI (2) must be less than or equal to 1." },
		{ INT_KEY(Graphics, TargetFPS), INT_KEY_SET(Graphics, TargetFPS), 5, 15, "TargetFPS (5) must be at least 15." },
		{ INT_KEY(Graphics, TargetFPS), INT_KEY_SET(Graphics, TargetFPS), 1001, 1000, "TargetFPS (1001) must be less than or equal to 1000." },
		{ DOUBLE_KEY(Graphics, ResolutionScale), DOUBLE_KEY_SET(Graphics, ResolutionScale), 0.05, 0.1, "ResolutionScale (0.05) must be at least 0.10." },
		{ DOUBLE_KEY(Graphics, ResolutionScale), DOUBLE_KEY_SET(Graphics, ResolutionScale), 1.5, 1.0, "ResolutionScale (1.50) must be less than or equal to 1.00." },
		{ DOUBLE_KEY(Graphics, VerticalFOV), DOUBLE_KEY_SET(Graphics, VerticalFOV), 39.99, 40.0, "VerticalFOV (39.99) must be at least 40.00." },
		{ DOUBLE_KEY(Graphics, VerticalFOV), DOUBLE_KEY_SET(Graphics, VerticalFOV), 130.0, 120.0, "VerticalFOV (130.00) must be less than or equal to 120.00." },
		{ INT_KEY(Graphics, LetterboxMode), INT_KEY_SET(Graphics, LetterboxMode), -2, 0, "LetterboxMode (-2) must be at least 0." },
		{ INT_KEY(Graphics, LetterboxMode), INT_KEY_SET(Graphics, LetterboxMode), 3, 2, "LetterboxMode (3) must be less than or equal to 2." },
		{ DOUBLE_KEY(Graphics, CursorScale), DOUBLE_KEY_SET(Graphics, CursorScale), 0.25, 0.5, "CursorScale (0.25) must be at least 0.50." },
		{ DOUBLE_KEY(Graphics, CursorScale), DOUBLE_KEY_SET(Graphics, CursorScale), 16.0, 15.0, "CursorScale (16.00) must be less than or equal to 15.00." },
		{ INT_KEY(Graphics, RenderThreadsMode), INT_KEY_SET(Graphics, RenderThreadsMode), -1, 0, "RenderThreadsMode (-1) must be at least 0." },
		{ INT_KEY(Graphics, RenderThreadsMode), INT_KEY_SET(Graphics, RenderThreadsMode), 6, 5, "RenderThreadsMode (6) must be less than or equal to 5." },
		{ INT_KEY(Graphics, DitheringMode), INT_KEY_SET(Graphics, DitheringMode), -1, 0, "DitheringMode (-1) must be at least 0." },
		{ INT_KEY(Graphics, DitheringMode), INT_KEY_SET(Graphics, DitheringMode), 3, 2, "DitheringMode (3) must be less than or equal to 2." },
		{ DOUBLE_KEY(Input, HorizontalSensitivity), DOUBLE_KEY_SET(Input, HorizontalSensitivity), 0.1, 0.5, "HorizontalSensitivity (0.10) must be at least 0.50." },
		{ DOUBLE_KEY(Input, HorizontalSensitivity), DOUBLE_KEY_SET(Input, HorizontalSensitivity), 12.5, 12.0, "HorizontalSensitivity (12.50) must be less than or equal to 12.00." },
		{ DOUBLE_KEY(Input, VerticalSensitivity), DOUBLE_KEY_SET(Input, VerticalSensitivity), 0.0, 0.5, "VerticalSensitivity (0.00) must be at least 0.50." },
		{ DOUBLE_KEY(Input, VerticalSensitivity), DOUBLE_KEY_SET(Input, VerticalSensitivity), 20.0, 12.0, "VerticalSensitivity (20.00) must be less than or equal to 12.00." },
		{ DOUBLE_KEY(Input, CameraPitchLimit), DOUBLE_KEY_SET(Input, CameraPitchLimit), -1.0, 0.0, "CameraPitchLimit (-1.00) must be at least 0.00." },
		{ DOUBLE_KEY(Input, CameraPitchLimit), DOUBLE_KEY_SET(Input, CameraPitchLimit), 90.5, 90.0, "CameraPitchLimit (90.50) must be less than or equal to 90.00." },
		{ DOUBLE_KEY(Audio, MusicVolume), DOUBLE_KEY_SET(Audio, MusicVolume), -0.1, 0.0, "MusicVolume (-0.10) must be at least 0.00." },
		{ DOUBLE_KEY(Audio, MusicVolume), DOUBLE_KEY_SET(Audio, MusicVolume), 1.25, 1.0, "MusicVolume (1.25) must be less than or equal to 1.00." },
		{ DOUBLE_KEY(Audio, SoundVolume), DOUBLE_KEY_SET(Audio, SoundVolume), -2.0, 0.0, "SoundVolume (-2.00) must be at least 0.00." },
		{ DOUBLE_KEY(Audio, SoundVolume), DOUBLE_KEY_SET(Audio, SoundVolume), 1.01, 1.0, "SoundVolume (1.01) must be less than or equal to 1.00." },
		{ INT_KEY(Audio, SoundChannels), INT_KEY_SET(Audio, SoundChannels), 0, 1, "SoundChannels (0) must be at least 1." },
		{ INT_KEY(Audio, SoundChannels), INT_KEY_SET(Audio, SoundChannels), 257, 256, "SoundChannels (257) must be less than or equal to 256." },
		{ INT_KEY(Audio, SoundResampling), INT_KEY_SET(Audio, SoundResampling), -1, 0, "SoundResampling (-1) must be at least 0." },
		{ INT_KEY(Audio, SoundResampling), INT_KEY_SET(Audio, SoundResampling), 4, 3, "SoundResampling (4) must be less than or equal to 3." },
		{ INT_KEY(Misc, ProfilerLevel), INT_KEY_SET(Misc, ProfilerLevel), -1, 0, "ProfilerLevel (-1) must be at least 0." },
		{ INT_KEY(Misc, ProfilerLevel), INT_KEY_SET(Misc, ProfilerLevel), 4, 3, "ProfilerLevel (4) must be less than or equal to 3." },
		{ INT_KEY(Misc, ChunkDistance), INT_KEY_SET(Misc, ChunkDistance), 0, 1, "ChunkDistance (0) must be at least 1." },
		{ INT_KEY(Misc, ChunkDistance), INT_KEY_SET(Misc, ChunkDistance), 33, 32, "ChunkDistance (33) must be less than or equal to 32." },
		{ INT_KEY(Misc, StarDensity), INT_KEY_SET(Misc, StarDensity), -1, 0, "StarDensity (-1) must be at least 0." },
		{ INT_KEY(Misc, StarDensity), INT_KEY_SET(Misc, StarDensity), 3, 2, "StarDensity (3) must be less than or equal to 2." },
	};

#undef INT_KEY
#undef INT_KEY_SET
#undef DOUBLE_KEY
#undef DOUBLE_KEY_SET

	for (const Table &c : table)
	{
		const std::string expectedLine = (c.warning != nullptr) ? (std::string("] Warning: ") + c.warning + "\n") : std::string();
		auto readStored = [&c](const Options &o) { return c.isInt ? static_cast<double>(o.getInt(c.section, c.key)) : o.getDouble(c.section, c.key); };

		// Stored outside the range: each read gives the bound, the first one with a warning; the stored value stays.
		Options options;
		if (c.isInt)
		{
			options.setInt(c.section, c.key, static_cast<int>(c.outside));
		}
		else
		{
			options.setDouble(c.section, c.key, c.outside);
		}

		std::string written = TestKit::captureStderr([&]()
		{
			EXPECT_EQ(c.get(options), c.expected) << c.key;
			EXPECT_EQ(c.get(options), c.expected) << c.key;
			EXPECT_EQ(c.get(options), c.expected) << c.key;
		});
		if (c.warning != nullptr)
		{
			EXPECT_EQ(countOccurrences(written, expectedLine), 1) << c.key << ": " << written;
			EXPECT_EQ(countOccurrences(written, "\n"), 1) << written;
		}
		else
		{
			EXPECT_EQ(written, "") << c.key;
		}

		EXPECT_EQ(readStored(options), c.outside) << c.key;

		// The setter stores the bound after the same warning.
		if (c.set != nullptr)
		{
			Options setOptions;
			written = TestKit::captureStderr([&]() { c.set(setOptions, c.outside); });
			EXPECT_EQ(countOccurrences(written, expectedLine), 1) << c.key << ": " << written;
			EXPECT_EQ(countOccurrences(written, "\n"), 1) << written;
			EXPECT_EQ(readStored(setOptions), c.expected) << c.key;
		}
	}
}

// Bool and string keys are read from their own section and type, and setters exist for the bool keys.
TEST(Options, UnrangedKeysReadTheirOwnEntry)
{
	struct BoolCase
	{
		const char *section;
		const char *key;
		bool (Options::*get)() const;
		void (Options::*set)(bool);
	};

	const BoolCase boolCases[] =
	{
		{ "Graphics", "ModernInterface", &Options::getGraphics_ModernInterface, &Options::setGraphics_ModernInterface },
		{ "Graphics", "TallPixelCorrection", &Options::getGraphics_TallPixelCorrection, &Options::setGraphics_TallPixelCorrection },
		{ "Input", "InvertVerticalAxis", &Options::getInput_InvertVerticalAxis, &Options::setInput_InvertVerticalAxis },
		{ "Audio", "Is3DAudio", &Options::getAudio_Is3DAudio, &Options::setAudio_Is3DAudio },
		{ "Misc", "GhostMode", &Options::getMisc_GhostMode, &Options::setMisc_GhostMode },
		{ "Misc", "ImmuneToDamage", &Options::getMisc_ImmuneToDamage, &Options::setMisc_ImmuneToDamage },
		{ "Misc", "ShowIntro", &Options::getMisc_ShowIntro, &Options::setMisc_ShowIntro },
		{ "Misc", "ShowCompass", &Options::getMisc_ShowCompass, &Options::setMisc_ShowCompass },
		{ "Misc", "PlayerHasLight", &Options::getMisc_PlayerHasLight, &Options::setMisc_PlayerHasLight },
		{ "Misc", "EnableValidationLayers", &Options::getMisc_EnableValidationLayers, &Options::setMisc_EnableValidationLayers },
	};

	for (const BoolCase &c : boolCases)
	{
		Options options;
		options.setBool(c.section, c.key, true);
		EXPECT_TRUE((options.*c.get)()) << c.key;
		(options.*c.set)(false);
		EXPECT_FALSE(options.getBool(c.section, c.key)) << c.key;
	}

	struct StringCase
	{
		const char *section;
		const char *key;
		const std::string &(Options::*get)() const;
	};

	const StringCase stringCases[] =
	{
		{ "Audio", "MidiConfig", &Options::getAudio_MidiConfig },
		{ "Misc", "DovraPaths", &Options::getMisc_DovraPaths },
		{ "Misc", "DovraSavesPath", &Options::getMisc_DovraSavesPath },
	};

	TestKit::TempDirectory temp;
	const std::string path = temp.writeFile("strings.txt",
		"[Audio]\nMidiConfig=MidiConfig value\n[Misc]\nDovraPaths=DovraPaths value\nDovraSavesPath=DovraSavesPath value\n");
	Options options;
	options.loadDefaults(path);
	for (const StringCase &c : stringCases)
	{
		EXPECT_EQ((options.*c.get)(), std::string(c.key) + " value");
	}
}

// The shipped defaults hold every key, each inside its range, so reading them all is silent.
TEST(Options, ShippedDefaultsAreCompleteAndInRange)
{
	Options options;
	options.loadDefaults(std::string(GREYVAULT_SOURCE_DIR) + "/options/" + Options::DEFAULT_FILENAME);

	const std::string written = TestKit::captureStderr([&]()
	{
		EXPECT_EQ(options.getGraphics_GraphicsAPI(), 1); // Software.
		options.getGraphics_ScreenWidth();
		options.getGraphics_ScreenHeight();
		options.getGraphics_WindowMode();
		options.getGraphics_TargetFPS();
		options.getGraphics_ResolutionScale();
		options.getGraphics_VerticalFOV();
		options.getGraphics_LetterboxMode();
		options.getGraphics_CursorScale();
		options.getGraphics_ModernInterface();
		options.getGraphics_TallPixelCorrection();
		options.getGraphics_RenderThreadsMode();
		options.getGraphics_DitheringMode();
		options.getInput_HorizontalSensitivity();
		options.getInput_VerticalSensitivity();
		options.getInput_InvertVerticalAxis();
		options.getInput_CameraPitchLimit();
		options.getAudio_MusicVolume();
		options.getAudio_SoundVolume();
		EXPECT_EQ(options.getAudio_MidiConfig(), "/etc/timidity/freepats.cfg");
		options.getAudio_SoundChannels();
		options.getAudio_SoundResampling();
		options.getAudio_Is3DAudio();
		EXPECT_FALSE(options.getMisc_DovraPaths().empty());
		EXPECT_FALSE(options.getMisc_DovraSavesPath().empty());
		options.getMisc_GhostMode();
		options.getMisc_ImmuneToDamage();
		options.getMisc_ProfilerLevel();
		options.getMisc_ShowIntro();
		options.getMisc_ShowCompass();
		options.getMisc_ChunkDistance();
		options.getMisc_StarDensity();
		options.getMisc_PlayerHasLight();
		options.getMisc_EnableValidationLayers();
	});

	EXPECT_EQ(written, "");

	// All 34 keys are held, each under its own section.
	const std::string text = readFile(std::string(GREYVAULT_SOURCE_DIR) + "/options/" + Options::DEFAULT_FILENAME);
	int keyCount = 0;
	for (const auto &table : { std::make_pair(std::begin(OptionKeys::GraphicsMappings), std::end(OptionKeys::GraphicsMappings)),
		std::make_pair(std::begin(OptionKeys::InputMappings), std::end(OptionKeys::InputMappings)),
		std::make_pair(std::begin(OptionKeys::AudioMappings), std::end(OptionKeys::AudioMappings)),
		std::make_pair(std::begin(OptionKeys::MiscMappings), std::end(OptionKeys::MiscMappings)) })
	{
		for (auto mapping = table.first; mapping != table.second; mapping++)
		{
			EXPECT_EQ(countOccurrences(text, std::string("\n") + mapping->first + "="), 1) << mapping->first;
			keyCount++;
		}
	}

	EXPECT_EQ(keyCount, 34);
}

TEST(Options, StartUpCreatesThenReadsTheChangesFile)
{
	OptionsFolders folders;
	folders.temp.writeFile("program/options/options-default.txt", "[Graphics]\nTargetFPS=60\n");

	// First start: the user's folder doesn't exist; it is created with a header-only changes file.
	{
		Options options;
		const std::string written = TestKit::captureStderr([&]() { options.loadStartUpFiles(); });
		EXPECT_NE(written.find("] Reading defaults \"" + folders.defaultsPath() + "\".\n"), std::string::npos) << written;
		EXPECT_NE(written.find("] Creating options file at \"" + folders.changesPath() + "\".\n"), std::string::npos) << written;
		EXPECT_EQ(readFile(folders.changesPath()), HEADER);
		EXPECT_EQ(options.getGraphics_TargetFPS(), 60);
	}

	// Second start reads it.
	folders.temp.writeFile("config/Greyvault/options/options-changes.txt", "[Graphics]\nTargetFPS=90\n");
	Options options;
	const std::string written = TestKit::captureStderr([&]() { options.loadStartUpFiles(); });
	EXPECT_NE(written.find("] Reading changes \"" + folders.changesPath() + "\".\n"), std::string::npos) << written;
	EXPECT_EQ(written.find("Creating"), std::string::npos) << written;
	EXPECT_EQ(options.getGraphics_TargetFPS(), 90);
}

// Whether there is anything to save: each writer of the running program (options screen, pause menu volumes,
// compass key, profiler key) and each generic setter marks a change from what the file holds, which only a save
// clears; loading and creating the changes file don't.
TEST(Options, SettersMarkUnsavedChangesUntilTheSave)
{
	OptionsFolders folders;
	folders.temp.writeFile("program/options/options-default.txt", "[Misc]\nShowCompass=true\nProfilerLevel=0\n");

	// Each start sets another value than the one before it saved.
	const std::pair<const char *, std::function<void(Options &, int)>> setters[] = {
		{ "options screen", [](Options &o, int start) { o.setGraphics_TargetFPS(60 + start); } },
		{ "music volume", [](Options &o, int start) { o.setAudio_MusicVolume(0.5 + (0.1 * start)); } },
		{ "sound volume", [](Options &o, int start) { o.setAudio_SoundVolume(0.5 + (0.1 * start)); } },
		{ "compass", [](Options &o, int) { o.setMisc_ShowCompass(!o.getMisc_ShowCompass()); } },
		{ "profiler", [](Options &o, int) { o.setMisc_ProfilerLevel(o.getMisc_ProfilerLevel() + 1); } },
		{ "bool", [](Options &o, int start) { o.setBool("Misc", "GhostMode", start == 0); } },
		{ "int", [](Options &o, int start) { o.setInt("Misc", "StarDensity", 1 + start); } },
		{ "double", [](Options &o, int start) { o.setDouble("Input", "CameraPitchLimit", 45.0 + start); } },
	};

	for (const auto &[name, set] : setters)
	{
		SCOPED_TRACE(name);
		fs::remove_all(folders.temp.file("config"));
		for (int start = 0; start < 2; start++) // The first start creates the changes file, the second reads it.
		{
			Options options;
			TestKit::captureStderr([&]() { options.loadStartUpFiles(); });
			EXPECT_FALSE(options.hasUnsavedChanges());
			set(options, start);
			EXPECT_TRUE(options.hasUnsavedChanges());
			TestKit::captureStderr([&]() { EXPECT_TRUE(options.saveChanges()); });
			EXPECT_FALSE(options.hasUnsavedChanges());
		}
	}
}

// A value set back to what the changes file holds is no change: the file's own value where it holds the key (also
// where that is the default's), the default's where it doesn't, with doubles compared to the digits the file keeps.
// A default the file doesn't hold leaves no line behind; the default where the file holds another value is a change.
TEST(Options, AValueSetBackToWhatTheFileHoldsIsNoChange)
{
	OptionsFolders folders;
	folders.temp.writeFile("program/options/options-default.txt",
	                       "[Graphics]\nTargetFPS=60\nResolutionScale=1.0\n[Input]\nInvertVerticalAxis=false\n[Misc]\nStarDensity=1\n");
	folders.temp.writeFile("config/Greyvault/options/options-changes.txt",
	                       "[Graphics]\nTargetFPS=90\n[Audio]\nMusicVolume=0.3\n[Misc]\nStarDensity=1\n");

	struct Case
	{
		const char *name;
		std::function<void(Options &)> set;
		bool isChange;
		std::string savedGraphics; // The [Graphics] section a save writes.
	};

	const Case cases[] = {
		{ "a held value",
		  [](Options &o)
		  {
		      o.setGraphics_TargetFPS(95);
		      o.setGraphics_TargetFPS(90);
		  },
		  false, "TargetFPS=90\n" },
		{ "a held default",
		  [](Options &o)
		  {
		      o.setMisc_StarDensity(2);
		      o.setMisc_StarDensity(1);
		  },
		  false, "TargetFPS=90\n" },
		{ "a default not held",
		  [](Options &o)
		  {
		      o.setInput_InvertVerticalAxis(true);
		      o.setInput_InvertVerticalAxis(false);
		  },
		  false, "TargetFPS=90\n" },
		{ "tenths up and down",
		  [](Options &o)
		  {
		      o.setAudio_MusicVolume(0.3 + 0.1);
		      o.setAudio_MusicVolume((0.3 + 0.1) - 0.1);
		  },
		  false, "TargetFPS=90\n" },
		{ "twentieths down and up",
		  [](Options &o)
		  {
		      o.setGraphics_ResolutionScale(1.0 - 0.05);
		      o.setGraphics_ResolutionScale(0.95 + 0.05);
		  },
		  false, "TargetFPS=90\n" },
		{ "the default for a held value", [](Options &o) { o.setGraphics_TargetFPS(60); }, true, "TargetFPS=60\n" },
		{ "a change beside one set back",
		  [](Options &o)
		  {
		      o.setGraphics_ResolutionScale(0.5);
		      o.setGraphics_ResolutionScale(1.0);
		      o.setGraphics_TargetFPS(30);
		  },
		  true, "TargetFPS=30\n" },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Options options;
		TestKit::captureStderr([&]() { options.loadStartUpFiles(); });
		c.set(options);
		EXPECT_EQ(options.hasUnsavedChanges(), c.isChange);
		EXPECT_EQ(options.makeChangesText(),
		          std::string(HEADER) + "[Graphics]\n" + c.savedGraphics + "\n[Audio]\nMusicVolume=0.3\n\n[Misc]\nStarDensity=1\n\n");
		EXPECT_EQ(options.getAudio_MusicVolume(), 0.3);
		EXPECT_EQ(options.getGraphics_ResolutionScale(), 1.0);
	}
}

// A section the file repeats, as when the lines printed for pasting join a file that has the section, is
// merged into the first.
TEST(Options, ARepeatedSectionIsMerged)
{
	OptionsFolders folders;
	const std::string path = folders.temp.writeFile("options.txt",
		"[Graphics]\nTargetFPS=60\n[Misc]\nShowIntro=false\n[Graphics]\nWindowMode=2\n[Misc]\nDovraPaths=/games/dovra\n");

	Options options;
	const std::string written = TestKit::captureStderr([&]() { options.loadChanges(path); });
	EXPECT_EQ(countOccurrences(written, "] Reading changes \"" + path + "\".\n"), 1) << written;
	EXPECT_EQ(countOccurrences(written, "\n"), 1) << written;
	EXPECT_EQ(options.getGraphics_TargetFPS(), 60);
	EXPECT_EQ(options.getGraphics_WindowMode(), 2);
	EXPECT_FALSE(options.getMisc_ShowIntro());
	EXPECT_EQ(options.getMisc_DovraPaths(), "/games/dovra");
}

// A key given again in its section takes the later value however the file is laid out, with one warning for
// each repetition naming the key, its section and both lines.
TEST(Options, ARepeatedKeyTakesTheLaterValueInEveryLayout)
{
	struct Case
	{
		const char *text;
		int targetFPS;
		std::vector<std::pair<int, int>> repeats; // Lines of the earlier and the later value.
	};

	const Case cases[] =
	{
		{ "[Graphics]\nTargetFPS=60\nTargetFPS=90\n", 90, { { 2, 3 } } },
		{ "[Graphics]\nTargetFPS=60\n[Misc]\n[Graphics]\nTargetFPS=90\n", 90, { { 2, 5 } } },
		{ "[Graphics]\nTargetFPS=60\n[Graphics]\nTargetFPS=90\nTargetFPS=120\n", 120, { { 2, 4 }, { 4, 5 } } },
		{ "[Graphics]\nTargetFPS=60\nTargetFPS=90\n[Graphics]\nTargetFPS=120\n", 120, { { 2, 3 }, { 3, 5 } } },
	};

	OptionsFolders folders;
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.text);
		const std::string path = folders.temp.writeFile("options.txt", c.text);
		Options options;
		const std::string written = TestKit::captureStderr([&]() { options.loadChanges(path); });
		EXPECT_EQ(options.getGraphics_TargetFPS(), c.targetFPS);

		std::vector<std::string> lines = { "] Reading changes \"" + path + "\".\n" };
		for (const auto &[earlier, later] : c.repeats)
		{
			lines.push_back("] Warning: Key \"TargetFPS\" in section \"Graphics\" is given on lines " + std::to_string(earlier) + " and " +
				std::to_string(later) + " of " + path + "; the value of line " + std::to_string(later) + " is used.\n");
		}

		EXPECT_EQ(countOccurrences(written, "\n"), static_cast<int>(lines.size())) << written;
		EXPECT_TRUE(TestKit::logHasInOrder(written, lines));
	}

	// The player's case: the printed [Misc] line pasted under the [Misc] that holds the key already.
	const std::string path = folders.temp.writeFile("pasted.txt", "[Misc]\nDovraPaths=old\nShowIntro=false\nDovraPaths=/games/dovra\n");
	Options options;
	TestKit::captureStderr([&]() { options.loadChanges(path); });
	EXPECT_EQ(options.getMisc_DovraPaths(), "/games/dovra");
}

using OptionsDeathTest = testing::Test;

TEST_F(OptionsDeathTest, MalformedFilesEndTheProgram)
{
	struct Case
	{
		const char *text;
		const char *message; // POSIX ERE.
	};

	const Case cases[] =
	{
		{ "[Misc]\nShowIntro=yes\n", "Error: Couldn't get boolean \"ShowIntro\" \\(section \"Misc\", line 2\\) in .*/options\\.txt\\." },
		{ "[Misc]\nShowIntro=\n", "Error: Couldn't get boolean \"ShowIntro\" \\(section \"Misc\", line 2\\) in .*/options\\.txt\\." },
		{ "# Mine\n[Graphics]\nScreenWidth=1280\n[Misc]\n\n[Graphics]\nScreenWidth=wide\n",
			"Error: Couldn't get integer \"ScreenWidth\" \\(section \"Graphics\", line 7\\) in .*/options\\.txt\\." },
		{ "[Graphics]\nTargetFPS=60fps\n", "Error: Couldn't get integer \"TargetFPS\" \\(section \"Graphics\", line 2\\) in .*/options\\.txt\\." },
		{ "[Graphics]\nTargetFPS=0x10\n", "Error: Couldn't get integer \"TargetFPS\"" },
		{ "[Graphics]\nTargetFPS=12abc\n", "Error: Couldn't get integer \"TargetFPS\"" },
		{ "[Graphics]\nTargetFPS=2147483648\n", "Error: Couldn't get integer \"TargetFPS\"" },
		{ "[Graphics]\nTargetFPS=-2147483649\n", "Error: Couldn't get integer \"TargetFPS\"" },
		{ "[Graphics]\nTargetFPS=\n", "Error: Couldn't get integer \"TargetFPS\"" },
		{ "[Graphics]\nTargetFPS=6.0\n", "Error: Couldn't get integer \"TargetFPS\"" },
		{ "[Graphics]\nVerticalFOV=90deg\n", "Error: Couldn't get double \"VerticalFOV\" \\(section \"Graphics\", line 2\\) in .*/options\\.txt\\." },
		{ "[Graphics]\nVerticalFOV=nan\n", "Error: Couldn't get double \"VerticalFOV\"" },
		{ "[Graphics]\nVerticalFOV=inf\n", "Error: Couldn't get double \"VerticalFOV\"" },
		{ "[Graphics]\nVerticalFOV=1e999\n", "Error: Couldn't get double \"VerticalFOV\"" },
		{ "[Graphics]\nVerticalFOV=0x5A\n", "Error: Couldn't get double \"VerticalFOV\"" },
		{ "[Graphics]\nVerticalFOV=\n", "Error: Couldn't get double \"VerticalFOV\"" },
		{ "[Graphics]\njunk line\n", "Error: Couldn't load \"[^\"]*options\\.txt\"\\." },
	};

	for (const Case &c : cases)
	{
		TestKit::TempDirectory temp;
		const std::string path = temp.writeFile("options.txt", c.text);
		EXPECT_EXIT(
			{
				Debug::setMessageBoxEnabled(false);
				Options options;
				options.loadChanges(path);
			},
			testing::ExitedWithCode(1), c.message) << c.text;
	}

	TestKit::TempDirectory temp;
	const std::string missing = temp.file("missing.txt");
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			Options options;
			options.loadDefaults(missing);
		},
		testing::ExitedWithCode(1), "Error: Couldn't load \"[^\"]*missing\\.txt\"\\.");
}

// A save that can't finish says why, and leaves the previous changes file as it was and no temporary file behind.
TEST(Options, FailedSaveKeepsThePreviousFile)
{
	const std::string previous = std::string(HEADER) + "[Graphics]\nTargetFPS=77\n\n";

	Options options;
	TestKit::TempDirectory source;
	options.loadChanges(source.writeFile("long.txt", "[Misc]\nDovraPaths=" + std::string(6000, 'p') + "\n"));
	options.setAudio_MusicVolume(0.25);

	// Each save runs in a child process, so that it can give up root and lower its own file size limit.
	struct Case
	{
		const char *name;
		std::function<void(const OptionsFolders&)> prepare; // Here, before the save.
		std::function<bool()> enterChild; // In the child, before the save; false when it failed.
		const char *reason; // The system's.
		bool changesIsFolder; // Else the previous file is there.
	};

	const Case cases[] =
	{
		{ "read-only folder", [](const OptionsFolders &f)
			{
				// The child, an ordinary user when the tests run as root, may pass through but not write.
				const fs::perms passable = fs::perms::owner_all | fs::perms::others_exec;
				fs::permissions(f.temp.getPath(), passable);
				fs::permissions(f.temp.file("config"), passable);
				fs::permissions(f.temp.file("config/Greyvault"), passable);
				fs::permissions(f.optionsFolder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
					fs::perms::others_exec);
			}, TestKit::dropRootPrivileges, "Permission denied", false },
		{ "temporary name taken by a folder", [](const OptionsFolders &f)
			{
				fs::create_directories(f.changesPath() + ".tmp/inner");
			}, nullptr, "Is a directory", false },
		{ "disk full part-way", nullptr, []()
			{
				std::signal(SIGXFSZ, SIG_IGN);
				rlimit limit;
				getrlimit(RLIMIT_FSIZE, &limit);
				// The start of the file fits, the rest doesn't. The limit also holds for the captured
				// log, so it leaves room for a few lines.
				limit.rlim_cur = 3000;
				return setrlimit(RLIMIT_FSIZE, &limit) == 0;
			}, "File too large", false },
		{ "changes file's name taken by a folder", [](const OptionsFolders &f)
			{
				fs::remove(f.changesPath());
				fs::create_directories(f.changesPath() + "/inner");
			}, nullptr, "Is a directory", true },
	};

	for (const Case &c : cases)
	{
		OptionsFolders folders;
		folders.temp.writeFile("config/Greyvault/options/options-changes.txt", previous);
		if (c.prepare != nullptr)
		{
			c.prepare(folders);
		}

		// Exit codes: 0 refused, 1 saved, 2 the child couldn't be set up.
		EXPECT_EXIT(
			{
				if ((c.enterChild != nullptr) && !c.enterChild())
				{
					std::exit(2);
				}

				std::exit(options.saveChanges() ? 1 : 0);
			},
			testing::ExitedWithCode(0),
			TestKit::escapeRegex("] Error: Could not save to \"" + folders.changesPath() + "\": " + c.reason + ".\n"))
			<< c.name;
		if (c.changesIsFolder)
		{
			EXPECT_TRUE(fs::is_directory(folders.changesPath() + "/inner")) << c.name;
		}
		else
		{
			EXPECT_EQ(readFile(folders.changesPath()), previous) << c.name;
		}

		EXPECT_FALSE(fs::is_regular_file(folders.changesPath() + ".tmp")) << c.name;
		fs::permissions(folders.optionsFolder(), fs::perms::owner_all);
	}

	// A user options folder that can't be made, its place taken by a file.
	{
		OptionsFolders folders;
		folders.temp.writeFile("config/Greyvault/options", "a file");
		const std::string written = TestKit::captureStderr([&]() { EXPECT_FALSE(options.saveChanges()); });
		EXPECT_NE(written.find("] Error: Could not save to \"" + folders.changesPath() + "\": Not a directory.\n"), std::string::npos)
			<< written;
		EXPECT_EQ(readFile(folders.temp.file("config/Greyvault/options")), "a file");
	}

	// The same save succeeds once nothing stands in its way.
	OptionsFolders folders;
	folders.temp.writeFile("config/Greyvault/options/options-changes.txt", previous);
	ASSERT_TRUE(options.saveChanges());
	EXPECT_EQ(readFile(folders.changesPath()), options.makeChangesText());
}
