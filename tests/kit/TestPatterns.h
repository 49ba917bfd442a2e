#ifndef TEST_PATTERNS_H
#define TEST_PATTERNS_H

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "StderrCapture.h"

namespace TestKit
{
	// Escapes the characters POSIX ERE treats specially, for death-test patterns.
	inline std::string escapeRegex(const std::string &text)
	{
		std::string escaped;
		for (const char ch : text)
		{
			if (std::string(".()[]*+?{}|^$\\").find(ch) != std::string::npos)
			{
				escaped += '\\';
			}

			escaped += ch;
		}

		return escaped;
	}

	// The fatal line of a failed DebugAssert on `condition`.
	inline std::string assertionPattern(const std::string &condition)
	{
		return "Error: Assertion failed: " + escapeRegex(condition) + "\n";
	}

	// Everything written to stderr while running the function. The capture ends however the function leaves,
	// so a throwing function can't leave stderr captured for the tests after it. A fatal assertion inside the
	// function only returns from it: the caller goes on with what was written so far.
	inline std::string captureStderr(const std::function<void()> &function)
	{
		StderrCapture capture;
		function();
		return capture.end();
	}

	inline int countOccurrences(const std::string &text, const std::string &part)
	{
		int count = 0;
		for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
		{
			count++;
		}

		return count;
	}

	// The message after the "[dir/file.cpp(N)] " of each line of a captured log.
	inline std::vector<std::string> getLogMessages(const std::string &log)
	{
		std::vector<std::string> messages;
		size_t start = 0;
		for (size_t end = log.find('\n'); end != std::string::npos; start = end + 1, end = log.find('\n', start))
		{
			const std::string line = log.substr(start, end - start);
			messages.emplace_back(line.substr(line.find("] ") + 2));
		}

		return messages;
	}

	// What keeps the text from reading as a name or a word to a player: nothing to read, or a character that no word
	// holds (anything but letters, spaces, apostrophes, hyphens and commas), as in the kit's placeholders that name
	// their key ("Locations.StartDungeonName", "TavernPrefixes[3]") or number a stem ("Title3"). Empty when it reads so.
	inline std::string findNameFault(const std::string &text)
	{
		const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
		if (std::none_of(text.begin(), text.end(), isLetter))
		{
			return "\"" + text + "\" has no word";
		}

		for (const char c : text)
		{
			if (!isLetter(c) && (std::string(" '-,").find(c) == std::string::npos))
			{
				return "\"" + text + "\" holds '" + std::string(1, c) + "'";
			}
		}

		return std::string();
	}
}

#endif
