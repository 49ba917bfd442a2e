#include "PhysicsLayerTable.h"
#include "PhysicsObjectVsBroadPhaseLayerFilter.h"

bool PhysicsObjectVsBroadPhaseLayerFilter::ShouldCollide(Physics::ObjectLayer layer1, Physics::BroadPhaseLayer layer2) const
{
	return PhysicsLayerTable::shouldCollide(layer1, layer2);
}
