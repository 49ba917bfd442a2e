#include <climits>
#include <optional>

#include "ClockLibrary.h"

#include "debug/Debug.h"
#include "utilities/KeyValueFile.h"
#include "utilities/String.h"

namespace
{
	// An optional '-' and at least one digit; anything after the digits is ignored. Empty when the text
	// doesn't start that way or the value doesn't fit an int.
	std::optional<int> tryParseClockPart(const std::string &text)
	{
		size_t index = 0;
		bool negative = false;
		if ((index < text.size()) && (text[index] == '-'))
		{
			negative = true;
			index++;
		}

		if ((index >= text.size()) || (text[index] < '0') || (text[index] > '9'))
		{
			return std::nullopt;
		}

		long long value = 0;
		while ((index < text.size()) && (text[index] >= '0') && (text[index] <= '9'))
		{
			value = (value * 10) + (text[index] - '0');
			if (value > (static_cast<long long>(INT_MAX) + 1))
			{
				return std::nullopt;
			}

			index++;
		}

		value = negative ? -value : value;
		if ((value < INT_MIN) || (value > INT_MAX))
		{
			return std::nullopt;
		}

		return static_cast<int>(value);
	}

	bool loadClocks(const KeyValueFile &keyValueFile, Buffer<Clock> &clocks, Buffer<std::string> &clockNames)
	{
		// A file without sections ends the program here, as any other bad section index would.
		const KeyValueFileSection &section = keyValueFile.getSection(0);
		const int pairCount = section.getPairCount();
		clocks.init(pairCount);
		clockNames.init(pairCount);

		for (int i = 0; i < pairCount; i++)
		{
			const std::pair<std::string, std::string> &pair = section.getPair(i);
			const std::string &value = pair.second;
			const Buffer<std::string> parts = String::split(value, ',');
			if (parts.getCount() != 3)
			{
				DebugLogErrorFormat("Invalid clock value \"%s\".", value.c_str());
				continue;
			}

			const std::optional<int> hours = tryParseClockPart(parts.get(0));
			const std::optional<int> minutes = tryParseClockPart(parts.get(1));
			const std::optional<int> seconds = tryParseClockPart(parts.get(2));
			if (!hours.has_value() || !minutes.has_value() || !seconds.has_value())
			{
				DebugLogErrorFormat("Couldn't parse clock value \"%s\".", value.c_str());
				continue;
			}

			// A typo in the data file shouldn't stop the game; the entry is left unnamed like other bad ones.
			if (!Clock::isValid(*hours, *minutes, *seconds))
			{
				DebugLogWarningFormat("Clock value \"%s\" out of range.", value.c_str());
				continue;
			}

			clocks.get(i).init(*hours, *minutes, *seconds);
			clockNames.get(i) = pair.first;
		}

		return true;
	}
}

bool ClockLibrary::init(const char *filename)
{
	KeyValueFile keyValueFile;
	if (!keyValueFile.init(filename))
	{
		DebugLogErrorFormat("Couldn't init KeyValueFile \"%s\".", filename);
		return false;
	}

	return loadClocks(keyValueFile, this->clocks, this->clockNames);
}

bool ClockLibrary::initFromText(const std::string &text, const char *filename)
{
	KeyValueFile keyValueFile;
	if (!keyValueFile.initFromText(text, filename))
	{
		DebugLogErrorFormat("Couldn't init KeyValueFile \"%s\".", filename);
		return false;
	}

	return loadClocks(keyValueFile, this->clocks, this->clockNames);
}

int ClockLibrary::getClockCount() const
{
	return this->clocks.getCount();
}

const Clock &ClockLibrary::getClock(const std::string &name) const
{
	DebugAssert(this->clocks.getCount() == this->clockNames.getCount());
	for (int i = 0; i < this->clockNames.getCount(); i++)
	{
		const std::string &clockName = this->clockNames.get(i);
		if (!clockName.empty() && String::caseInsensitiveEquals(clockName, name))
		{
			return this->clocks.get(i);
		}
	}

	DebugLogErrorFormat("Couldn't find clock \"%s\".", name.c_str());
	return this->clocks.get(0);
}
