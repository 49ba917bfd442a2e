#include <algorithm>
#include <cstring>
#include <iterator>

#include "FontDefinition.h"
#include "Assets/FontFile.h"

#include "debug/Debug.h"

FontDefinition::FontDefinition()
{
	this->characterHeight = 0;
	std::fill(std::begin(this->byteCharIDs), std::end(this->byteCharIDs), -1);
}

bool FontDefinition::tryMakeCharLookupString(const char *character, std::string *outString)
{
	if ((character == nullptr) || (character[0] == '\0'))
	{
		DebugLogWarning("Can't make look-up string from null/empty UTF-8 character.");
		return false;
	}

	// Only single-byte characters have glyphs in the original fonts.
	if (std::strlen(character) > 1)
	{
		DebugLogWarning("Non-ASCII character encodings not supported yet.");
		return false;
	}

	*outString = std::string(1, character[0]);
	return true;
}

bool FontDefinition::init(const FontFile &fontFile, const char *filename)
{
	this->characters.init(FontFile::GLYPH_COUNT);
	this->charLookup.clear();
	for (int i = 0; i < FontFile::GLYPH_COUNT; i++)
	{
		const Span2D<const uint8_t> glyph = fontFile.getGlyph(i);
		Buffer2D<bool> &character = this->characters.get(i);
		character.init(glyph.getWidth(), glyph.getHeight());
		for (int y = 0; y < glyph.getHeight(); y++)
		{
			for (int x = 0; x < glyph.getWidth(); x++)
			{
				character.set(x, y, glyph.get(x, y) != 0);
			}
		}

		const char characterText[2] = { static_cast<char>(32 + i), '\0' };
		std::string lookupString;
		if (!FontDefinition::tryMakeCharLookupString(characterText, &lookupString))
		{
			DebugLogWarningFormat("Couldn't make character look-up string for \"%s\".", characterText);
			continue;
		}

		this->charLookup.emplace(std::move(lookupString), i);
	}

	std::fill(std::begin(this->byteCharIDs), std::end(this->byteCharIDs), -1);
	for (const auto &[lookupString, id] : this->charLookup)
	{
		this->byteCharIDs[static_cast<unsigned char>(lookupString[0]) & 127] = id;
	}

	this->name = (filename != nullptr) ? filename : "";
	this->characterHeight = fontFile.getCharacterHeight();
	return true;
}

const std::string &FontDefinition::getName() const
{
	return this->name;
}

int FontDefinition::getCharacterHeight() const
{
	return this->characterHeight;
}

int FontDefinition::getCharacterCount() const
{
	return this->characters.getCount();
}

bool FontDefinition::tryGetCharacterID(const char *character, int *outID) const
{
	std::string lookupString;
	if (!FontDefinition::tryMakeCharLookupString(character, &lookupString))
	{
		DebugLogWarningFormat("Couldn't make character look-up string for \"%s\".", (character != nullptr) ? character : "");
		return false;
	}

	const auto iter = this->charLookup.find(lookupString);
	if (iter == this->charLookup.end())
	{
		return false;
	}

	*outID = iter->second;
	return true;
}

int FontDefinition::getCharacterIdOfByte(unsigned char byte) const
{
	// The same answer as the string look-up, without a string per byte.
	return (byte < 128) ? this->byteCharIDs[byte] : -1;
}

const Buffer2D<bool> &FontDefinition::getCharacter(int id) const
{
	Debug::assertCondition(__FILE__, __LINE__, (id >= 0) && (id < this->characters.getCount()), "id < this->characters.getCount()");
	return this->characters.get(id);
}
