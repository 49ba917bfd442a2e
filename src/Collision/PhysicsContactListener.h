#ifndef PHYSICS_CONTACT_LISTENER_GAME_H
#define PHYSICS_CONTACT_LISTENER_GAME_H

#include "Physics/ContactListener.h"

class Game;

// The game's answer to new contacts: the player touching trigger and level-change voxels, projectiles
// touching entities and walls. Each kind of contact is handled under its own mutex, so the listener stays
// correct if contacts are ever reported from several threads at once.
class PhysicsContactListener : public Physics::ContactListener
{
private:
	Game &game;
public:
	PhysicsContactListener(Game &game);
	~PhysicsContactListener() override = default;

	void OnContactAdded(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override;
	void OnContactPersisted(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override;
	void OnContactRemoved(const Physics::SubShapeIDPair &subShapePair) override;
};

#endif
