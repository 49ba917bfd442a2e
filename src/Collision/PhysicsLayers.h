#ifndef PHYSICS_LAYERS_H
#define PHYSICS_LAYERS_H

#include "Physics/ObjectLayer.h"

// The object layer of every body in the game.
namespace PhysicsLayers
{
	constexpr Physics::ObjectLayer STATIC = 0; // Walls and doors of collision chunks.
	constexpr Physics::ObjectLayer MOVING = 1; // The player in normal play; entities that aren't sensors.
	constexpr Physics::ObjectLayer SENSOR = 2; // Trigger and level-change voxels; sensor entities such as projectiles.
	constexpr Physics::ObjectLayer GHOST = 3; // The player with collision switched off: touches sensors only.
}

// One broad-phase layer per object layer, with the same number.
namespace PhysicsBroadPhaseLayers
{
	constexpr int NUM_LAYERS = 4;
}

#endif
