#include <cctype>
#include <iterator>

#include "DovraFontName.h"
#include "FontLibrary.h"
#include "Assets/FontFile.h"

#include "debug/Debug.h"

bool FontLibrary::init()
{
	return this->init(DovraFontName::FontPtrs, static_cast<int>(std::size(DovraFontName::FontPtrs)));
}

bool FontLibrary::init(const char *const *filenames, int count)
{
	this->definitions.clear();
	for (int i = 0; i < count; i++)
	{
		const char *filename = filenames[i];
		FontFile fontFile;
		if (!fontFile.init(filename))
		{
			DebugLogWarningFormat("Could not init font file \"%s\".", filename);
			DebugLogWarningFormat("Couldn't init font definition \"%s\".", filename);
			return false;
		}

		FontDefinition definition;
		if (!definition.init(fontFile, filename))
		{
			DebugLogWarningFormat("Couldn't init font definition \"%s\".", filename);
			return false;
		}

		this->definitions.emplace_back(std::move(definition));
	}

	return true;
}

int FontLibrary::getCount() const
{
	return static_cast<int>(this->definitions.size());
}

bool FontLibrary::tryGetDefinitionIndex(const char *name, int *outIndex) const
{
	if ((name == nullptr) || (name[0] == '\0'))
	{
		return false;
	}

	const auto equalsIgnoringCase = [](const std::string &a, const char *b)
	{
		size_t i = 0;
		for (; i < a.size(); i++)
		{
			if ((b[i] == '\0') || (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))))
			{
				return false;
			}
		}

		return b[i] == '\0';
	};

	for (int i = 0; i < static_cast<int>(this->definitions.size()); i++)
	{
		if (equalsIgnoringCase(this->definitions[i].getName(), name))
		{
			*outIndex = i;
			return true;
		}
	}

	return false;
}

const FontDefinition &FontLibrary::getDefinition(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->definitions.size()));
	return this->definitions[index];
}

void FontLibrary::add(FontDefinition &&definition)
{
	this->definitions.emplace_back(std::move(definition));
}

void FontLibrary::clear()
{
	this->definitions.clear();
}
