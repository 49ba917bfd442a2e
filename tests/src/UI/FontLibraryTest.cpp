#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "UI/DovraFontName.h"
#include "UI/FontLibrary.h"
#include "kit/FontWriter.h"
#include "kit/GameFolder.h"
#include "kit/TestPatterns.h"

namespace
{
	using GlyphRows = std::vector<std::vector<uint16_t>>;

	using TestKit::captureStderr;

	// A font of the given height whose character 33 + i is i + 1 pixels of ink wide on its first row.
	std::vector<uint8_t> makeFont(int height)
	{
		GlyphRows rows(95, std::vector<uint16_t>(height, 0));
		for (int i = 0; i < 95; i++)
		{
			rows[i][0] = static_cast<uint16_t>(0xFFFF << (15 - (i % 16)));
		}

		return TestKit::FontWriter::write(height, rows);
	}
}

TEST(FontLibraryTest, LoadsTheNineFontsInOrderAndFindsThemIgnoringCase)
{
	TestKit::GameFolder folder;
	for (int i = 0; i < 9; i++)
	{
		folder.writeFile(DovraFontName::FontPtrs[i], makeFont(i + 2));
	}

	FontLibrary library;
	ASSERT_TRUE(library.init());
	ASSERT_EQ(9, library.getCount());
	for (int i = 0; i < 9; i++)
	{
		EXPECT_EQ(DovraFontName::FontPtrs[i], library.getDefinition(i).getName());
		EXPECT_EQ(i + 2, library.getDefinition(i).getCharacterHeight());
	}

	struct LookupCase
	{
		const char *name;
		bool found;
		int index;
	};

	const LookupCase cases[] =
	{
		{ "FONT_A.DAT", true, 0 },
		{ "font_a.dat", true, 0 },
		{ "TeenyFnt.Dat", true, 8 },
		{ "FONT_A", false, -1 },
		{ "FONT_A.DATX", false, -1 },
		{ "", false, -1 },
		{ nullptr, false, -1 }
	};

	for (const LookupCase &lookupCase : cases)
	{
		SCOPED_TRACE((lookupCase.name != nullptr) ? lookupCase.name : "null");
		int index = -1;
		EXPECT_EQ(lookupCase.found, library.tryGetDefinitionIndex(lookupCase.name, &index));
		EXPECT_EQ(lookupCase.index, index);
	}

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(library.getDefinition(9), testing::ExitedWithCode(1), "Index '9' out of bounds\\.");
}

TEST(FontLibraryTest, AMissingFontStopsTheLoading)
{
	TestKit::GameFolder folder;
	folder.writeFile("ONE.DAT", makeFont(4));
	folder.writeFile("THREE.DAT", makeFont(4));
	const char *names[] = { "ONE.DAT", "TWO.DAT", "THREE.DAT" };

	FontLibrary library;
	bool success = true;
	const std::string errors = captureStderr([&]() { success = library.init(names, 3); });
	EXPECT_FALSE(success);
	EXPECT_NE(std::string::npos, errors.find("Warning: Could not init font file \"TWO.DAT\".")) << errors;
	EXPECT_NE(std::string::npos, errors.find("Warning: Couldn't init font definition \"TWO.DAT\".")) << errors;
	EXPECT_EQ(std::string::npos, errors.find("THREE")) << errors;
}

TEST(FontLibraryTest, CharacterLookups)
{
	TestKit::GameFolder folder;
	folder.writeFile("F.DAT", makeFont(5));
	const char *names[] = { "F.DAT" };
	FontLibrary library;
	ASSERT_TRUE(library.init(names, 1));
	const FontDefinition &font = library.getDefinition(0);
	ASSERT_EQ(96, font.getCharacterCount());

	// The space is blank, as wide as '!' and as tall as the font.
	int spaceID = -1;
	int bangID = -1;
	ASSERT_TRUE(font.tryGetCharacterID(" ", &spaceID));
	ASSERT_TRUE(font.tryGetCharacterID("!", &bangID));
	EXPECT_EQ(0, spaceID);
	EXPECT_EQ(1, bangID);
	const Buffer2D<bool> &space = font.getCharacter(spaceID);
	EXPECT_EQ(font.getCharacter(bangID).getWidth(), space.getWidth());
	EXPECT_EQ(5, space.getHeight());
	for (int y = 0; y < space.getHeight(); y++)
	{
		for (int x = 0; x < space.getWidth(); x++)
		{
			EXPECT_FALSE(space.get(x, y));
		}
	}

	int id = -1;
	ASSERT_TRUE(font.tryGetCharacterID("~", &id));
	EXPECT_EQ(126 - 32, id);
	EXPECT_EQ(127 - 32, font.getCharacterIdOfByte(127));
	EXPECT_EQ(-1, font.getCharacterIdOfByte(31));
	EXPECT_EQ(-1, font.getCharacterIdOfByte(200));

	// Characters without glyphs: multi-byte ones are warned about, others are simply absent.
	std::string errors = captureStderr([&]() { EXPECT_FALSE(font.tryGetCharacterID("\xC3\xA9", &id)); });
	EXPECT_NE(std::string::npos, errors.find("Warning: Non-ASCII character encodings not supported yet.")) << errors;
	EXPECT_NE(std::string::npos, errors.find("Warning: Couldn't make character look-up string for")) << errors;
	errors = captureStderr([&]() { EXPECT_FALSE(font.tryGetCharacterID("", &id)); });
	EXPECT_NE(std::string::npos, errors.find("Warning: Can't make look-up string from null/empty UTF-8 character.")) << errors;
	errors = captureStderr([&]() { EXPECT_FALSE(font.tryGetCharacterID("\t", &id)); });
	EXPECT_EQ("", errors);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(font.getCharacter(96), testing::ExitedWithCode(1), "Assertion failed: id < this->characters\\.getCount\\(\\)");
}
