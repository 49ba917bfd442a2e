#ifndef PHYSICS_BROAD_PHASE_LAYER_INTERFACE_H
#define PHYSICS_BROAD_PHASE_LAYER_INTERFACE_H

#include "ObjectLayer.h"

namespace Physics
{
	// The game's mapping from object layers to broad-phase layers. Read by the physics system while it
	// steps; must stay valid as long as the system.
	class BroadPhaseLayerInterface
	{
	public:
		virtual ~BroadPhaseLayerInterface() = default;

		virtual int GetNumBroadPhaseLayers() const = 0;
		virtual BroadPhaseLayer GetBroadPhaseLayer(ObjectLayer layer) const = 0;
	};
}

#endif
