#include "KeyValueFile.h"

#include <string_view>
#include <utility>

#include "File.h"
#include "StringView.h"
#include "../debug/Debug.h"

namespace
{
	// Shortest line that can hold a pair ("k=v") or a header ("[s]").
	constexpr size_t MIN_LINE_LENGTH = 3;
}

bool KeyValueFile::init(const char *filename, RepeatedSections repeatedSections)
{
	if (!File::exists(filename))
	{
		DebugLogErrorFormat("Couldn't find key value file \"%s\".", filename);
		return false;
	}

	const std::string text = File::readAllText(filename);
	return this->initFromText(text, filename, repeatedSections);
}

bool KeyValueFile::initFromText(const std::string &text, const char *filename, RepeatedSections repeatedSections)
{
	this->sections.clear();

	const Buffer<std::string_view> lines = StringView::split(text, '\n');
	KeyValueFileSection *section = nullptr;

	for (int lineIndex = 0; lineIndex < lines.getCount(); lineIndex++)
	{
		const int lineNumber = lineIndex + 1;

		// A carriage return before the line feed belongs to the line end, so CRLF files read like LF files
		// everywhere, the raw line of an error message included.
		std::string_view rawLine = lines[lineIndex];
		if (!rawLine.empty() && (rawLine.back() == '\r'))
		{
			rawLine.remove_suffix(1);
		}

		std::string_view line = StringView::trim(rawLine);
		if (line.empty() || (line.front() == '#'))
		{
			continue;
		}

		// The whitespace in front of a comment after a value parts the two and belongs to neither: a line reads
		// as it would without its comment.
		const size_t commentIndex = line.find('#');
		if (commentIndex != std::string_view::npos)
		{
			line = StringView::trimBack(line.substr(0, commentIndex));
		}

		const std::string lineText(line);
		if (line.size() < MIN_LINE_LENGTH)
		{
			DebugLogErrorFormat("Syntax error \"%s\" (line %d) in %s.", lineText.c_str(), lineNumber, filename);
			return false;
		}

		const size_t openIndex = line.find('[');
		if (openIndex != std::string_view::npos)
		{
			const size_t closeIndex = line.find(']', openIndex + 1);
			if ((closeIndex == std::string_view::npos) || (closeIndex == (openIndex + 1)))
			{
				DebugLogErrorFormat("Invalid section \"%s\" (line %d) in %s.", lineText.c_str(), lineNumber, filename);
				return false;
			}

			const std::string name(StringView::trim(line.substr(openIndex + 1, closeIndex - openIndex - 1)));
			KeyValueFileSection *existingSection = nullptr;
			for (KeyValueFileSection &existing : this->sections)
			{
				if (existing.getName() == name)
				{
					existingSection = &existing;
					break;
				}
			}

			if ((existingSection != nullptr) && (repeatedSections == RepeatedSections::Refuse))
			{
				DebugLogErrorFormat("Section \"%s\" (line %d) already defined in %s.", name.c_str(), lineNumber, filename);
				return false;
			}

			if (existingSection != nullptr)
			{
				section = existingSection;
				continue;
			}

			this->sections.emplace_back();
			section = &this->sections.back();
			section->init(name, lineNumber);
			continue;
		}

		const size_t equalsIndex = line.find('=');
		if (equalsIndex != std::string_view::npos)
		{
			if (line.find('=', equalsIndex + 1) != std::string_view::npos)
			{
				DebugLogErrorFormat("Invalid key-value pair \"%s\" (line %d) in %s.", lineText.c_str(), lineNumber, filename);
				return false;
			}

			const std::string_view key = StringView::trim(line.substr(0, equalsIndex));
			if (key.empty())
			{
				DebugLogErrorFormat("Empty key in \"%s\" (line %d) in %s.", lineText.c_str(), lineNumber, filename);
				return false;
			}

			if (section == nullptr)
			{
				DebugLogWarningFormat("Ignoring \"%s\" (line %d), no active section in %s.", lineText.c_str(), lineNumber, filename);
				continue;
			}

			std::string keyText(key);
			const std::string_view value = StringView::trimFront(line.substr(equalsIndex + 1));
			const int earlierIndex = (repeatedSections == RepeatedSections::Merge) ? section->findPair(keyText) : -1;
			if (earlierIndex >= 0)
			{
				DebugLogWarningFormat("Key \"%s\" in section \"%s\" is given on lines %d and %d of %s; the value of line %d is used.",
					keyText.c_str(), section->getName().c_str(), section->getPairLineNumber(earlierIndex), lineNumber, filename, lineNumber);
				section->setPair(std::move(keyText), std::string(value), lineNumber);
			}
			else
			{
				section->addPair(std::move(keyText), std::string(value), lineNumber);
			}

			continue;
		}

		const std::string rawLineText(rawLine);
		DebugLogErrorFormat("Invalid line \"%s\" (line %d) in %s.", rawLineText.c_str(), lineNumber, filename);
		return false;
	}

	return true;
}

const KeyValueFileSection *KeyValueFile::findSection(const std::string &name) const
{
	for (const KeyValueFileSection &section : this->sections)
	{
		if (section.getName() == name)
		{
			return &section;
		}
	}

	DebugLogWarningFormat("Couldn't find section \"%s\".", name.c_str());
	return nullptr;
}

int KeyValueFile::getSectionCount() const
{
	return static_cast<int>(this->sections.size());
}

const KeyValueFileSection &KeyValueFile::getSection(int index) const
{
	DebugAssertIndex(index, this->getSectionCount());
	return this->sections[index];
}
