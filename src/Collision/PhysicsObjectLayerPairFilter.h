#ifndef PHYSICS_OBJECT_LAYER_PAIR_FILTER_GAME_H
#define PHYSICS_OBJECT_LAYER_PAIR_FILTER_GAME_H

#include "Physics/ObjectLayerPairFilter.h"

class PhysicsObjectLayerPairFilter : public Physics::ObjectLayerPairFilter
{
public:
	~PhysicsObjectLayerPairFilter() override = default;

	bool ShouldCollide(Physics::ObjectLayer layer1, Physics::ObjectLayer layer2) const override;
};

#endif
