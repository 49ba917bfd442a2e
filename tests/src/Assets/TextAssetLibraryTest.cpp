#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/TextAssetLibrary.h"
#include "Math/DovraRandom.h"
#include "debug/Debug.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TextAssetWriter.h"
#include "kit/TestPatterns.h"

namespace
{
	std::string joinLines(const std::vector<std::string> &lines, const std::string &lineEnd)
	{
		std::string text;
		for (const std::string &line : lines)
		{
			text += line + lineEnd;
		}

		return text;
	}

	class TextAssetLibraryTest : public testing::Test
	{
	protected:
		TestKit::SyntheticInstallation installation;
		TestKit::MountedInstallation mounted;

		void SetUp() override { Debug::setMessageBoxEnabled(false); }

		// A fresh library loaded from the archive of the installation's files, with its result and log.
		std::unique_ptr<TextAssetLibrary> load(bool *outSuccess, std::string *outLog)
		{
			std::string error;
			EXPECT_TRUE(this->mounted.mount(this->installation, false, false, &error)) << error;
			auto library = std::make_unique<TextAssetLibrary>();
			*outLog = TestKit::captureStderr([&]() { *outSuccess = library->init(); });
			return library;
		}
	};

	struct TemplateCase
	{
		const char *name;
		std::string text;
	};

	std::vector<std::vector<DovraTemplateDatEntry>> parseTemplates(const std::string &text, std::string *outLog = nullptr)
	{
		DovraTemplateDat templateDat;
		const std::string log = TestKit::captureStderr([&]() { templateDat.initFromText(text); });
		if (outLog != nullptr)
		{
			*outLog = log;
		}

		return templateDat.getEntryLists();
	}

	std::vector<std::string> keysOf(const std::vector<DovraTemplateDatEntry> &list)
	{
		std::vector<std::string> keys;
		for (const DovraTemplateDatEntry &entry : list)
		{
			keys.push_back(std::to_string(entry.key) + ((entry.letter == -1) ? std::string() : std::string(1, entry.letter)));
		}

		return keys;
	}
} // namespace

TEST_F(TextAssetLibraryTest, HoldsWhatTheFilesSay)
{
	bool success;
	std::string log;
	const std::unique_ptr<TextAssetLibrary> library = this->load(&success, &log);
	ASSERT_TRUE(success) << log;
	EXPECT_NE(log.find("Initializing text assets."), std::string::npos) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;

	const TestKit::SyntheticAssets &assets = this->installation.assets;
	EXPECT_EQ(library->getArtifactTavernText1(), assets.artifacts1);
	EXPECT_EQ(library->getArtifactTavernText2(), assets.artifacts2);
	EXPECT_EQ(library->getArtifactTavernText2()[3][14], "Artifact2 3 text 14");
	EXPECT_EQ(library->getDungeonTxtEntries(), assets.dungeons);

	const TextAssetParser::NameChunks &chunks = library->getNameChunks();
	ASSERT_EQ(chunks.size(), assets.nameChunks.size());
	for (size_t i = 0; i < chunks.size(); i++)
	{
		EXPECT_EQ(chunks[i], assets.nameChunks[i].names) << i;
	}

	// Lines keep their carriage return and get a line feed; the answers their category.
	const std::vector<CharacterQuestion> &questions = library->getQuestionTxtQuestions();
	ASSERT_EQ(questions.size(), assets.questions.size());
	EXPECT_EQ(questions[0].description, "1. Would you rather\r\n   fight or talk?\r\n");
	EXPECT_EQ(questions[0].b.text, "b) Talk, then\r\n   fight. (5l)\r\n");
	const int categories[2][3] = { { 1, 0, 2 }, { 2, 1, 0 } };
	for (size_t q = 0; q < questions.size(); q++)
	{
		EXPECT_EQ(questions[q].description, joinLines(assets.questions[q].descriptionLines, "\r\n"));
		const CharacterQuestion::Answer *answers[] = { &questions[q].a, &questions[q].b, &questions[q].c };
		for (int i = 0; i < 3; i++)
		{
			EXPECT_EQ(answers[i]->text, joinLines(assets.questions[q].answerLines[i], "\r\n")) << q << ":" << i;
			EXPECT_EQ(answers[i]->category, categories[q][i]) << q << ":" << i;
		}
	}

	// Description lines are joined without separator, each keeping its carriage return.
	for (const TestKit::TextAssetWriter::SpellMakerDescription &description : assets.spellMakerDescriptions)
	{
		EXPECT_EQ(library->getSpellMakerDescription(description.index), joinLines(description.lines, "\r")) << description.index;
	}

	const DovraTemplateDat &templateDat = library->getTemplateDat();
	ASSERT_EQ(templateDat.getEntryLists().size(), 2u);
	EXPECT_EQ(keysOf(templateDat.getEntryLists()[0]), (std::vector<std::string> { "3B", "7", "12", "12A", "1400", "1402", "1403", "1409",
	                                                                               "1410", "1411", "1412", "1413", "1414", "1415", "1416" }));
	EXPECT_EQ(keysOf(templateDat.getEntryLists()[1]), (std::vector<std::string> { "7" }));
	EXPECT_EQ(templateDat.getEntry(7).values, (std::vector<std::string> { "seven", "seven again" }));
	EXPECT_EQ(templateDat.getEntryLists()[1][0].values, (std::vector<std::string> { "seven, the repeat" }));
	EXPECT_EQ(templateDat.getEntry(12).letter, -1);
	EXPECT_EQ(templateDat.getEntry(3).letter, 'B');
	EXPECT_EQ(templateDat.getEntry(1400).values,
	          (std::vector<std::string> { "The long narration goes over two lines", "and a second value" }));

	EXPECT_EQ(library->getEquipDat(), assets.equip);
	EXPECT_EQ(library->getMuguildDat(), assets.muguild);
	EXPECT_EQ(library->getSellingDat(), assets.selling);
	EXPECT_EQ(library->getTavernDat(), assets.tavern);
	EXPECT_EQ(library->getTavernDat()[4][2][1], "Tavern 4 2 1");
}

TEST_F(TextAssetLibraryTest, MissingFilesAreLoggedAndTheRestStillLoads)
{
	this->installation.files.erase("ARTFACT1.DAT");
	this->installation.files.erase("TEMPLATE.DAT");
	bool success;
	std::string log;
	const std::unique_ptr<TextAssetLibrary> library = this->load(&success, &log);
	EXPECT_FALSE(success);
	EXPECT_NE(log.find("Error: Could not read \"ARTFACT1.DAT\"."), std::string::npos) << log;
	EXPECT_NE(log.find("Error: Could not open \"TEMPLATE.DAT\"."), std::string::npos) << log;
	EXPECT_TRUE(library->getArtifactTavernText1()[0][1].empty());
	EXPECT_TRUE(library->getTemplateDat().getEntryLists().empty());

	EXPECT_EQ(library->getArtifactTavernText2(), this->installation.assets.artifacts2);
	EXPECT_EQ(library->getDungeonTxtEntries().size(), 3u);
	EXPECT_EQ(library->getNameChunks().size(), 60u);
	EXPECT_EQ(library->getQuestionTxtQuestions().size(), 2u);
	EXPECT_EQ(library->getSpellMakerDescription(42), "Effect 42\rsecond line\r");
	EXPECT_EQ(library->getTavernDat(), this->installation.assets.tavern);
}

TEST_F(TextAssetLibraryTest, FilesWithTooFewTextsFailAndKeepWhatTheyHold)
{
	// Two strings short of 240 and of 75.
	std::string &artifacts = this->installation.files["ARTFACT2.DAT"];
	artifacts.resize(artifacts.size() - 1);
	artifacts.resize(artifacts.rfind('\0') + 1);
	artifacts.resize(artifacts.rfind('\0', artifacts.size() - 2) + 1);
	this->installation.files["SELLING.DAT"] = TestKit::TextAssetWriter::writeNulStrings({ "first", "second" }) + "no end";

	bool success;
	std::string log;
	const std::unique_ptr<TextAssetLibrary> library = this->load(&success, &log);
	EXPECT_FALSE(success);
	EXPECT_NE(log.find("Error: \"ARTFACT2.DAT\" ends after 238 of its 240 texts."), std::string::npos) << log;
	EXPECT_NE(log.find("Error: \"SELLING.DAT\" ends after 2 of its 75 texts."), std::string::npos) << log;
	EXPECT_EQ(library->getArtifactTavernText2()[15][12], this->installation.assets.artifacts2[15][12]);
	EXPECT_TRUE(library->getArtifactTavernText2()[15][13].empty());
	EXPECT_EQ(library->getSellingDat()[0][0][1], "second");
	EXPECT_TRUE(library->getSellingDat()[0][0][2].empty());
}

TEST(TextAssetParser, DungeonEntries)
{
	struct Case
	{
		const char *text;
		TextAssetParser::DungeonEntries expected;
	};

	const Case cases[] = {
		// The title loses its carriage return, the last line's carriage return becomes a line feed and goes.
		{ "Title\r\nFirst line\r\nSecond line\r\n#\r\n", { { "Title", "First line\nSecond line" } } },
		{ "#\r\n", { { "", "" } } },
		{ "A\r\nx\r\n#rest ignored\r\nB\r\ny\r\n#\r\n", { { "A", "x" }, { "B", "y" } } },
		{ "Open\r\nnever closed\r\n", {} },
		// Bare line feeds: empty lines are skipped and nothing separates description lines.
		{ "T\n\nD\nE\n#\n", { { "T", "DE" } } },
	};

	for (const Case &c : cases)
	{
		TextAssetParser::DungeonEntries entries;
		TextAssetParser::parseDungeonTxt(c.text, &entries);
		EXPECT_EQ(entries, c.expected) << c.text;
	}
}

TEST(TextAssetParser, TemplateEntriesAndTheirLists)
{
	// Values are the trimmed texts between "&"; the text after the last "&" is none.
	auto lists = parseTemplates("#0012\r\none&two&\r\n;\r\n");
	ASSERT_EQ(lists.size(), 1u);
	ASSERT_EQ(lists[0].size(), 1u);
	EXPECT_EQ(lists[0][0].key, 12);
	EXPECT_EQ(lists[0][0].letter, -1);
	EXPECT_EQ(lists[0][0].values, (std::vector<std::string> { "one", "two" }));
	EXPECT_EQ(parseTemplates("#0012\r\none&two\r\n;\r\n")[0][0].values, (std::vector<std::string> { "one" }));
	EXPECT_TRUE(parseTemplates("#0012\r\nno separator\r\n;\r\n")[0][0].values.empty());

	// Carriage returns become spaces and runs of spaces shrink before the split.
	EXPECT_EQ(parseTemplates("#0001\r\n  a   b \r\n c&d&\r\n;\r\n")[0][0].values, (std::vector<std::string> { "a b c", "d" }));

	// Repeats go to the next list without that key; lists are sorted by key, then letter.
	lists = parseTemplates("#0020\r\nx&\r\n#0012\r\ny&\r\n#0012A\r\nz&\r\n#0012\r\nw&\r\n#0012A\r\nv&\r\n#0003\r\nu&\r\n;\r\n");
	ASSERT_EQ(lists.size(), 2u);
	EXPECT_EQ(keysOf(lists[0]), (std::vector<std::string> { "3", "12", "12A", "20" }));
	EXPECT_EQ(keysOf(lists[1]), (std::vector<std::string> { "12", "12A" }));
	EXPECT_EQ(lists[1][0].values, (std::vector<std::string> { "w" }));

	// An unlettered key clashes with any letter of that key.
	EXPECT_EQ(parseTemplates("#0012A\r\nx&\r\n#0012\r\ny&\r\n;\r\n").size(), 2u);

	// A ";" without an open key stores an empty entry of key -1; an entry not closed at the end is lost.
	lists = parseTemplates(";\r\n;\r\n#0005\r\nlost&\r\n");
	ASSERT_EQ(lists.size(), 2u);
	for (const auto &list : lists)
	{
		ASSERT_EQ(list.size(), 1u);
		EXPECT_EQ(list[0].key, -1);
		EXPECT_EQ(list[0].letter, -1);
		EXPECT_TRUE(list[0].values.empty());
	}

	// Text without an open key is ignored.
	EXPECT_EQ(parseTemplates("stray&\r\n#0004\r\nkept&\r\n;\r\n")[0][0].values, (std::vector<std::string> { "kept" }));
}

TEST(TextAssetParser, TemplateKeyLinesThatCantBeReadAreSkipped)
{
	std::string log;
	const auto lists = parseTemplates("#\r\nno key&\r\n#12A\r\nshort&\r\n#0009\r\nnine&\r\n;\r\n", &log);
	ASSERT_EQ(lists.size(), 1u);
	ASSERT_EQ(lists[0].size(), 1u);
	EXPECT_EQ(lists[0][0].key, 9);
	EXPECT_EQ(lists[0][0].values, (std::vector<std::string> { "nine" }));
	EXPECT_NE(log.find("Error: A TEMPLATE.DAT key line has no number; its text is skipped."), std::string::npos) << log;
	EXPECT_NE(log.find("Error: TEMPLATE.DAT key 12 has a letter but no room for it; its text is skipped."), std::string::npos) << log;
}

TEST(TextAssetParser, AnswerCategories)
{
	struct Case
	{
		const char *text;
		int category;
		const char *error; // Null when none.
	};

	const Case cases[] = {
		{ "a) Fight (5c)\r\n", 1, nullptr },
		{ "b) Talk (5v)", 2, nullptr },
		{ "c) Read (5l)", 0, nullptr },
		{ "(5 x (5c)", 1, nullptr }, // The first "(5" counts; the letter may come later.
		{ "a) No tag", -1, "Error: Couldn't find category char begin index in \"a) No tag\"." },
		{ "(", -1, "Error: Couldn't find category char begin index in \"(\"." },
		{ "", -1, "Error: Couldn't find category char begin index in \"\"." },
		{ "a) (5x)", -1, "Error: Couldn't find category char index in \"a) (5x)\"." },
	};

	for (const Case &c : cases)
	{
		const std::string log = TestKit::captureStderr([&]()
		{
			EXPECT_EQ(TextAssetParser::getAnswerCategory(c.text), c.category) << c.text;
		});
		if (c.error != nullptr)
		{
			EXPECT_NE(log.find(c.error), std::string::npos) << log;
		}
		else
		{
			EXPECT_TRUE(log.empty()) << log;
		}
	}
}

TEST(TextAssetParser, Questions)
{
	std::vector<CharacterQuestion> questions;
	const std::string log = TestKit::captureStderr([&]()
	{
		TextAssetParser::parseQuestionTxt("1. First\r\n2 still the first\r\na) A (5c)\r\n  still in a\r\nb) B (5l)\r\nc) C (5v)\r\n"
		                                  "2. Second\r\nb) only b (5v)\r\n",
		                                  &questions);
	});
	ASSERT_EQ(questions.size(), 2u);
	EXPECT_EQ(questions[0].description, "1. First\r\n2 still the first\r\n");
	EXPECT_EQ(questions[0].a.text, "a) A (5c)\r\n  still in a\r\n");
	EXPECT_EQ(questions[0].a.category, 1);
	EXPECT_EQ(questions[0].b.category, 0);
	EXPECT_EQ(questions[0].c.category, 2);

	// The last question is emitted at the end of the file, its missing answers with -1.
	EXPECT_EQ(questions[1].description, "2. Second\r\n");
	EXPECT_EQ(questions[1].b.category, 2);
	EXPECT_EQ(questions[1].a.category, -1);
	EXPECT_EQ(questions[1].c.category, -1);
	EXPECT_NE(log.find("Error: Couldn't find category char begin index in \"\"."), std::string::npos) << log;

	// An empty file still gives one empty question; texts are cut to their fields.
	questions.clear();
	TestKit::captureStderr([&]()
	{
		TextAssetParser::parseQuestionTxt("", &questions);
		TextAssetParser::parseQuestionTxt("1" + std::string(2000, 'q') + "\r\na" + std::string(600, 'x') + "(5c)\r\n", &questions);
	});
	ASSERT_EQ(questions.size(), 2u);
	EXPECT_TRUE(questions[0].description.empty() && questions[0].a.text.empty());
	EXPECT_EQ(questions[0].a.category, -1);
	EXPECT_EQ(questions[1].description.size(), 1023u);
	EXPECT_EQ(questions[1].a.text.size(), 511u);
	EXPECT_EQ(questions[1].a.category, 1); // Found before the cut.
}

TEST(TextAssetParser, SpellMakerDescriptions)
{
	struct Case
	{
		const char *name;
		const char *text;
		std::vector<std::pair<int, std::string>> expected; // The descriptions that aren't empty.
		const char *logLine;                               // Null when none.
	};

	const Case cases[] = {
		{ "stored at its number", "#07\r\nsome text\r\n#\r\n", { { 7, "some text\r" } }, nullptr },
		{ "lines joined, a lone # ends reading", "#01\r\nA\r\nB\r\n#\r\n#02\r\nC\r\n#\r\n", { { 1, "A\rB\r" } }, nullptr },
		{ "pending at the end is dropped", "#03\r\nkept\r\n#04\r\nlost\r\n", { { 3, "kept\r" } }, nullptr },
		{ "bare line feeds", "#05\nfive\n#\n", { { 5, "five" } }, nullptr },
		{ "a short key line ends reading", "#5\nfive\n#06\nsix\n#\n", {}, nullptr },
		{ "number out of range", "#43\r\nx\r\n#\r\n", {}, "Error: \"SPELLMKR.TXT\": description number 43 is outside 0 to 42." },
		{ "no number",
		  "#ab\r\nx\r\n#00\r\ny\r\n#\r\n",
		  { { 0, "y\r" } },
		  "Error: \"SPELLMKR.TXT\": a \"#\" line without a description number." },
		{ "text before the first number",
		  "stray\r\n#00\r\ny\r\n#\r\n",
		  { { 0, "y\r" } },
		  "Warning: \"SPELLMKR.TXT\": text outside a numbered description is ignored." },
	};

	for (const Case &c : cases)
	{
		TextAssetParser::SpellMakerDescriptions descriptions;
		const std::string log = TestKit::captureStderr([&]()
		{
			TextAssetParser::parseSpellMakerDescriptions("SPELLMKR.TXT", c.text, &descriptions);
		});

		std::vector<std::pair<int, std::string>> actual;
		for (int i = 0; i < TextAssetParser::SPELL_MAKER_DESCRIPTION_COUNT; i++)
		{
			if (!descriptions[i].empty())
			{
				actual.emplace_back(i, descriptions[i]);
			}
		}

		EXPECT_EQ(actual, c.expected) << c.name;
		if (c.logLine != nullptr)
		{
			EXPECT_NE(log.find(c.logLine), std::string::npos) << c.name << "\n" << log;
		}
		else
		{
			EXPECT_TRUE(log.empty()) << c.name << "\n" << log;
		}
	}
}

TEST(TextAssetParser, NameChunks)
{
	std::vector<TestKit::TextAssetWriter::NameChunk> chunks(58, TestKit::TextAssetWriter::NameChunk { { "x" }, 0 });
	chunks[0] = { { "Al", "Bo", "" }, 4 }; // A gap after the strings is skipped.
	chunks[1] = { { "Cy" }, 0 };
	const std::string good = TestKit::TextAssetWriter::writeNameChunks(chunks);

	auto parse = [](const std::string &bytes, TextAssetParser::NameChunks *outChunks, std::string *outLog)
	{
		bool success = false;
		*outLog = TestKit::captureStderr([&]()
		{
			success = TextAssetParser::parseNameChunks(
			    "NAMECHNK.DAT", Span<const std::byte>(reinterpret_cast<const std::byte *>(bytes.data()), static_cast<int>(bytes.size())),
			    outChunks);
		});
		return success;
	};

	TextAssetParser::NameChunks parsed;
	std::string log;
	ASSERT_TRUE(parse(good, &parsed, &log)) << log;
	ASSERT_EQ(parsed.size(), 58u);
	EXPECT_EQ(parsed[0], (std::vector<std::string> { "Al", "Bo", "" }));
	EXPECT_EQ(parsed[1], (std::vector<std::string> { "Cy" }));

	struct Case
	{
		const char *name;
		std::string bytes;
		const char *error;
		size_t chunksKept;
	};

	std::vector<TestKit::TextAssetWriter::NameChunk> emptyChunk = chunks;
	emptyChunk[2].names.clear();
	const Case cases[] = {
		{ "too few lists", TestKit::TextAssetWriter::writeNameChunks({ chunks.begin(), chunks.begin() + 57 }),
		  "Error: \"NAMECHNK.DAT\" holds 57 name chunks; the names need 58.", 57 },
		{ "an empty list", TestKit::TextAssetWriter::writeNameChunks(emptyChunk), "Error: \"NAMECHNK.DAT\": name chunk 2 holds no names.",
		  58 },
		{ "length below the header", good + std::string("\x02\x00\x01", 3),
		  "Error: \"NAMECHNK.DAT\" gives name chunk 58 a length of 2, shorter than its header.", 58 },
		{ "length past the end",
		  good + std::string("\x09\x00\x01"
		                     "ab\0",
		                     6),
		  "Error: \"NAMECHNK.DAT\" ends inside name chunk 58.", 58 },
		{ "string past its chunk",
		  good + std::string("\x05\x00\x01"
		                     "abc\0",
		                     7),
		  "Error: \"NAMECHNK.DAT\": name chunk 58 ends inside its string 0.", 58 },
		{ "header cut short", good + std::string("\x05\x00", 2), "Error: \"NAMECHNK.DAT\" ends inside the header of name chunk 58.", 58 },
	};

	for (const Case &c : cases)
	{
		parsed.clear();
		EXPECT_FALSE(parse(c.bytes, &parsed, &log)) << c.name;
		EXPECT_NE(log.find(c.error), std::string::npos) << c.name << "\n" << log;
		EXPECT_EQ(parsed.size(), c.chunksKept) << c.name;
	}
}

// Names drawn with a seeded generator, worked out by hand from the synthetic chunks (list n holds
// (n mod 4) + 2 names "c<n>n<k>") and the generator's sequence.
TEST_F(TextAssetLibraryTest, GeneratedNamesFollowTheRecipes)
{
	bool success;
	std::string log;
	const std::unique_ptr<TextAssetLibrary> library = this->load(&success, &log);
	ASSERT_TRUE(success) << log;

	struct Case
	{
		int raceID;
		bool isMale;
		uint32_t seed;
		const char *name;
		int draws;
	};

	const Case cases[] = {
		// Draws 34893, 59839, 116, 11637: 34893 mod 2, 59839 mod 3, 116 mod 2, 11637 mod 3.
		{ 0, true, 12345, "c0n1c1n1 c4n0c5n0", 4 },
		{ 2, true, 12345, "c11n3c12n1 c15n1c16n1sen", 4 },
		// Draws 17658, 16361, 55679 pick chunks 6 to 8; draw 4 is 60576, 76 mod 100, so chunk 9 is skipped
		// and draw 5 (49357) picks from chunk 10.
		{ 1, false, 162, "c6n2c7n1c8n1c10n1", 5 },
		// Draw 4 is 53375, 75 mod 100: draw 5 picks from chunk 9 and draw 6 from chunk 10.
		{ 1, false, 199, "c6n3c7n2c8n1c9n0c10n2", 6 },
		// The male recipe of race 1 has no chunk 10.
		{ 1, true, 199, "c6n3c7n2c8n1c9n0", 5 },
		{ 8, true, 12345, "c47n3c48n0c49n0", 4 },
		{ 16, false, 12345, "c47n3c48n0c49n0", 4 },
		// Draw 1 is 2725 (25 mod 100): chunk 54 and a space; 1526 (26 mod 100) skips it.
		{ 22, true, 25, "c54n2 c55n2c56n0c57n2", 5 },
		{ 22, false, 14, "c55n3c56n1c57n2", 4 },
	};

	for (const Case &c : cases)
	{
		DovraRandom random(c.seed);
		EXPECT_EQ(library->generateNpcName(c.raceID, c.isMale, random), c.name) << c.raceID << " " << c.seed;

		DovraRandom expected(c.seed);
		for (int i = 0; i < c.draws; i++)
		{
			expected.next();
		}

		EXPECT_EQ(random.getState(), expected.getState()) << c.raceID << " " << c.seed;
	}
}

TEST_F(TextAssetLibraryTest, BadLookupsStopTheProgram)
{
	std::vector<TestKit::TextAssetWriter::NameChunk> chunks(58, TestKit::TextAssetWriter::NameChunk { { "x" }, 0 });
	chunks[0].names.clear();
	this->installation.files["NAMECHNK.DAT"] = TestKit::TextAssetWriter::writeNameChunks(chunks);
	bool success;
	std::string log;
	const std::unique_ptr<TextAssetLibrary> library = this->load(&success, &log);
	EXPECT_FALSE(success);

	// An empty list is an index error, not a division by zero.
	DovraRandom random;
	EXPECT_EXIT(library->generateNpcName(0, true, random), testing::ExitedWithCode(1), "Error: Index '0' out of bounds\\.");
	EXPECT_EXIT(library->generateNpcName(24, true, random), testing::ExitedWithCode(1), "Error: Index '24' out of bounds\\.");
	EXPECT_EXIT(library->generateNpcName(-1, false, random), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\.");
	EXPECT_EXIT(library->getTemplateDat().getEntry(8), testing::ExitedWithCode(1), "Error: No TEMPLATE.DAT entry for \"8\"\\.");
	EXPECT_EXIT(library->getTemplateDat().getEntry(99999), testing::ExitedWithCode(1), "Error: No TEMPLATE.DAT entry for \"99999\"\\.");
	EXPECT_EXIT(library->getSpellMakerDescription(43), testing::ExitedWithCode(1), "Error: Index '43' out of bounds\\.");

	const DovraTemplateDat empty;
	EXPECT_EXIT(empty.getEntry(1), testing::ExitedWithCode(1), "Error: Missing TEMPLATE.DAT entry lists\\.");
}

TEST(TextAssetLibraryTemplateTest, ASecondReadReplacesTheEntriesOfTheFirst)
{
	using TestKit::TextAssetWriter;
	DovraTemplateDat templateDat;
	templateDat.initFromText(TextAssetWriter::writeTemplateDat({ { 5, 0, TextAssetWriter::makeTemplateLines({ "first" }) } }));
	templateDat.initFromText(TextAssetWriter::writeTemplateDat({ { 5, 0, TextAssetWriter::makeTemplateLines({ "second" }) } }));
	ASSERT_EQ(templateDat.getEntryLists().size(), 1u);
	EXPECT_EQ(templateDat.getEntry(5).values, (std::vector<std::string> { "second" }));
}
