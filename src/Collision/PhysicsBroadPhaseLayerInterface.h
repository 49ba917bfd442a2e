#ifndef PHYSICS_BROAD_PHASE_LAYER_INTERFACE_GAME_H
#define PHYSICS_BROAD_PHASE_LAYER_INTERFACE_GAME_H

#include "PhysicsLayers.h"

#include "Physics/BroadPhaseLayerInterface.h"

class PhysicsBroadPhaseLayerInterface : public Physics::BroadPhaseLayerInterface
{
private:
	Physics::BroadPhaseLayer objectToBroadPhase[PhysicsBroadPhaseLayers::NUM_LAYERS];
public:
	PhysicsBroadPhaseLayerInterface();
	~PhysicsBroadPhaseLayerInterface() override = default;

	int GetNumBroadPhaseLayers() const override;

	// An object layer outside 0 to 3 ends the program.
	Physics::BroadPhaseLayer GetBroadPhaseLayer(Physics::ObjectLayer layer) const override;
};

#endif
