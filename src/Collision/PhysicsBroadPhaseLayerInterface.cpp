#include "PhysicsBroadPhaseLayerInterface.h"

#include "debug/Debug.h"

PhysicsBroadPhaseLayerInterface::PhysicsBroadPhaseLayerInterface()
{
	for (int i = 0; i < PhysicsBroadPhaseLayers::NUM_LAYERS; i++)
	{
		this->objectToBroadPhase[i] = static_cast<Physics::BroadPhaseLayer>(i);
	}
}

int PhysicsBroadPhaseLayerInterface::GetNumBroadPhaseLayers() const
{
	return PhysicsBroadPhaseLayers::NUM_LAYERS;
}

Physics::BroadPhaseLayer PhysicsBroadPhaseLayerInterface::GetBroadPhaseLayer(Physics::ObjectLayer layer) const
{
	DebugAssertIndex(static_cast<int>(layer), PhysicsBroadPhaseLayers::NUM_LAYERS);
	return this->objectToBroadPhase[layer];
}
