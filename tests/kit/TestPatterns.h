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

	// What keeps a sentence of the executable from reading as one to a player, its directives read as what fills them
	// ("%d" and "%u" a number, "%s" a word, or an ordinal's ending right after a number, a dialogue code such as "%pcf" a
	// word) and its line breaks ('\r' or '\n') as spaces: nothing to read, a control character, or a word that no
	// sentence holds: one with a character other than letters and inner apostrophes and hyphens (a key
	// "Services.EquipmentModalTitle", an index "Drink[3]"), one whose capitals run on inside it ("DoneRestingWakeUp"), or
	// one that mixes letters and digits ("Pox10"). Punctuation around a word, and numbers ("12", "3/40", "1st"), are a
	// sentence's. Empty when it reads so.
	inline std::string findTextFault(const std::string &text)
	{
		const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
		const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
		const auto isLower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
		const auto isUpper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
		std::string filled;
		bool afterNumber = false;
		for (size_t i = 0; i < text.size(); i++)
		{
			const char c = text[i];
			const char next = ((i + 1) < text.size()) ? text[i + 1] : '\0';
			const bool wasAfterNumber = afterNumber;
			afterNumber = false;
			if ((c == '\r') || (c == '\n'))
			{
				filled += ' ';
			}
			else if ((std::iscntrl(static_cast<unsigned char>(c)) != 0) || ((static_cast<unsigned char>(c) & 0x80) != 0))
			{
				return "holds the control byte " + std::to_string(static_cast<unsigned char>(c));
			}
			else if ((c == '%') && ((next == 'd') || (next == 'u')))
			{
				filled += "1";
				afterNumber = true;
				i++;
			}
			else if ((c == '%') && (next == 's'))
			{
				// A name's value ends its own line where a word follows without a space, as the date's does.
				const char after = ((i + 2) < text.size()) ? text[i + 2] : '\0';
				filled += wasAfterNumber ? "st" : (isLetter(after) || isDigit(after)) ? "one " : "one";
				i++;
			}
			else if ((c == '%') && isLower(next))
			{
				while (((i + 1) < text.size()) && isLower(text[i + 1]))
				{
					i++;
				}

				filled += "one";
			}
			else
			{
				filled += c;
			}
		}

		bool hasWord = false;
		size_t start = 0;
		while (start < filled.size())
		{
			const size_t end = std::min(filled.find(' ', start), filled.size());
			std::string word = filled.substr(start, end - start);
			start = end + 1;
			const std::string before = "\"'(";
			const std::string after = "\"')%.,;:!?";
			const size_t first = word.find_first_not_of(before);
			const size_t last = word.find_last_not_of(after);
			if ((first == std::string::npos) || (last == std::string::npos) || (last < first))
			{
				// Punctuation of its own, as a dash between words, or nothing between two spaces.
				if (word.find_first_not_of(before + after + "-") != std::string::npos)
				{
					return "holds the word \"" + word + "\"";
				}

				continue;
			}

			word = word.substr(first, last - first + 1);
			const size_t digits = word.find_first_not_of("0123456789+-/");
			const bool isNumber = (word.find_first_of("0123456789") != std::string::npos) &&
			                      ((digits == std::string::npos) || (word.substr(digits) == "st") || (word.substr(digits) == "nd") ||
			                       (word.substr(digits) == "rd") || (word.substr(digits) == "th"));
			if (isNumber)
			{
				continue;
			}

			for (size_t k = 0; k < word.size(); k++)
			{
				const char c = word[k];
				const bool inner = (k > 0) && ((k + 1) < word.size()) && ((c == '\'') || (c == '-'));
				const bool runOnCapital = (k > 0) && isUpper(c) && isLower(word[k - 1]);
				if ((!isLetter(c) && !inner) || runOnCapital)
				{
					return "holds the word \"" + word + "\"";
				}
			}

			hasWord = true;
		}

		return hasWord ? std::string() : "\"" + text + "\" has no word";
	}
} // namespace TestKit

#endif
