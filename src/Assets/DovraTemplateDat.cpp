#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <sstream>

#include "DovraTemplateDat.h"
#include "TextAssetParser.h"

#include "debug/Debug.h"
#include "utilities/String.h"
#include "vfs/Manager.h"

namespace
{
	constexpr int LETTER_INDEX = 5; // "#NNNNL".

	// Carriage returns become spaces, runs of spaces shrink to one, and the ends are trimmed; the parts
	// between "&" separators, trimmed, are the values (the text after the last "&" is not one).
	std::vector<std::string> makeValues(const std::string &text)
	{
		std::string cleaned;
		cleaned.reserve(text.size());
		for (char c : text)
		{
			if (c == '\r')
			{
				c = ' ';
			}

			if ((c == ' ') && !cleaned.empty() && (cleaned.back() == ' '))
			{
				continue;
			}

			cleaned += c;
		}

		const Buffer<std::string> parts = String::split(String::trim(cleaned), '&');
		std::vector<std::string> values;
		for (int i = 0; i < (parts.getCount() - 1); i++)
		{
			values.emplace_back(String::trim(parts.get(i)));
		}

		return values;
	}

	// Whether the last letter or digit of the line is a letter.
	bool endsWithLetter(std::string_view line)
	{
		for (auto iter = line.rbegin(); iter != line.rend(); ++iter)
		{
			const unsigned char c = static_cast<unsigned char>(*iter);
			if (std::isalpha(c) != 0)
			{
				return true;
			}
			else if (std::isdigit(c) != 0)
			{
				return false;
			}
		}

		return false;
	}
} // namespace

bool DovraTemplateDat::init(const char *filename)
{
	bool inGlobalBSA;
	const std::shared_ptr<std::istream> stream = VFS::Manager::get().open(filename, &inGlobalBSA);
	if ((stream == nullptr) || !(*stream))
	{
		DebugLogErrorFormat("Could not open \"%s\".", filename);
		return false;
	}

	std::ostringstream text;
	text << stream->rdbuf();
	this->initFromText(text.str());
	return true;
}

void DovraTemplateDat::initFromText(std::string_view text)
{
	// A second init replaces the entries rather than hiding its own behind the first one's.
	this->entryLists.clear();

	int key = -1;
	signed char letter = -1;
	std::string collected;
	bool keyOpen = false;
	bool allStored = true;

	auto storeEntry = [&]()
	{
		// The first list without this key (and letter, for a lettered key); a new list when all have it.
		if (this->entryLists.empty())
		{
			this->entryLists.emplace_back();
		}

		auto holdsKey = [key, letter](const std::vector<DovraTemplateDatEntry> &list)
		{
			return std::any_of(list.begin(), list.end(),
			                   [key, letter](const DovraTemplateDatEntry &entry)
			                   { return (entry.key == key) && ((letter == -1) || (entry.letter == letter)); });
		};

		auto listIter = std::find_if_not(this->entryLists.begin(), this->entryLists.end(), holdsKey);
		if (listIter == this->entryLists.end())
		{
			this->entryLists.emplace_back();
			listIter = std::prev(this->entryLists.end());
		}

		DovraTemplateDatEntry entry;
		entry.key = key;
		entry.letter = letter;
		entry.values = makeValues(collected);
		listIter->emplace_back(std::move(entry));

		key = -1;
		letter = -1;
		collected.clear();
	};

	for (const std::string_view line : TextAssetParser::splitLines(text))
	{
		if (line.empty())
		{
			continue;
		}

		if (line[0] == ';')
		{
			storeEntry();
			allStored = true;
			keyOpen = false;
		}
		else if (line[0] == '#')
		{
			if (!allStored)
			{
				storeEntry();
				allStored = true;
			}

			keyOpen = false;
			const std::optional<int> number = TextAssetParser::parseLeadingInt(line.substr(1, 4));
			if (!number.has_value())
			{
				DebugLogError("A TEMPLATE.DAT key line has no number; its text is skipped.");
				continue;
			}

			const bool lettered = endsWithLetter(line);
			if (lettered && (line.size() <= LETTER_INDEX))
			{
				DebugLogErrorFormat("TEMPLATE.DAT key %d has a letter but no room for it; its text is skipped.", *number);
				continue;
			}

			key = *number;
			letter = lettered ? static_cast<signed char>(line[LETTER_INDEX]) : -1;
			keyOpen = true;
			allStored = false;
		}
		else if (keyOpen)
		{
			collected += line;
			allStored = false;
		}
	}

	// Sorted by key, then by letter; both compare as signed values, so an unlettered key comes first.
	for (std::vector<DovraTemplateDatEntry> &list : this->entryLists)
	{
		std::stable_sort(list.begin(), list.end(),
		                 [](const DovraTemplateDatEntry &a, const DovraTemplateDatEntry &b)
		                 { return (a.key != b.key) ? (a.key < b.key) : (a.letter < b.letter); });
	}
}

const DovraTemplateDatEntry &DovraTemplateDat::getEntry(int key) const
{
	if (this->entryLists.empty())
	{
		DebugCrash("Missing TEMPLATE.DAT entry lists.");
	}

	const std::vector<DovraTemplateDatEntry> &list = this->entryLists.front();
	const auto iter =
	    std::lower_bound(list.begin(), list.end(), key, [](const DovraTemplateDatEntry &entry, int value) { return entry.key < value; });
	if ((iter == list.end()) || (iter->key != key))
	{
		DebugCrashFormat("No TEMPLATE.DAT entry for \"%d\".", key);
	}

	return *iter;
}

const std::vector<std::vector<DovraTemplateDatEntry>> &DovraTemplateDat::getEntryLists() const
{
	return this->entryLists;
}
