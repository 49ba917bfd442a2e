#ifndef PHYSICS_OBJECT_LAYER_H
#define PHYSICS_OBJECT_LAYER_H

#include <cstdint>

namespace Physics
{
	// Every body is in one object layer; the layer filters decide which layers meet.
	using ObjectLayer = uint16_t;

	// The coarse layer an object layer is sorted into for the broad phase.
	using BroadPhaseLayer = uint8_t;
}

#endif
