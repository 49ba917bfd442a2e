#ifndef ENTITY_FRAME_LISTENER_H
#define ENTITY_FRAME_LISTENER_H

#include <string>

#include "Collision/EntityRayCastView.h"
#include "Math/Vector3f.h"

// What the entity behaviour reaches outside the entities: sounds, and an enemy attack's hit on the player,
// which the combat rules resolve.
class EntityFrameListener
{
public:
	virtual ~EntityFrameListener() = default;

	virtual void playSoundAt(const std::string &filename, const Double3 &position) = 0;
	virtual void onPlayerHitByEntity(EntityInstanceID attackerID) = 0;
};

#endif
