#ifndef WORLD_TEST_UTILS_H
#define WORLD_TEST_UTILS_H

#include <string>

#include "kit/TestPatterns.h"

namespace WorldTest
{
	using TestKit::assertionPattern;
	using TestKit::captureStderr;
	using TestKit::countOccurrences;
	using TestKit::escapeRegex;
}

#endif
