#ifndef PLAYER_GROUND_STATE_H
#define PLAYER_GROUND_STATE_H

// What the player stands on, rebuilt every frame after the physics step.
struct PlayerGroundState
{
	bool onGround = false;           // On a solid body whose normal points nearly straight up.
	double airTime = 0.0;            // Seconds since the player last stood on ground.
	bool isRecentlyGrounded = false; // Air time of at most a tenth of a second.
	bool onRaisedPlatform = false;
	bool isSwimming = false;
	bool isSwimSoundPlayed = false; // Set when swimming starts, cleared once out of the water and the chasm.
	bool canJump = false;
	bool isInChasm = false; // Feet at most half way up from the chasm floor to the voxel's top.
};

#endif
