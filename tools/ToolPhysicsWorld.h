#ifndef TOOL_PHYSICS_WORLD_H
#define TOOL_PHYSICS_WORLD_H

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Physics/PhysicsSystem.h"

// A physics system with the game's layers, for the bodies of entities a command creates. The layer
// filters live as long as the system that reads them.
class ToolPhysicsWorld
{
private:
	PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
	PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
	PhysicsObjectLayerPairFilter objectLayerPairFilter;

public:
	static constexpr int MAX_BODIES = 8192;

	Physics::PhysicsSystem system;

	ToolPhysicsWorld();
	ToolPhysicsWorld(const ToolPhysicsWorld &) = delete;
	ToolPhysicsWorld &operator=(const ToolPhysicsWorld &) = delete;
};

#endif
