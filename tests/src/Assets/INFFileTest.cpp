#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/INFFile.h"
#include "kit/BsaWriter.h"
#include "kit/InfWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "vfs/Manager.h"

namespace
{
	bool readInf(const std::vector<std::string> &lines, INFFile &inf, std::string *log = nullptr)
	{
		const std::string text = TestKit::InfWriter::writePlain(lines);
		const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(text.data()), static_cast<int>(text.size()));
		bool result = false;
		const std::string captured = TestKit::captureStderr([&]() { result = inf.initFromBytes("TEST.INF", bytes); });
		if (log != nullptr)
		{
			*log = captured;
		}

		return result;
	}

	struct Case
	{
		const char *name;
		std::vector<std::string> lines;
		std::function<void(const INFFile&, const std::string &log)> check;
	};

	void runCases(const std::vector<Case> &cases)
	{
		for (const Case &c : cases)
		{
			SCOPED_TRACE(c.name);
			INFFile inf;
			std::string log;
			ASSERT_TRUE(readInf(c.lines, inf, &log)) << log;
			c.check(inf, log);
		}
	}
}

TEST(INFFileTest, TexturesAndKeywords)
{
	runCases({
		{ "floors before any section, counted sets",
			{ "PLAIN.IMG", "*BOXCAP 2", "SET.SET  #3", "@WALLS", "WALL.IMG" },
			[](const INFFile &inf, const std::string&)
			{
				const std::vector<INFVoxelTexture> &textures = inf.getVoxelTextures();
				ASSERT_EQ(5u, textures.size());
				EXPECT_EQ("PLAIN.IMG", textures[0].filename);
				EXPECT_FALSE(textures[0].setIndex.has_value());
				for (int i = 0; i < 3; i++)
				{
					EXPECT_EQ("SET.SET", textures[1 + i].filename);
					EXPECT_EQ(i, textures[1 + i].setIndex);
				}

				EXPECT_EQ("WALL.IMG", textures[4].filename);
				EXPECT_EQ(1, inf.getBoxCap(2)); // The first texture of the set.
				EXPECT_FALSE(inf.getBoxCap(0).has_value());
			} },
		{ "ceiling forms",
			{ "*CEILING", "A.IMG", "*TOP", "B.IMG" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(0, inf.getCeiling().textureIndex);
				EXPECT_EQ(100, inf.getCeiling().height);
				EXPECT_FALSE(inf.getCeiling().boxScale.has_value());
				EXPECT_FALSE(inf.getCeiling().outdoorDungeon);
			} },
		{ "ceiling with every value, and a box cap pending with it",
			{ "*BOXCAP 0", "*BOXCAP 5", "*CEILING 120 3 1", "A.IMG" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(0, inf.getCeiling().textureIndex);
				EXPECT_EQ(120, inf.getCeiling().height);
				EXPECT_EQ(3, inf.getCeiling().boxScale);
				EXPECT_TRUE(inf.getCeiling().outdoorDungeon);
				EXPECT_EQ(0, inf.getBoxCap(5));
				EXPECT_FALSE(inf.getBoxCap(0).has_value()); // Replaced by the later *BOXCAP.
			} },
		{ "ceiling flag only with exactly four words",
			{ "*CEILING 90 2 1 x", "A.IMG" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(90, inf.getCeiling().height);
				EXPECT_FALSE(inf.getCeiling().outdoorDungeon);
			} },
		{ "ceiling heights of 0 or less take the default",
			{ "*CEILING 0 2", "A.IMG", "*CEILING -5", "B.IMG" },
			[](const INFFile &inf, const std::string &log)
			{
				EXPECT_EQ(100, inf.getCeiling().height);
				EXPECT_EQ(1, inf.getCeiling().textureIndex);
				EXPECT_NE(std::string::npos, log.find("Warning: Invalid *CEILING height 0, defaulting to 100.")) << log;
				EXPECT_NE(std::string::npos, log.find("Warning: Invalid *CEILING height -5, defaulting to 100.")) << log;
			} },
		{ "wall keywords all apply to the next texture",
			{ "@WALLS", "FIRST.IMG", "*BOXCAP 1", "*BOXCAP 2", "*BOXSIDE 3", "*MENU 4", "*LEVELUP", "*DOOR", "*TRANSWALKTHRU", "MARKED.IMG", "OTHER.IMG" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(1, inf.getBoxCap(1));
				EXPECT_EQ(1, inf.getBoxCap(2));
				EXPECT_EQ(1, inf.getBoxSide(3));
				EXPECT_EQ(1, inf.getMenu(4));
				EXPECT_EQ(1, inf.getLevelUpIndex());
				EXPECT_FALSE(inf.getLevelDownIndex().has_value());
				EXPECT_FALSE(inf.getDryChasmIndex().has_value());
			} },
		{ "first chasm mark wins; a later keyword hides level down",
			{ "@WALLS", "*LEVELDOWN", "*WETCHASM", "*LAVACHASM", "A.IMG", "*DRYCHASM", "*LAVACHASM", "B.IMG", "*LEVELDOWN", "C.IMG" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(0, inf.getLavaChasmIndex());
				EXPECT_EQ(1, inf.getDryChasmIndex());
				EXPECT_EQ(2, inf.getLevelDownIndex());
				EXPECT_FALSE(inf.getWetChasmIndex().has_value()); // No box cap 6 either.
			} },
		{ "keywords without their texture line have no effect",
			{ "*BOXCAP 1", "", "A.IMG", "@WALLS", "*MENU 2", "@WALLS", "B.IMG", "*BOXSIDE 0" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_FALSE(inf.getBoxCap(1).has_value());
				EXPECT_FALSE(inf.getMenu(2).has_value());
				EXPECT_FALSE(inf.getBoxSide(0).has_value());
			} },
		{ "wet chasm fallback from box cap 6",
			{ "@WALLS", "X.IMG", "*BOXCAP 6", "T.SET #13" },
			[](const INFFile &inf, const std::string &log)
			{
				EXPECT_EQ(1, inf.getBoxCap(6));
				EXPECT_EQ(2, inf.getWetChasmIndex());
				EXPECT_EQ(std::string::npos, log.find("WETCHASM")) << log;
			} },
		{ "wet chasm given keeps its own index",
			{ "@WALLS", "*BOXCAP 6", "A.IMG", "*WETCHASM", "B.IMG" },
			[](const INFFile &inf, const std::string&) { EXPECT_EQ(1, inf.getWetChasmIndex()); } },
		{ "no wet chasm fallback",
			{ "@WALLS", "A.IMG" },
			[](const INFFile &inf, const std::string &log)
			{
				EXPECT_FALSE(inf.getWetChasmIndex().has_value());
				EXPECT_NE(std::string::npos, log.find("Warning: Couldn't find *WETCHASM fallback for \"TEST.INF\".")) << log;
			} },
	});
}

TEST(INFFileTest, BoxSideFallsBackToEntryZero)
{
	INFFile inf;
	ASSERT_TRUE(readInf({ "@WALLS", "*BOXSIDE 0", "A.IMG", "*BOXSIDE 1", "B.IMG" }, inf));
	const std::string log = TestKit::captureStderr([&]() { EXPECT_EQ(0, inf.getBoxSide(9)); });
	EXPECT_NE(std::string::npos, log.find("Warning: Invalid *BOXSIDE index \"9\", defaulting to value in entry 0.")) << log;
	EXPECT_EQ(1, inf.getBoxSide(1));
}

TEST(INFFileTest, FlatsAndSounds)
{
	runCases({
		{ "item and modifiers",
			{ "@FLATS", "*ITEM 32", "-tree.img F:5 Y:-10 s:3", "rock.img", "Y:1" },
			[](const INFFile &inf, const std::string&)
			{
				ASSERT_EQ(3u, inf.getFlats().size());
				EXPECT_EQ("TREE.IMG", inf.getFlatTexture(0).filename);
				const INFFlat &tree = inf.getFlat(0);
				EXPECT_EQ(0, tree.textureIndex);
				EXPECT_EQ(32, tree.itemIndex);
				EXPECT_EQ(-10, tree.yOffset);
				EXPECT_EQ(3, tree.lightIntensity);
				const std::array<bool, 7> flags = { true, false, true, false, false, false, false };
				EXPECT_EQ(flags, tree.flags);

				const INFFlat &rock = inf.getFlat(1);
				EXPECT_EQ(1, rock.textureIndex);
				EXPECT_FALSE(rock.itemIndex.has_value()); // The item applies to one flat only.
				EXPECT_EQ(0, rock.yOffset);
				EXPECT_FALSE(rock.lightIntensity.has_value());
				EXPECT_EQ("ROCK.IMG", inf.getFlatTexture(1).filename);

				// A line that is only a modifier is a flat whose name is that word.
				EXPECT_EQ("Y:1", inf.getFlatTexture(2).filename);
			} },
		{ "white space in names",
			{ "@FLATS", "big  tree.img", "pine\t\tF:64" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ("BIG TREE.IMG", inf.getFlatTexture(0).filename); // No ':' on the line: one word.
				EXPECT_EQ("PINE", inf.getFlatTexture(1).filename);
				EXPECT_TRUE(inf.getFlat(1).flags[6]);
			} },
		{ "sounds: first number wins",
			{ "@SOUND", "door.voc 0", "bell.voc 4", "gong.voc 4" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(2u, inf.getSounds().size());
				EXPECT_EQ("BELL.VOC", inf.getSound(4));
				const std::string log = TestKit::captureStderr([&]() { EXPECT_EQ("DOOR.VOC", inf.getSound(7)); });
				EXPECT_NE(std::string::npos, log.find("Warning: Invalid sound index \"7\".")) << log;
			} },
	});

	INFFile noSounds;
	ASSERT_TRUE(readInf({ "@SOUND" }, noSounds));
	TestKit::captureStderr([&]() { EXPECT_EQ("", noSounds.getSound(1)); });
}

TEST(INFFileTest, TextEntries)
{
	runCases({
		{ "keys, riddles and lore texts",
			{ "@TEXT", "*TEXT 1", "+5", "Some words", "*TEXT 2", "^3 4", "What?", "", "Second line", ":ANSWER", ":OTHER", "`CORRECT",
				"Yes", "`MAYBE", "Still yes", "`WRONG", "No", "", "Orphan", "lore", "*TEXT 3", "~Once", "more", "*TEXT 1", "Repeated",
				"*TEXT 7", "+0" },
			[](const INFFile &inf, const std::string&)
			{
				ASSERT_EQ(2u, inf.getKeys().size());
				EXPECT_EQ(5, inf.getKeys().at(1).id);
				EXPECT_EQ(4, inf.getKeys().at(1).slot);
				EXPECT_EQ(0, inf.getKeys().at(7).id);
				EXPECT_EQ(-1, inf.getKeys().at(7).slot);

				ASSERT_EQ(1u, inf.getRiddles().size());
				const INFRiddle &riddle = inf.getRiddles().at(2);
				EXPECT_EQ(3, riddle.firstNumber);
				EXPECT_EQ(4, riddle.secondNumber);
				EXPECT_EQ("What?\n\nSecond line\n", riddle.riddle);
				EXPECT_EQ(std::vector<std::string>({ "ANSWER", "OTHER" }), riddle.answers);
				EXPECT_EQ("Yes\nStill yes\n", riddle.correct);
				EXPECT_EQ("No\n", riddle.wrong);

				ASSERT_EQ(3u, inf.getLoreTexts().size());
				EXPECT_EQ("Some words\n", inf.getLoreTexts().at(1).text); // The later entry 1 is dropped.
				EXPECT_FALSE(inf.getLoreTexts().at(1).isDisplayedOnce);
				EXPECT_EQ("Orphan\nlore\n", inf.getLoreTexts().at(-1).text);
				EXPECT_EQ("Once\nmore\n", inf.getLoreTexts().at(3).text);
				EXPECT_TRUE(inf.getLoreTexts().at(3).isDisplayedOnce);
			} },
		{ "a blank line ends a riddle's correct part",
			{ "@TEXT", "*TEXT 1", "^1 2", "Q", "`CORRECT", "Yes", "", "After" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ("Yes\n", inf.getRiddles().at(1).correct);
				EXPECT_EQ("After\n", inf.getLoreTexts().at(-1).text);
			} },
		{ "a key before a '~' line is kept",
			{ "@TEXT", "*TEXT 4", "+9", "~Shown once" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ(9, inf.getKeys().at(4).id);
				EXPECT_EQ("Shown once\n", inf.getLoreTexts().at(4).text);
			} },
		{ "a section line ends the entry, a final line needs no line feed",
			{ "@TEXT", "*TEXT 1", "Text", "@SOUND", "x.voc 1" },
			[](const INFFile &inf, const std::string&)
			{
				EXPECT_EQ("Text\n", inf.getLoreTexts().at(1).text);
				EXPECT_EQ("X.VOC", inf.getSound(1));
			} },
	});

	// Without CR LF and without a final line feed.
	const std::string text = "@TEXT\n*TEXT 2\n~Last";
	INFFile inf;
	ASSERT_TRUE(inf.initFromBytes("T.INF", Span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), static_cast<int>(text.size()))));
	EXPECT_EQ("Last\n", inf.getLoreTexts().at(2).text);
}

TEST(INFFileTest, MalformedLinesFailAndLeaveObjectUntouched)
{
	struct ErrorCase
	{
		std::vector<std::string> lines;
		const char *message;
	};

	const ErrorCase cases[] = {
		{ { "@FLOOR" }, "Line 1 of \"TEST.INF\": Unrecognized .INF section \"@FLOOR\"." },
		{ { "*WALL 1" }, "Unrecognized @FLOOR section \"*WALL\"." },
		{ { "@WALLS", "*BOXTOP 1" }, "Unrecognized @WALLS section \"BOXTOP\"." },
		{ { "@FLATS", "*COUNT 1" }, "Unrecognized @FLATS section \"COUNT\"." },
		{ { "@FLATS", "A.IMG Q:1" }, "Unrecognized modifier \"Q\"." },
		{ { "@FLATS", "A.IMG Y:1 F" }, "Invalid flat modifier \"F\"." },
		{ { "@FLATS", "A.IMG Y:1 " }, "Invalid flat modifier \"\"." },
		{ { "@FLATS", "A.IMG Y:x" }, "Invalid number \"x\"." },
		{ { "@FLATS", "*ITEM 70000" }, "Invalid *ITEM number 70000." },
		{ { "*BOXCAP" }, "Missing number after \"*BOXCAP\"." },
		{ { "*BOXCAP  1" }, "Invalid number \"\"." },
		{ { "*BOXCAP 16", "A.IMG" }, "Line 2 of \"TEST.INF\": Index '16' out of bounds." },
		{ { "@WALLS", "*MENU -1", "A.IMG" }, "Index '-1' out of bounds." },
		{ { "@WALLS", "*BOXSIDE 99999999999", "A.IMG" }, "Invalid number \"99999999999\"." },
		{ { "A.SET #0" }, "Invalid texture count 0 (1 to 256)." },
		{ { "A.SET #257" }, "Invalid texture count 257" },
		{ { "A.SET #200", "@WALLS", "B.SET #57" }, "Line 3 of \"TEST.INF\": More than 256 voxel textures." },
		{ { "A.SET #256", "B.IMG" }, "Line 2 of \"TEST.INF\": More than 256 voxel textures." },
		{ { "@SOUND", "a.voc" }, "Missing number after \"a.voc\"." },
		{ { "@TEXT", "*TEXT" }, "Missing number after \"*TEXT\"." },
		{ { "@TEXT", "+" }, "Invalid number \"\"." },
		{ { "@TEXT", "^1" }, "Riddle line \"^1\" needs two numbers." },
	};

	INFFile inf;
	ASSERT_TRUE(readInf({ "@SOUND", "kept.voc 0" }, inf));
	for (const ErrorCase &c : cases)
	{
		std::string log;
		EXPECT_FALSE(readInf(c.lines, inf, &log)) << c.message;
		EXPECT_NE(std::string::npos, log.find(std::string("Error: ") + "Line ")) << log;
		EXPECT_NE(std::string::npos, log.find(c.message)) << log;
		EXPECT_EQ("KEPT.VOC", inf.getSound(0));
	}

	// The most voxel textures a file may list, across its sections.
	ASSERT_TRUE(readInf({ "A.SET #200", "@WALLS", "B.SET #55", "C.IMG" }, inf));
	ASSERT_EQ(256u, inf.getVoxelTextures().size());
	EXPECT_EQ("C.IMG", inf.getVoxelTextures().back().filename);

	// Numbers read as the standard conversion does: leading blanks and a sign, trailing text ignored.
	ASSERT_TRUE(readInf({ "@SOUND", "a.voc +3", "b.voc 4x", "c.voc \t-2" }, inf));
	EXPECT_EQ("A.VOC", inf.getSound(3));
	EXPECT_EQ("B.VOC", inf.getSound(4));
	EXPECT_EQ("C.VOC", inf.getSound(-2));
}

TEST(INFFileTest, ArchivedFilesAreDescrambled)
{
	const INFFile::ScrambleKey key = { 0x11, 0x92, 0x03, 0xF4, 0x55, 0x06, 0xA7, 0x08 };
	const std::string text = TestKit::InfWriter::writePlain({ "@SOUND", "arch.voc 1" });
	const std::string looseText = TestKit::InfWriter::writePlain({ "@SOUND", "loose.voc 1" });

	TestKit::TempDirectory temp;
	temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().add("ARCH.INF", TestKit::InfWriter::scramble(text, key)).build());
	temp.writeFile("Loose.inf", looseText);
	VFS::Manager::get().clear();
	VFS::Manager::get().initialize(std::string(temp.getPath()));

	INFFile archived;
	ASSERT_TRUE(archived.init("arch.inf", key));
	EXPECT_EQ("arch.inf", archived.getName());
	EXPECT_EQ("ARCH.VOC", archived.getSound(1));

	INFFile loose;
	ASSERT_TRUE(loose.init("LOOSE.INF", key));
	EXPECT_EQ("LOOSE.VOC", loose.getSound(1));

	// The wrong key garbles the text.
	INFFile garbled;
	bool garbledRead = false;
	TestKit::captureStderr([&]() { garbledRead = garbled.init("ARCH.INF", INFFile::ScrambleKey { 1, 2, 3, 4, 5, 6, 7, 8 }); });
	EXPECT_TRUE(!garbledRead || (garbled.getSounds().count(1) == 0));

	const std::string log = TestKit::captureStderr([&]() { EXPECT_FALSE(garbled.init("NONE.INF")); });
	EXPECT_NE(std::string::npos, log.find("Error: Could not read \"NONE.INF\".")) << log;
	VFS::Manager::get().clear();
}
