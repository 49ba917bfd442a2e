#ifndef MATH_TEST_ASSERTION_PATTERN_H
#define MATH_TEST_ASSERTION_PATTERN_H

#include <string>

#include "debug/Debug.h"

// The fatal line of a failed condition assertion, with the regex characters of the condition escaped.
inline std::string assertionPattern(const std::string &condition)
{
	std::string escaped;
	for (const char ch : condition)
	{
		if (std::string(".()[]*+?").find(ch) != std::string::npos)
		{
			escaped += '\\';
		}

		escaped += ch;
	}

	return "Error: Assertion failed: " + escaped + "\n";
}

#endif
