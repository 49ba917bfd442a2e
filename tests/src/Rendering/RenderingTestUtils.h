#ifndef RENDERING_TEST_UTILS_H
#define RENDERING_TEST_UTILS_H

#include <algorithm>
#include <cmath>
#include <string>

#include "glm/glm.hpp"
#include "gtest/gtest.h"

#include "Math/Matrix4.h"
#include "kit/TestPatterns.h"

namespace RenderingTest
{
	using TestKit::assertionPattern;
	using TestKit::captureStderr;
	using TestKit::countOccurrences;
	using TestKit::escapeRegex;

	// Every entry of the engine's matrix against GLM's (both column-major), relative to the larger of 1 and the value.
	inline void expectMatrixNearGlm(const Matrix4d &actual, const glm::dmat4 &expected, const std::string &what)
	{
		for (int column = 0; column < 4; column++)
		{
			for (int row = 0; row < 4; row++)
			{
				const double expectedValue = expected[column][row];
				EXPECT_NEAR(actual.get(row, column), expectedValue, 1e-12 * std::max(1.0, std::abs(expectedValue)))
				    << what << " row " << row << " column " << column;
			}
		}
	}
} // namespace RenderingTest

#endif
