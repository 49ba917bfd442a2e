#ifndef PHYSICS_OBJECT_VS_BROAD_PHASE_LAYER_FILTER_H
#define PHYSICS_OBJECT_VS_BROAD_PHASE_LAYER_FILTER_H

#include "ObjectLayer.h"

namespace Physics
{
	// Whether a body of the object layer, looking for contacts, searches the broad-phase layer.
	class ObjectVsBroadPhaseLayerFilter
	{
	public:
		virtual ~ObjectVsBroadPhaseLayerFilter() = default;

		virtual bool ShouldCollide(ObjectLayer layer1, BroadPhaseLayer layer2) const = 0;
	};
}

#endif
