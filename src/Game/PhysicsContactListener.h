#ifndef PHYSICS_CONTACT_LISTENER_GAME_H
#define PHYSICS_CONTACT_LISTENER_GAME_H

#include "Collision/EntityRayCastView.h"
#include "Entities/EntityDefinitionType.h"
#include "Physics/ContactListener.h"
#include "Physics/SubShapeID.h"

class Game;

// The game's answer to new contacts: the player touching trigger and level-change voxels, projectiles
// touching entities and walls. What it causes is either cheap and immediate (a sound, a text) or queued on the
// game state for after the physics step. Each kind of contact is handled under its own mutex, so the listener
// stays correct if contacts are ever reported from several threads at once.
class PhysicsContactListener : public Physics::ContactListener
{
private:
	Game &game;

	// A trigger voxel plays its sound every time and shows its text (a single-shot one only once); in an
	// interior a level-change voxel asks for a level transition.
	void handlePlayerVsSensor(const Physics::Body &playerBody, const Physics::Body &sensorBody, Physics::SubShapeID sensorSubShapeID);

	// A living entity takes the hit as a combat result; solid geometry stops the projectile, a spell leaving its
	// explosion. Either way the projectile goes, once.
	void handleProjectile(EntityInstanceID projectileID, VfxEntityAnimationType projectileType, const Physics::Body &projectileBody,
	                      const Physics::Body &otherBody);

public:
	PhysicsContactListener(Game &game);
	~PhysicsContactListener() override = default;

	void OnContactAdded(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override;
	void OnContactPersisted(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override;
	void OnContactRemoved(const Physics::SubShapeIDPair &subShapePair) override;
};

#endif
