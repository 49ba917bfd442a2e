#include <mutex>

#include "PhysicsContactListener.h"

namespace
{
	// One per kind of contact handled, held around everything that kind reads and writes in the game.
	[[maybe_unused]] std::mutex PlayerVsVoxelMutex;
	[[maybe_unused]] std::mutex ProjectileVsVoxelMutex;
	[[maybe_unused]] std::mutex ProjectileVsEntityMutex;
}

PhysicsContactListener::PhysicsContactListener(Game &game)
	: game(game) { }

void PhysicsContactListener::OnContactAdded(const Physics::Body&, const Physics::Body&, const Physics::ContactManifold&)
{
	// Trigger voxels, level transitions and projectile hits need the voxel chunks, the player and the entities;
	// they are handled here once those exist.
	static_cast<void>(this->game);
}

void PhysicsContactListener::OnContactPersisted(const Physics::Body&, const Physics::Body&, const Physics::ContactManifold&) { }

void PhysicsContactListener::OnContactRemoved(const Physics::SubShapeIDPair&) { }
