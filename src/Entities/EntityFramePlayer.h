#ifndef ENTITY_FRAME_PLAYER_H
#define ENTITY_FRAME_PLAYER_H

#include "Math/Vector3f.h"

// What the entity behaviour reads of the player each frame.
struct EntityFramePlayer
{
	Double3 eyePosition;
	Double3 velocity;
	bool isWeaponSheathed;
};

#endif
