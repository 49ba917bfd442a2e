#ifndef ALLOCATION_COUNTER_H
#define ALLOCATION_COUNTER_H

#include <cstdint>

// Counts the program's calls of operator new, so that benchmarks can show a path that allocates nothing.
namespace AllocationCounter
{
	uint64_t getCount();
}

#endif
