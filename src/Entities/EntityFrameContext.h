#ifndef ENTITY_FRAME_CONTEXT_H
#define ENTITY_FRAME_CONTEXT_H

#include <string>

#include "Collision/EntityRayCastView.h"
#include "Math/Vector3f.h"

// What the entity behaviour reads of the player each frame.
struct EntityFramePlayer
{
	Double3 eyePosition;
	Double3 velocity;
	bool isWeaponSheathed;
};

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
