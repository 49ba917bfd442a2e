#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/FuzzSupport.h"
#include "utilities/KeyValueFile.h"
#include "utilities/TextLinesFile.h"

// Any bytes parse without a crash. A file that parses writes back (one header or pair a line) to text that
// parses to the same sections and pairs.
namespace
{
	bool isTrimmed(std::string_view text)
	{
		auto isSpace = [](char c) { return (c == ' ') || (c == '\t') || (c == '\n') || (c == '\v') || (c == '\f') || (c == '\r'); };
		return text.empty() || (!isSpace(text.front()) && !isSpace(text.back()));
	}

	std::string writeBack(const KeyValueFile &file)
	{
		std::string text;
		for (int i = 0; i < file.getSectionCount(); i++)
		{
			const KeyValueFileSection &section = file.getSection(i);
			text += "[ " + section.getName() + " ]\n";
			for (int j = 0; j < section.getPairCount(); j++)
			{
				const auto &pair = section.getPair(j);
				text += pair.first + " = " + pair.second + "\n";
			}
		}

		return text;
	}

	bool sameContents(const KeyValueFile &a, const KeyValueFile &b)
	{
		if (a.getSectionCount() != b.getSectionCount())
		{
			return false;
		}

		for (int i = 0; i < a.getSectionCount(); i++)
		{
			const KeyValueFileSection &sa = a.getSection(i);
			const KeyValueFileSection &sb = b.getSection(i);
			if ((sa.getName() != sb.getName()) || (sa.getPairCount() != sb.getPairCount()))
			{
				return false;
			}

			for (int j = 0; j < sa.getPairCount(); j++)
			{
				if (sa.getPair(j) != sb.getPair(j))
				{
					return false;
				}
			}
		}

		return true;
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	TextLinesFile lines;
	lines.initFromText(text);

	for (int i = 0; i < lines.getLineCount(); i++)
	{
		const std::string &line = lines.getLine(i);
		if (line.empty() || (line.front() == '#') || !isTrimmed(line))
		{
			std::abort();
		}
	}

	KeyValueFile file;
	if (!file.initFromText(text, "input"))
	{
		return 0;
	}

	for (int i = 0; i < file.getSectionCount(); i++)
	{
		const KeyValueFileSection &section = file.getSection(i);
		if ((file.findSection(section.getName()) != &section) || !isTrimmed(section.getName()))
		{
			std::abort();
		}

		for (int j = 0; j < section.getPairCount(); j++)
		{
			const auto &pair = section.getPair(j);
			// An inline comment takes the whitespace in front of it along, so a value is trimmed as a key is.
			if (pair.first.empty() || !isTrimmed(pair.first) || !isTrimmed(pair.second) ||
			    (pair.second.find_first_of("\n#=[") != std::string::npos))
			{
				std::abort();
			}
		}
	}

	KeyValueFile rewritten;
	if (!rewritten.initFromText(writeBack(file), "rewritten") || !sameContents(file, rewritten))
	{
		std::abort();
	}

	return 0;
}
