#ifndef RENDERING_TEST_UTILS_H
#define RENDERING_TEST_UTILS_H

#include <string>

#include "kit/TestPatterns.h"

namespace RenderingTest
{
	using TestKit::assertionPattern;
	using TestKit::captureStderr;
	using TestKit::countOccurrences;
	using TestKit::escapeRegex;
}

#endif
