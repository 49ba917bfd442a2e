#include "PhysicsLayerTable.h"
#include "PhysicsObjectLayerPairFilter.h"

bool PhysicsObjectLayerPairFilter::ShouldCollide(Physics::ObjectLayer layer1, Physics::ObjectLayer layer2) const
{
	return PhysicsLayerTable::shouldCollide(layer1, layer2);
}
