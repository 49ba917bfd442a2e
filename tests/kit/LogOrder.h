#ifndef TESTKIT_LOG_ORDER_H
#define TESTKIT_LOG_ORDER_H

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace TestKit
{
	// Success when every part occurs in the log after the previous one's end; the failure names the first
	// part missing and shows the log.
	inline testing::AssertionResult logHasInOrder(const std::string &log, const std::vector<std::string> &parts)
	{
		size_t position = 0;
		for (const std::string &part : parts)
		{
			const size_t found = log.find(part, position);
			if (found == std::string::npos)
			{
				return testing::AssertionFailure() << "Missing, or out of order: \"" << part << "\"\nin:\n" << log;
			}

			position = found + part.size();
		}

		return testing::AssertionSuccess();
	}
}

#endif
