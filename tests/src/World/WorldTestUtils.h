#ifndef WORLD_TEST_UTILS_H
#define WORLD_TEST_UTILS_H

#include <string>

#include "kit/TestPatterns.h"

namespace WorldTest
{
	using TestKit::captureStderr;
	using TestKit::countOccurrences;
	using TestKit::escapeRegex;

	inline std::string assertionPattern(const std::string &condition)
	{
		return "Error: Assertion failed: " + escapeRegex(condition) + "\n";
	}
}

#endif
