#ifndef PHYSICS_OBJECT_VS_BROAD_PHASE_LAYER_FILTER_GAME_H
#define PHYSICS_OBJECT_VS_BROAD_PHASE_LAYER_FILTER_GAME_H

#include "Physics/ObjectVsBroadPhaseLayerFilter.h"

// The same table as the object-layer pair filter, the broad-phase layer taken by its number.
class PhysicsObjectVsBroadPhaseLayerFilter : public Physics::ObjectVsBroadPhaseLayerFilter
{
public:
	~PhysicsObjectVsBroadPhaseLayerFilter() override = default;

	bool ShouldCollide(Physics::ObjectLayer layer1, Physics::BroadPhaseLayer layer2) const override;
};

#endif
