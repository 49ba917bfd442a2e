#ifndef ENTITY_ANIMATION_UTILS_H
#define ENTITY_ANIMATION_UTILS_H

// Names of the animation states the builders and the entity logic agree on.
namespace EntityAnimationUtils
{
	constexpr char STATE_IDLE[] = "Idle";
	constexpr char STATE_LOOK[] = "Look";
	constexpr char STATE_WALK[] = "Walk";
	constexpr char STATE_ATTACK[] = "Attack";
	constexpr char STATE_DEATH[] = "Death";
	constexpr char STATE_ACTIVATED[] = "Activated";
	constexpr char STATE_LOCKED[] = "Locked";
	constexpr char STATE_UNLOCKED[] = "Unlocked";
}

#endif
