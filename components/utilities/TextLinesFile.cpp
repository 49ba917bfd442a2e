#include "TextLinesFile.h"

#include <string_view>

#include "File.h"
#include "StringView.h"
#include "../debug/Debug.h"

bool TextLinesFile::init(const char *filename)
{
	if (!File::exists(filename))
	{
		DebugLogError("Could not find \"" + std::string(filename) + "\".");
		return false;
	}

	const std::string text = File::readAllText(filename);
	this->initFromText(text);
	return true;
}

void TextLinesFile::initFromText(const std::string &text)
{
	this->lines.clear();

	for (const std::string_view rawLine : StringView::split(text, '\n'))
	{
		const std::string_view line = StringView::trim(rawLine);
		if (line.empty() || (line.front() == '#'))
		{
			continue;
		}

		this->lines.emplace_back(line);
	}
}

int TextLinesFile::getLineCount() const
{
	return static_cast<int>(this->lines.size());
}

const std::string &TextLinesFile::getLine(int index) const
{
	DebugAssertIndex(index, this->getLineCount());
	return this->lines[index];
}
