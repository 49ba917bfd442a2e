#ifndef TESTKIT_RANDOM_SEARCH_H
#define TESTKIT_RANDOM_SEARCH_H

#include <cstdint>
#include <functional>

#include "gtest/gtest.h"

#include "Math/DovraRandom.h"
#include "Math/Random.h"

namespace TestKit
{
	// The first seed from 1 whose generator's draws the predicate accepts (it draws from its own generator), so a
	// test names the draws it needs rather than a magic number; a failure when none of the first million fits.
	template <typename Generator> uint32_t findSeed(const std::function<bool(Generator &)> &predicate)
	{
		for (uint32_t seed = 1; seed < 1000000; seed++)
		{
			Generator generator(seed);
			if (predicate(generator))
			{
				return seed;
			}
		}

		ADD_FAILURE() << "No seed gives the draws.";
		return 0;
	}

	inline uint32_t findDovraState(const std::function<bool(DovraRandom &)> &predicate)
	{
		return findSeed<DovraRandom>(predicate);
	}

	inline uint32_t findRandomSeed(const std::function<bool(Random &)> &predicate)
	{
		return findSeed<Random>(predicate);
	}
} // namespace TestKit

#endif
