#ifndef TEST_PATTERNS_H
#define TEST_PATTERNS_H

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
}

#endif
