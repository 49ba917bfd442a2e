#ifndef TRANSITION_MAPPING_KEY_H
#define TRANSITION_MAPPING_KEY_H

#include <cstdint>

namespace MapGeneration
{
	// Transitions are shared only by the same layer value at the same voxel column.
	struct TransitionMappingKey
	{
		uint16_t value = 0;
		int x = 0, z = 0;

		bool operator==(const TransitionMappingKey &other) const = default;
	};
}

#endif
